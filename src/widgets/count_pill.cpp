/*
 * Measures and paints a number on a rounded pill, both for delegates with a painter of their own
 * and as a widget. The CountPill widget takes its size and its drawing from the same free
 * functions, so the two forms match.
 */
#include "widgets/count_pill.h"

#include "theme/app_theme.h"
#include "theme/theme_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace count_pill {

constexpr int kPadding = 7;

QFont font()
{
    QFont pill = AppTheme::textFont(AppTheme::TextRole::labelSmall);
    pill.setPixelSize(11);
    pill.setWeight(QFont::DemiBold);
    return pill;
}

int width(const QString &text)
{
    // A text 5 pixels wide would need 19, so it gets 20 and the pill is a circle; one 20 wide gets
    // 34.
    return std::max(kHeight, QFontMetrics(font()).horizontalAdvance(text) + 2 * kPadding);
}

QRect paint(QPainter &painter, int right, int centreY, const QString &text)
{
    return paint(painter, right, centreY, text, ThemeColors::primary);
}

QRect paint(QPainter &painter, int right, int centreY, const QString &text, const QColor &fill)
{
    const int pillWidth = width(text);
    // `right` is the last pixel column covered, hence the + 1: right 99 and width 30 give columns
    // 70 to 99.
    const QRect box(right - pillWidth + 1, centreY - kHeight / 2, pillWidth, kHeight);
    // The caller's pen, brush, font and hints are restored at the end, so rows can go on painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kHeight / 2.0, kHeight / 2.0);
    painter.setFont(font());
    painter.setPen(ThemeColors::onPrimary);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return box;
}

} // namespace count_pill

CountPill::CountPill(const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

void CountPill::setCount(qint64 count)
{
    m_count = count;
    setAccessibleName(text());
    setVisible(count >= 1);
    // More digits can need a wider pill, so the layout must ask for the size hint again.
    updateGeometry();
    update();
}

QSize CountPill::sizeHint() const
{
    return { count_pill::width(text()), count_pill::kHeight };
}

void CountPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    count_pill::paint(painter, width() - 1, height() / 2, text(), m_fill);
}
