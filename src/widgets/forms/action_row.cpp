/*
 * Paints a full-width button row by hand: a leading icon, a label that is elided when space is
 * short, and an optional trailing icon. Clicks, focus and the pressed state come from
 * QAbstractButton. The size hint and the painting share the same constants and labelFont(), so a
 * row at its hinted width has room for its label.
 */
#include "widgets/forms/action_row.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace {

using C = ThemeColors;

constexpr int kHeight = 56;
constexpr int kPadX = 16;
constexpr int kIconSize = 22;
constexpr int kTrailingSize = 20;
constexpr int kGap = 16;
constexpr double kDisabledOpacity = 0.45;

} // namespace

ActionRow::ActionRow(const QString &label, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(std::move(look))
{
    setText(label);
    setAccessibleName(label);
    // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() tint
    // relies on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont ActionRow::labelFont() const
{
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(m_look.weight);
    return f;
}

QSize ActionRow::sizeHint() const
{
    const int label = QFontMetrics(labelFont()).horizontalAdvance(text());
    // A label 100 wide gives 170, and a trailing icon with its gap raises that to 206.
    int width = kPadX + kIconSize + kGap + label + kPadX;
    if (!m_look.trailingIcon.isEmpty()) {
        width += kGap + kTrailingSize;
    }
    return { width, kHeight };
}

QSize ActionRow::minimumSizeHint() const
{
    // Just the leading icon and the padding, 54 wide; a layout may squeeze the label away
    // entirely.
    return { kPadX * 2 + kIconSize, kHeight };
}

void ActionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The first state that applies wins: a disabled row gets no tint, and a pressed one does not
    // add the hover tint. The lowered opacity stays in force for the icons and label below.
    if (!isEnabled()) {
        painter.setOpacity(kDisabledOpacity);
    } else if (isDown()) {
        painter.fillRect(rect(), C::withOpacity(C::onSurface, 0.10));
    } else if (underMouse()) {
        painter.fillRect(rect(), C::withOpacity(C::onSurface, 0.05));
    }

    const qreal dpr = devicePixelRatioF();
    const int midY = height() / 2;
    painter.drawPixmap(QPoint(kPadX, midY - kIconSize / 2),
        Icons::pixmap(m_look.icon, m_look.iconColor, kIconSize, dpr));

    // `right` moves left as space is used up: at width 300 it starts at 284, the trailing icon
    // sits at 264, and the text must end at 248.
    int right = width() - kPadX;
    if (!m_look.trailingIcon.isEmpty()) {
        right -= kTrailingSize;
        painter.drawPixmap(QPoint(right, midY - kTrailingSize / 2),
            Icons::pixmap(m_look.trailingIcon, C::hint, kTrailingSize, dpr));
        right -= kGap;
    }

    const int left = kPadX + kIconSize + kGap;
    painter.setFont(labelFont());
    painter.setPen(m_look.textColor);
    // In a row 54 wide without a trailing icon, right is 38 and left 54, so the width is held at 0
    // instead of -16.
    const QRect textRect(left, 0, std::max(0, right - left), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));

    if (hasFocus()) {
        // Full opacity again, so the focus ring never takes on the disabled fade. It is drawn last
        // to lie over the tint and content.
        painter.setOpacity(1.0);
        painter.setPen(QPen(C::focus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}
