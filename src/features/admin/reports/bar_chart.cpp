/*
 * Draws a column of labelled horizontal bars scaled against the largest value. The size hints and
 * paintEvent share rowHeight and the spacing constants, so the fixed height asked for fits the
 * rows painted.
 */
#include "features/admin/reports/bar_chart.h"

#include "theme/theme_colors.h"

#include <QPainter>
#include <algorithm>

BarChart::BarChart(QList<Bar> bars, QWidget *parent)
    : QWidget(parent)
    , m_bars(std::move(bars))
{
    setObjectName(QStringLiteral("revenueBars"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double BarChart::scaleOf(const QList<Bar> &bars)
{
    double scale = 1;
    for (const Bar &bar : bars) {
        scale = std::max(scale, bar.value);
    }
    return scale;
}

double BarChart::shareOf(double value, double scale)
{
    // The scale must not be zero, which scaleOf ensures by starting at 1. Values 200 and 50 give
    // shares 1 and 0.25, and a negative value gives 0.
    return std::clamp(value / scale, 0.0, 1.0);
}

int BarChart::rowHeight() const
{
    return std::max(kBarHeight, fontMetrics().height());
}

QSize BarChart::sizeHint() const
{
    const int rows = int(m_bars.size());
    // Gaps lie only between rows: three rows of 16 need 48 + 20 = 68. No bars means no height.
    return { kLabelWidth + kGap + kValueWidth + 120,
        rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * kRowGap };
}

QSize BarChart::minimumSizeHint() const
{
    return { kLabelWidth + kGap + kValueWidth + 40, sizeHint().height() };
}

void BarChart::paintEvent(QPaintEvent *)
{
    using C = ThemeColors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = scaleOf(m_bars);
    // A width of 600 leaves 432 for the bar; below 168 nothing is left, and the room stays at 0
    // instead of turning negative.
    const int room = std::max(0, width() - kLabelWidth - kGap - kValueWidth);
    const int row = rowHeight();
    int top = 0;
    for (const Bar &bar : m_bars) {
        const QRect label(0, top, kLabelWidth, row);
        painter.setPen(C::secondary);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(bar.label, Qt::ElideRight, kLabelWidth - 4));
        // The track is centred in its row, which can be taller than the bar when the font is
        // large.
        const QRectF track(kLabelWidth, top + (row - kBarHeight) / 2.0, room, kBarHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(C::chip);
        painter.drawRoundedRect(track, 4, 4);
        const double filled = room * shareOf(bar.value, scale);
        if (filled > 0) {
            painter.setBrush(C::primary);
            painter.drawRoundedRect(QRectF(track.left(), track.top(), filled, kBarHeight), 4, 4);
        }
        painter.setPen(C::onSurface);
        // A value label that is too long loses its start and keeps its end.
        painter.drawText(QRect(width() - kValueWidth, top, kValueWidth, row),
            Qt::AlignRight | Qt::AlignVCenter,
            fontMetrics().elidedText(bar.valueLabel, Qt::ElideLeft, kValueWidth));
        top += row + kRowGap;
    }
}
