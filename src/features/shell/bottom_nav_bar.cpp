/*
 * Draws a row of equally stretching buttons and reports clicks by index. A click only emits
 * activated(); the highlight moves when the owner calls setCurrentIndex(), so the owner decides
 * whether the page really changes. setItems() reuses the buttons when the labels are unchanged and
 * rebuilds them otherwise, then applies the current index again.
 */
#include "features/shell/bottom_nav_bar.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kBarHeight = 80;
constexpr QSize kIndicator { 64, 32 };
// Vertically an item adds up as 12 above the pill, 32 for the pill and 4 of gap, so the label
// starts at 48 of the bar's 80 pixels.
constexpr int kIndicatorTop = 12;
constexpr int kIconSize = 24;
constexpr int kLabelGap = 4;

/// One item: the icon on its pill, the label under it.
class NavBarItem : public QAbstractButton
{
public:
    NavBarItem(const BottomNavBar::Item &item, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the item when the pointer enters or leaves, which the underMouse() test
        // in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setItem(item);
    }

    // Also used on a living button, so it touches only icon and text and leaves the selection as
    // it is.
    void setItem(const BottomNavBar::Item &item)
    {
        m_icon = item.icon;
        setText(item.label);
        setAccessibleName(item.label);
        update();
    }

    void setSelected(bool selected)
    {
        if (selected != m_selected) {
            m_selected = selected;
            update();
        }
    }

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        // At least the pill plus 8 pixels, so 72 for a short label; a longer label widens the
        // hint.
        return { qMax(kIndicator.width(), metrics.horizontalAdvance(text())) + 8, kBarHeight };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QColor color = m_selected ? ThemeColors::navSelected : ThemeColors::secondary;

        QRectF pill(QPointF(0, 0), QSizeF(kIndicator));
        pill.moveCenter(QPointF(width() / 2.0, kIndicatorTop + kIndicator.height() / 2.0));
        QColor fill = m_selected ? ThemeColors::navIndicator : QColor(Qt::transparent);
        // Pressed is tested first, because a pressed item is usually under the mouse as well and
        // should get the stronger tint. An unselected pill is transparent, so the tint is mixed
        // with the bar's background instead of with the fill.
        if (isDown()) {
            fill = ThemeColors::overlay(
                m_selected ? fill : ThemeColors::background, ThemeColors::onSurface, 0.12);
        } else if (underMouse()) {
            fill = ThemeColors::overlay(
                m_selected ? fill : ThemeColors::background, ThemeColors::onSurface, 0.06);
        }
        // Keyboard focus shows as an outline around the pill; without focus there is no pen, or
        // the pill would get an edge.
        painter.setPen(hasFocus() ? QPen(ThemeColors::focus, 2) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        // A radius of half the height, 16, makes the ends fully round.
        painter.drawRoundedRect(pill, kIndicator.height() / 2.0, kIndicator.height() / 2.0);

        const QIcon icon = Icons::icon(m_icon, color, kIconSize);
        QRect iconRect(0, 0, kIconSize, kIconSize);
        iconRect.moveCenter(pill.center().toPoint());
        icon.paint(&painter, iconRect);

        painter.setPen(color);
        QFont font = labelFont();
        if (m_selected) {
            font.setWeight(QFont::DemiBold);
        }
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // QRectF::bottom() is top plus height, here 12 + 32 = 44, without the off-by-one of QRect.
        const QRect labelRect(0, int(pill.bottom()) + kLabelGap, width(), metrics.height());
        // A label too long for the item is cut with an ellipsis, measured in the font actually
        // set, as the selected weight is wider.
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(text(), Qt::ElideRight, width() - 4));
    }

private:
    [[nodiscard]] QFont labelFont() const
    {
        QFont font = AppTheme::textFont(AppTheme::TextRole::labelMedium);
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        return font;
    }

    QString m_icon;
    bool m_selected = false;
};

} // namespace

BottomNavBar::BottomNavBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    setFixedHeight(kBarHeight);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(8);
}

void BottomNavBar::setItems(const QList<Item> &items)
{
    // Nothing is repainted or rebuilt for an identical list.
    if (items == m_items) {
        return;
    }
    bool sameLabels = items.size() == m_items.size();
    // Stops at the first different label, and does not run at all when the sizes differ, so
    // m_items is never read past its end.
    for (qsizetype i = 0; sameLabels && i < items.size(); ++i) {
        sameLabels = items.at(i).label == m_items.at(i).label;
    }
    m_items = items;
    // Only icons can have changed here. Keeping the buttons preserves their keyboard focus,
    // pressed state and selection, which a rebuild would lose.
    if (sameLabels) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            // The cast relies on m_buttons being filled with NavBarItem objects only, as done
            // below.
            static_cast<NavBarItem *>(m_buttons.at(i))->setItem(items.at(i));
        }
        return;
    }
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new NavBarItem(items.at(i), this);
        // The position is fixed when the button is made; it stays right because buttons are never
        // reordered, only replaced together.
        const int index = int(i);
        connect(
            button, &QAbstractButton::clicked, this, [this, index] { Q_EMIT activated(index); });
        m_layout->addWidget(button);
        m_buttons << button;
    }
    // New buttons start unselected, so the index is applied again. It is also checked against the
    // new count: with index 4 and only three items left, the selection becomes none.
    const int current = m_current;
    m_current = -1;
    setCurrentIndex(current);
}

void BottomNavBar::setCurrentIndex(int index)
{
    // An index out of range means no selection. As -1 matches no position, the loop then clears
    // every button. No signal is emitted, so calling this from an activated() handler does not
    // loop.
    m_current = index >= 0 && index < m_buttons.size() ? index : -1;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        static_cast<NavBarItem *>(m_buttons.at(i))->setSelected(i == m_current);
    }
}

QAbstractButton *BottomNavBar::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void BottomNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColors::background);
    // A one-pixel line along the top edge, painted after the background that would otherwise cover
    // it.
    painter.fillRect(QRect(0, 0, width(), 1), ThemeColors::outlineVariant);
}
