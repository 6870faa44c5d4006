#pragma once

// The buttons painted inside the studio's cards: measured, laid out in a wrapping row and
// painted by one set of rules, so every card's buttons look and hit the same.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace card_buttons {

/// How a button looks.
/// `offText` is a switch that is off: grey, and still pressed like any other.
enum class Style { filled, outlined, text, offText, dangerText };

struct Button
{
    QString label;
    /// An icon name; empty for none.
    QString icon;
    Style style = Style::outlined;
    /// A disabled button is painted grey and is not reported when clicked.
    bool enabled = true;
};

constexpr int kHeight = 34;
constexpr int kGap = 8;

[[nodiscard]] QSize size(const Button &button);
/// The buttons from `topLeft` to the right edge `right`, wrapping onto further rows.
[[nodiscard]] QList<QRect> flow(const QList<Button> &buttons, QPoint topLeft, int right);
/// The height flow() takes for `rects`, counted from `top`; 0 for none.
[[nodiscard]] int flowHeight(const QList<QRect> &rects, int top);
void paint(QPainter &painter, const QRect &box, const Button &button);

} // namespace card_buttons
