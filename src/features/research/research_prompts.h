#pragma once

// The questions of the research editor, asked with the client's one prompt.

#include "widgets/prompts/prompt_dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace research_prompts {

/// One line to type under `label`, starting from `initial`, with "Cancel" and "Save".
[[nodiscard]] prompts::TextQuestion line(
    QString title, QString initial = {}, QString label = QStringLiteral("Title"));

/// "Paste text": several lines showing the expected headings while empty, "Cancel" and
/// "Import"; the text goes as pasted.
[[nodiscard]] prompts::TextQuestion pastedText();

/// Asks `question`, then sends the answer (without surrounding blanks unless the question keeps
/// them); nothing is sent for an empty answer. A refusal shows the editor's words for it and
/// asks again holding the text as typed. Ends with the text sent, or nothing.
QCoro::Task<std::optional<QString>> askAndSend(
    QWidget *anywhere, prompts::TextQuestion question, std::function<QCoro::Task<>(QString)> send);

/// askAndSend() for a text that makes a record: ends with the id `make` gave for it, or nothing.
QCoro::Task<std::optional<qint64>> askAndMake(QWidget *anywhere, prompts::TextQuestion question,
    std::function<QCoro::Task<qint64>(QString)> make);

/// `title` and `message` with "Cancel" and "Yes"; true only for "Yes".
QCoro::Task<bool> confirm(QWidget *anywhere, QString title, QString message);

} // namespace research_prompts
