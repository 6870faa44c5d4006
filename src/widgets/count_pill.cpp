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
    return std::max(kHeight, QFontMetrics(font()).horizontalAdvance(text) + 2 * kPadding);
}

QRect paint(QPainter &painter, int right, int centreY, const QString &text)
{
    const int pillWidth = width(text);
    const QRect box(right - pillWidth + 1, centreY - kHeight / 2, pillWidth, kHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::primary);
    painter.drawRoundedRect(box, kHeight / 2.0, kHeight / 2.0);
    painter.setFont(font());
    painter.setPen(ThemeColors::onPrimary);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return box;
}

} // namespace count_pill
