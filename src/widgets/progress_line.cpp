/*
 * Draws a rounded progress bar, as a widget or straight through a delegate's painter. Both ways
 * end in the same static paint(), fed by shareOf() for the length and colorFor() for the default
 * colour. The setters for percent and colours only store a value and ask for a repaint.
 */
#include "widgets/progress_line.h"

#include "theme/theme_colors.h"

#include <QPainter>
#include <algorithm>

ProgressLine::ProgressLine(qint64 percent, QWidget *parent)
    : QWidget(parent)
    , m_percent(percent)
    , m_track(ThemeColors::outlineVariant)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressLine::setPercent(qint64 percent)
{
    // Kept as given, so percent() may return 120; only the drawing holds it to 100.
    m_percent = percent;
    update();
}

void ProgressLine::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void ProgressLine::setTrackColor(const QColor &color)
{
    m_track = color;
    update();
}

void ProgressLine::setBarHeight(int height)
{
    setFixedHeight(height);
}

double ProgressLine::shareOf(qint64 percent)
{
    // 45 gives 0.45, -5 gives 0 and 130 gives 1.
    return double(std::clamp<qint64>(percent, 0, 100)) / 100.0;
}

QColor ProgressLine::colorFor(qint64 percent)
{
    return percent >= 100 ? ThemeColors::success : ThemeColors::primary;
}

void ProgressLine::paint(
    QPainter &painter, const QRect &bar, double share, const QColor &fill, const QColor &track)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = bar.height() / 2.0;
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(bar), radius, radius);
    if (share > 0) {
        QRectF filled(bar);
        // In a bar 200 wide and 5 high, 1 percent would be 2 pixels, so 5 are drawn; 50 percent
        // gives 100.
        filled.setWidth(std::max(qreal(bar.height()), bar.width() * std::min(share, 1.0)));
        painter.setBrush(fill);
        painter.drawRoundedRect(filled, radius, radius);
    }
    painter.restore();
}

void ProgressLine::paint(QPainter &painter, const QRect &bar, qint64 percent)
{
    paint(painter, bar, shareOf(percent), colorFor(percent), ThemeColors::outlineVariant);
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // m_fill stays invalid until setFillColor() is called, and until then the colour follows the
    // percent.
    paint(painter, rect(), shareOf(m_percent), m_fill.isValid() ? m_fill : colorFor(m_percent),
        m_track);
}
