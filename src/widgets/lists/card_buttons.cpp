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

QFont buttonFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(13);
    return font;
}

} // namespace

QSize size(const Button &button)
{
    const int text = QFontMetrics(buttonFont()).horizontalAdvance(button.label);
    const bool icon = !button.icon.isEmpty();
    return { 2 * kPadX + text + (icon ? kIcon + kIconGap : 0), kHeight };
}

QList<QRect> flow(const QList<Button> &buttons, QPoint topLeft, int right)
{
    QList<QRect> rects;
    int x = topLeft.x();
    int y = topLeft.y();
    for (const Button &button : buttons) {
        const QSize extent = size(button);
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
    if (button.busy) {
        Spinner::paint(
            painter, QRectF(box).center(), kSpinner, 2.0, C::primary, Spinner::angleNow());
        return;
    }
    int x = box.left() + kPadX;
    if (!button.icon.isEmpty()) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QRect iconBox(x, box.center().y() - kIcon / 2 + 1, kIcon, kIcon);
        painter.drawPixmap(iconBox, Icons::pixmap(button.icon, foreground, kIcon, ratio));
        x += kIcon + kIconGap;
    }
    painter.setFont(buttonFont());
    painter.setPen(foreground);
    painter.drawText(QRect(x, box.top(), box.right() - x + 1, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, button.label);
}

} // namespace card_buttons
