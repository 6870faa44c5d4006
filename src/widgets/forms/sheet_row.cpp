/*
 * Paints a clickable list row by hand on top of QAbstractButton, which supplies the click, press
 * and keyboard handling. The constructor fixes the height according to whether there is a
 * subtitle, and paintEvent() centres the icon and the one or two text lines within it. The title
 * is kept as the button's text, so changing that text changes what is painted.
 */
#include "widgets/forms/sheet_row.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace sheet_row {

constexpr int kIcon = 24;
constexpr int kPad = 16;

} // namespace sheet_row

SheetRow::SheetRow(const QString &icon, const QString &title, const QString &subtitle,
    std::optional<QColor> accent, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_subtitle(subtitle)
    , m_accent(accent)
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the row when the pointer enters or leaves; otherwise the hover tint could
    // appear late or linger.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(subtitle.isEmpty() ? 52 : 64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SheetRow::paintEvent(QPaintEvent *)
{
    using namespace sheet_row;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Pressed is tested first because a pressed row is usually hovered or focused as well and
    // should show the stronger tint.
    if (isDown()) {
        painter.fillRect(rect(), ThemeColors::withOpacity(ThemeColors::onSurface, 0.10));
    } else if (underMouse() || hasFocus()) {
        painter.fillRect(rect(), ThemeColors::withOpacity(ThemeColors::onSurface, 0.05));
    }
    const QRect icon(kPad, (height() - kIcon) / 2, kIcon, kIcon);
    Icons::icon(m_icon, m_accent.value_or(ThemeColors::primary), kIcon).paint(&painter, icon);

    // QRect::right() is the last pixel inside: the icon covers 16 to 39, so the text starts at 39
    // + 17 = 56, leaving a 16 pixel gap.
    const int left = icon.right() + 17;
    const QRect area(left, 0, width() - left - kPad, height());
    const QFont titleFont = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    const QFontMetrics titleMetrics(titleFont);
    const QFont subtitleFont = AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int total
        = titleMetrics.height() + (m_subtitle.isEmpty() ? 0 : 2 + subtitleMetrics.height());
    // The lines are centred as one block. With a title 20 high and a subtitle 16 high, the total
    // is 20 + 2 + 16 = 38, so in a 64 pixel row the block starts at 13.
    const int top = (height() - total) / 2;
    painter.setFont(titleFont);
    painter.setPen(m_accent.value_or(AppTheme::textColor(AppTheme::TextRole::tileTitle)));
    painter.drawText(QRect(area.left(), top, area.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(text(), Qt::ElideRight, area.width()));
    if (m_subtitle.isEmpty()) {
        return;
    }
    painter.setFont(subtitleFont);
    painter.setPen(AppTheme::textColor(AppTheme::TextRole::tileSubtitle));
    painter.drawText(
        QRect(area.left(), top + titleMetrics.height() + 2, area.width(), subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, area.width()));
}
