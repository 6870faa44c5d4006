#pragma once

#include <QList>

class QuibCard;
class QWidget;

namespace account_page {

/// The body of an account page over the frame's page colour: `content` in a centred column
/// of at most `maxWidth` pixels with 16 px around it, scrolling when the window is too low.
[[nodiscard]] QWidget *body(QWidget *content, int maxWidth = 720);

/// A card holding `rows` one below the other, thin lines between them, cut to its corners.
[[nodiscard]] QuibCard *rowsCard(const QList<QWidget *> &rows);

} // namespace account_page
