/*
 * Shows a list of one-line rows on a dark ground, each with the same set of buttons at its right
 * end. The buttons are not widgets: the delegate computes their rectangles, and painting, clicks
 * and tooltips all go through that one calculation. A left click on a usable button emits
 * buttonPressed() with the row and the button's index. The list does not scroll but grows with its
 * model, and its busy state dims and blocks the buttons that ask for it.
 */
#include "features/learning/live/live_action_list.h"

#include "features/learning/live/live_panel_look.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace live_action_list {

constexpr int kRowHeight = 30;
constexpr int kIconButton = 28;
constexpr int kGap = 6;

QFont rowFont()
{
    return live_look::font(13);
}

QFont buttonFont()
{
    return live_look::font(13, QFont::DemiBold);
}

} // namespace live_action_list

class LiveActionList::Delegate : public CardDelegate
{
public:
    // The list becomes the delegate's parent and so owns it; setItemDelegate() alone would not
    // take ownership.
    Delegate(LiveActionList *list, std::vector<Button> buttons)
        : CardDelegate({ .gap = 0, .padX = 4, .padY = 3, .flat = true, .onDark = true }, list)
        , m_list(list)
        , m_buttons(std::move(buttons))
    { }

    [[nodiscard]] const std::vector<Button> &buttons() const { return m_buttons; }

    // Read both when painting and when clicked, so a button that looks dimmed also does nothing.
    [[nodiscard]] bool usable(std::size_t button) const
    {
        return !(m_buttons[button].waitsWhileBusy && m_list->isBusy());
    }

    /// The buttons from the right end, in their order from the left.
    [[nodiscard]] QRect buttonAt(const QRect &content, std::size_t which) const
    {
        using namespace live_action_list;
        // Walks from the last button down to `which`, since each place depends on the widths to
        // its right. Two icon buttons in content ending at 199: the last spans 172 to 199, the
        // next must end at 166 and spans 139 to 166.
        int right = content.right();
        QRect place;
        for (std::size_t i = m_buttons.size(); i-- > which;) {
            const int width = m_buttons[i].icon.isEmpty()
                ? QFontMetrics(buttonFont()).horizontalAdvance(m_buttons[i].text) + 16
                : kIconButton;
            place = QRect(
                right - width + 1, content.center().y() - kIconButton / 2, width, kIconButton);
            right = place.left() - kGap;
        }
        return place;
    }

    // Gives the place in the coordinates of `option.rect`, which for a view's items are those of
    // its viewport.
    [[nodiscard]] QRect buttonRect(
        const QStyleOptionViewItem &option, const QModelIndex &index, int which) const
    {
        return buttonAt(contentRect(option.rect, index), std::size_t(which));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        // Acts on the release only; returning false leaves presses and moves to the view.
        if (event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            if (buttonRect(option, index, int(i)).contains(mouse->position().toPoint())) {
                // A release on a button counts as handled even when it is dimmed or another mouse
                // button was used. Nothing reads `index` after the signal, so a slot may change
                // the model.
                if (mouse->button() == Qt::LeftButton && usable(i)) {
                    Q_EMIT m_list->buttonPressed(index.row(), int(i));
                }
                return true;
            }
        }
        return false;
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            // A button without a tooltip falls through to the base class. Dimmed buttons still
            // show theirs.
            if (buttonRect(option, index, int(i)).contains(event->pos())
                && !m_buttons[i].tooltip.isEmpty()) {
                QToolTip::showText(event->globalPos(), m_buttons[i].tooltip, view);
                return true;
            }
        }
        return CardDelegate::helpEvent(event, view, option, index);
    }

protected:
    [[nodiscard]] int contentHeight(const QModelIndex &, int) const override
    {
        return live_action_list::kRowHeight;
    }

    void paintContent(
        QPainter &painter, const QRect &content, const QModelIndex &index) const override
    {
        using namespace live_action_list;
        // The text ends a gap before the leftmost button. With content from 0 and that button at
        // 139, it starts at 4 and may be 139 - 6 - 4 = 129 wide.
        const QRect first = buttonAt(content, 0);
        drawElided(painter,
            QRect(content.left() + 4, content.top(), first.left() - kGap - content.left() - 4,
                content.height()),
            rowFont(), ThemeColors::onLive, index.data(Qt::DisplayRole).toString());
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const Button &button = m_buttons[i];
            const QRect place = buttonAt(content, i);
            painter.save();
            if (!usable(i)) {
                painter.setOpacity(0.4);
            }
            if (button.icon.isEmpty()) {
                drawElided(
                    painter, place, buttonFont(), button.colour, button.text, Qt::AlignCenter);
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(ThemeColors::withOpacity(button.colour, 0.18));
                painter.drawEllipse(place);
                // Taking 5 off each side of the 28 pixel circle leaves exactly the 18 pixels the
                // icon is made for.
                Icons::icon(button.icon, button.colour, 18)
                    .paint(&painter, place.adjusted(5, 5, -5, -5));
            }
            painter.restore();
        }
    }

private:
    LiveActionList *m_list;
    // The order is part of the interface: a button's index here is the number sent with
    // buttonPressed().
    std::vector<Button> m_buttons;
};

LiveActionList::LiveActionList(std::vector<Button> buttons, QWidget *parent)
    : CardListView(parent)
    , m_delegate(new Delegate(this, std::move(buttons)))
{
    setItemDelegate(m_delegate);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds because contentHeight() is the same for all rows; fitRows() relies on it as well.
    setUniformItemSizes(true);
    setMouseTracking(true);
    fitRows();
}

void LiveActionList::setModel(QAbstractItemModel *model)
{
    // Comes first, so that model() in fitRows() already returns the new model.
    CardListView::setModel(model);
    for (const auto signal :
        { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved }) {
        connect(model, signal, this, &LiveActionList::fitRows);
    }
    // modelReset carries no row arguments, so its type differs and it cannot join the list above.
    connect(model, &QAbstractItemModel::modelReset, this, &LiveActionList::fitRows);
    fitRows();
}

void LiveActionList::setBusy(bool busy)
{
    m_busy = busy;
    // The rows are painted on the viewport, so that is what must be updated, not the list widget.
    viewport()->update();
}

// Lets code outside the delegate find a button. Only the rectangle of the option is filled in, as
// the delegate reads nothing else from it. A model must be set.
QRect LiveActionList::buttonRect(int row, int button) const
{
    const QModelIndex index = model()->index(row, 0);
    QStyleOptionViewItem option;
    option.rect = visualRect(index);
    return m_delegate->buttonRect(option, index, button);
}

void LiveActionList::fitRows()
{
    const int rows = model() ? model()->rowCount() : 0;
    // The 6 is the delegate's padY of 3 above and below, with no gap between rows; change them
    // together. Four rows make 4 * 36 = 144, and no model or no rows makes the height 0.
    const int row = live_action_list::kRowHeight + 6;
    setFixedHeight(rows * row);
}
