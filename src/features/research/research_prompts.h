#pragma once

// The small questions of the research editor, as dialogs over the asking page; a dialog goes
// with that page, which counts as no answer.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace research_prompts {

/// One line to type under `label`, starting from `initial`, with "Cancel" and "Save". The text
/// without surrounding blanks when saved and not empty; nothing otherwise.
QCoro::Task<std::optional<QString>> askText(QWidget *anywhere, QString title, QString initial = {},
    QString label = QStringLiteral("Title"));

/// `title` and `message` with "Cancel" and "Yes"; true only for "Yes".
QCoro::Task<bool> confirm(QWidget *anywhere, QString title, QString message);

/// The pasted text of an import, as typed, when "Import" was pressed; nothing otherwise.
QCoro::Task<std::optional<QString>> askPastedText(QWidget *anywhere);

} // namespace research_prompts
