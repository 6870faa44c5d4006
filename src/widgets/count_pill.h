#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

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
/// The same on a pill of `fill`.
QRect paint(QPainter &painter, int right, int centreY, const QString &text, const QColor &fill);

} // namespace count_pill

/// The pill as a widget beside other widgets: hidden while the count is below 1, any count
/// shown in full.
class CountPill : public QWidget
{
    Q_OBJECT

public:
    explicit CountPill(const QColor &fill, QWidget *parent = nullptr);

    void setCount(qint64 count);
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] QString text() const { return QString::number(m_count); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    qint64 m_count = 0;
};
