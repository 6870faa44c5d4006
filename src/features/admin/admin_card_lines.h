#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

/// Lines that the money cards of the admin lists (orders, payments) paint alike.
namespace admin_card_lines {

/// The height of a bold title beside an end badge of `badgeHeight`.
[[nodiscard]] int titleHeight(int badgeHeight);
/// The title in bold on the free width of `content`'s top, and `badge` at its right end;
/// returns the height used.
int paintTitle(QPainter &painter, const QRect &content, const QString &title, const QPixmap &badge);

/// The height of an amount line.
[[nodiscard]] int amountHeight();
/// The amount in semi-bold from `left` at `top`, and `ago` in light grey at the right end.
void paintAmount(QPainter &painter, const QRect &content, int top, const QString &amount,
                 const std::optional<QString> &ago);

} // namespace admin_card_lines
