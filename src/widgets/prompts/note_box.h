#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace note_box {

/// `text` as plain text in a pale amber box: a note from a reviewer to an author.
[[nodiscard]] QLabel *amber(const QString &text, QWidget *parent = nullptr);

} // namespace note_box
