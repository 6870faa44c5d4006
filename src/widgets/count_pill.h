#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QPoint;
class QRect;

/// A count in white on a pill of the primary colour (unread messages), painted by list rows.
namespace count_pill {

inline constexpr int kHeight = 20;

[[nodiscard]] QFont font();
/// The pill's width for `text`: at least a circle.
[[nodiscard]] int width(const QString &text);
/// Paints the pill with its right edge at `right`, centred on `centreY`; returns its box.
QRect paint(QPainter &painter, int right, int centreY, const QString &text);

} // namespace count_pill
