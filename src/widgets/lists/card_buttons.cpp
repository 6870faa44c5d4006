/*
 * Measures, places and paints the buttons drawn inside list cards. size() is the one source of a
 * button's extent: flow() places the boxes with it, and paint() sets icon and label by the same
 * paddings, so a change to the measure needs the same change in the painting. flowHeight() and
 * releasedIn() then work on the placed boxes alone. No state is kept between calls.
 */
#include "widgets/lists/card_buttons.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace card_buttons {

namespace {

constexpr int kPadX = 12;
constexpr int kIcon = 16;
constexpr int kIconGap = 6;
/// Round a compact icon, on each side.
constexpr int kCompactRim = 4;

int iconSizeOf(const Button &button)
{
    return button.iconSize > 0 ? button.iconSize : kIcon;
}

QFont buttonFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(13);
    return font;
}

} // namespace

// A 16 px icon beside a label 50 px wide gives 2 * 12 + 50 + 16 + 6 = 96 by 34. The same icon
// compact gives 16 + 2 * 4 = 24 square, and its label counts for nothing.
QSize size(const Button &button)
{
    const int icon = button.icon.isEmpty() ? 0 : iconSizeOf(button);
    if (button.compact) {
        const int side = icon + 2 * kCompactRim;
        return { side, side };
    }
    const int text = QFontMetrics(buttonFont()).horizontalAdvance(button.label);
    return { 2 * kPadX + text + (icon > 0 ? icon + kIconGap : 0), kHeight };
}

QList<QRect> flow(const QList<Button> &buttons, QPoint topLeft, int right)
{
    QList<QRect> rects;
    int x = topLeft.x();
    int y = topLeft.y();
    for (const Button &button : buttons) {
        const QSize extent = size(button);
        // `right` is the last usable pixel, hence the + 1: from 0 to 99, a 60 px button puts the
        // next one at x = 68, where 32 px still fit and 33 px wrap. The first button of a row
        // never wraps, so one too wide for the row stays and sticks out.
        if (x > topLeft.x() && x + extent.width() > right + 1) {
            x = topLeft.x();
            y += kHeight + kGap;
        }
        rects.append(QRect(QPoint(x, y), extent));
        x += extent.width() + kGap;
    }
    return rects;
}

int flowHeight(const QList<QRect> &rects, int top)
{
    return rects.isEmpty() ? 0 : rects.constLast().bottom() + 1 - top;
}

bool releasedIn(const QEvent *event, const QRect &box)
{
    // The type has to be checked before the static_cast below, which checks nothing itself.
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && box.contains(mouse->position().toPoint());
}

void paint(QPainter &painter, const QRect &box, const Button &button)
{
    using C = ThemeColors;
    const QColor muted = AppTheme::textColor(AppTheme::TextRole::tileSubtitle);
    const bool own = button.colour.isValid();
    QColor foreground = !button.enabled ? muted : own ? button.colour : C::primary;
    QPainterPath shape;
    // Half a pixel in, so that the 1 px edge fills whole pixels instead of being smeared over two.
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    switch (button.style) {
    case Style::filled:
        painter.fillPath(shape,
            !button.enabled ? C::outlineVariant
                : own       ? button.colour
                            : C::primary);
        foreground = button.enabled ? C::onPrimary : muted;
        break;
    case Style::outlined:
        painter.setPen(QPen(own && button.enabled ? button.colour : C::outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        break;
    case Style::text:
        break;
    case Style::offText:
        foreground = muted;
        break;
    case Style::dangerText:
        foreground = button.enabled ? C::danger : muted;
        break;
    case Style::successText:
        foreground = button.enabled ? C::success : muted;
        break;
    }
    // size() does not look at `busy`, so the box stays the same and its neighbours do not move
    // when the spinner comes or goes.
    if (button.busy) {
        Spinner::paint(
            painter, QRectF(box).center(), kSpinner, 2.0, C::primary, Spinner::angleNow());
        return;
    }
    int x = box.left() + (button.compact ? kCompactRim : kPadX);
    if (!button.icon.isEmpty()) {
        const int icon = iconSizeOf(button);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QRect iconBox(x, box.center().y() - icon / 2 + 1, icon, icon);
        painter.drawPixmap(iconBox, Icons::pixmap(button.icon, foreground, icon, ratio));
        x += icon + kIconGap;
    }
    if (button.compact) {
        return;
    }
    painter.setFont(buttonFont());
    painter.setPen(foreground);
    painter.drawText(QRect(x, box.top(), box.right() - x + 1, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, button.label);
}

} // namespace card_buttons
