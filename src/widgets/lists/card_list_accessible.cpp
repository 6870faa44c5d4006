/*
 * Presents a CardListView to assistive technology as a tree: the list, its rows, and the buttons
 * painted in each row, none of the latter two being widgets. install() registers a factory with
 * Qt, which makes a ListInterface for a view; that makes a row's interface when first asked for
 * it, and the row does the same for its buttons. Each level remembers the ids of its children and
 * deletes them in its destructor. Rows and buttons hold guarded references to view and index and
 * ask the view afresh at each call, so they report themselves invalid once either is gone.
 */
#include "widgets/lists/card_list_accessible.h"

#include "widgets/lists/card_list_view.h"

#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace card_list_accessible {

namespace {

/// One of the buttons a row's card paints: its name, where it is, and the press that presses it.
class ButtonInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // `position` is the button's place in the list buttonsOf() returns, and it is all that
    // identifies the button. If the card's buttons change, the same interface speaks for whichever
    // button now stands there.
    ButtonInterface(
        QAccessibleInterface *row, CardListView *view, const QModelIndex &index, int position)
        : m_row(row)
        , m_view(view)
        , m_index(index)
        , m_position(position)
    { }

    [[nodiscard]] bool isValid() const override { return placed().has_value(); }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return m_row->window(); }
    [[nodiscard]] QAccessibleInterface *parent() const override { return m_row; }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *focusChild() const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        const std::optional<card_buttons::Placed> button = placed();
        return button && kind == QAccessible::Name ? button->name : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }

    [[nodiscard]] QRect rect() const override
    {
        const std::optional<card_buttons::Placed> button = placed();
        if (!button) {
            return {};
        }
        // The rectangle is in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        return { m_view->viewport()->mapToGlobal(button->rect.topLeft()), button->rect.size() };
    }

    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = m_view->focusPolicy() != Qt::NoFocus;
        // Three things must agree: the view has the keyboard, this row is current, and the view's
        // focused button is at this position.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index
            && m_view->focusedButton() == m_position;
        state.invisible = !m_view->isVisible();
        // placed() can be dereferenced here because isValid() above has made the same lookup.
        state.offscreen = !m_view->viewport()->rect().intersects(placed()->rect);
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        return isValid() ? QStringList { pressAction() } : QStringList();
    }

    void doAction(const QString &name) override
    {
        // The press goes to the view by the name the button has now, looked up at this moment. A
        // button that has left the card since the client last asked is not pressed.
        const std::optional<card_buttons::Placed> button = placed();
        if (button && name == pressAction()) {
            m_view->pressButton(m_index, button->name);
        }
    }

    [[nodiscard]] QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == pressAction() ? QStringList { QStringLiteral("Return") } : QStringList();
    }

private:
    // Every answer of this class starts here. The lookup is repeated at each call instead of being
    // stored, because rectangles move with scrolling and buttons come and go with the record. It
    // gives nothing when the view is destroyed, the row removed, or the card now has too few
    // buttons: position 2 needs at least three.
    [[nodiscard]] std::optional<card_buttons::Placed> placed() const
    {
        if (!m_view || !m_index.isValid()) {
            return std::nullopt;
        }
        const QList<card_buttons::Placed> buttons = m_view->buttonsOf(m_index);
        if (m_position >= buttons.size()) {
            return std::nullopt;
        }
        return buttons.at(m_position);
    }

    // A plain pointer is enough, since the row deletes its buttons' interfaces in its own
    // destructor.
    QAccessibleInterface *m_row;
    QPointer<CardListView> m_view;
    // Persistent, so that it follows the row when others are inserted or removed above it, and
    // turns invalid when the row itself goes.
    QPersistentModelIndex m_index;
    int m_position;
};

/// One row: its text, where it is, and for a row that opens, the press that opens it. The
/// buttons its card paints are its children.
class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(CardListView *view, const QModelIndex &index)
        : m_view(view)
        , m_index(index)
    { }

    // Registered interfaces belong to Qt's accessibility cache, so they are deleted by id and not
    // with `delete`.
    ~RowInterface() override
    {
        for (const QAccessible::Id id : m_buttons) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    [[nodiscard]] const QPersistentModelIndex &index() const { return m_index; }
    [[nodiscard]] const CardListView *view() const { return m_view; }

    [[nodiscard]] bool isValid() const override { return m_view && m_index.isValid(); }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override
    {
        // The row has no window of its own; windowHandle() belongs to the top-level widget, hence
        // the step through window().
        return m_view ? m_view->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *child(int position) const override
    {
        if (position < 0 || position >= childCount()) {
            return nullptr;
        }
        // One interface per position for as long as the row lives.
        while (m_buttons.size() <= position) {
            // Positions are filled in order, so the list's size is the next position: a first call
            // for child 2 makes 0, 1 and 2. Repeated calls then return the same interface, which
            // clients rely on to recognise an object. The const_cast is needed because child() is
            // const while a parent is handed out as non-const.
            auto *button = new ButtonInterface(
                const_cast<RowInterface *>(this), m_view.data(), m_index, int(m_buttons.size()));
            m_buttons.append(QAccessible::registerAccessibleInterface(button));
        }
        return QAccessible::accessibleInterface(m_buttons.at(position));
    }
    [[nodiscard]] int childCount() const override
    {
        // This follows the card as it is now and may fall below the number of interfaces already
        // made. The extra ones stay in `m_buttons` for when the buttons return.
        return isValid() ? int(m_view->buttonsOf(m_index).size()) : 0;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int count = childCount();
        // Bounded by both counts: with three interfaces made and one button left, only the first
        // is still a child; with buttons not yet asked for, there is no id to compare.
        for (int i = 0; i < count && i < m_buttons.size(); ++i) {
            if (QAccessible::accessibleInterface(m_buttons.at(i)) == child) {
                return i;
            }
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<card_buttons::Placed> buttons
            = isValid() ? m_view->buttonsOf(m_index) : QList<card_buttons::Placed>();
        // Brings the screen point into the viewport coordinates that the button rectangles use.
        const QPoint point = m_view ? m_view->viewport()->mapFromGlobal(QPoint(x, y)) : QPoint();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i).rect.contains(point)) {
                return child(int(i));
            }
        }
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface *focusChild() const override
    {
        // A negative focusedButton() means that no button is focused, and the null returned then
        // makes ListInterface::focusChild() settle on the row.
        const bool inside = isValid() && m_view->hasFocus() && m_view->currentIndex() == m_index
            && m_view->focusedButton() >= 0;
        return inside ? child(m_view->focusedButton()) : nullptr;
    }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name: {
            const QVariant text = m_index.data(Qt::AccessibleTextRole);
            // The display text stands in only when the model returns no value at all for the
            // accessible text; an empty string counts as an answer and is kept.
            return (text.isValid() ? text : m_index.data(Qt::DisplayRole)).toString();
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    [[nodiscard]] QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect row = m_view->visualRect(m_index);
        return { m_view->viewport()->mapToGlobal(row.topLeft()), row.size() };
    }

    [[nodiscard]] QAccessible::Role role() const override
    {
        // A row that can be opened is announced as something to press, matching the press action
        // that actionNames() offers for it.
        return opens() ? QAccessible::Button : QAccessible::ListItem;
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = m_view->focusPolicy() != Qt::NoFocus;
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.invisible = !m_view->isVisible();
        // visualRect() is in viewport coordinates, so a row scrolled out of view does not meet the
        // viewport's rectangle.
        state.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the actions only through this cast. The static_cast matters because the second
        // base class lies at another address than `this`, and a void pointer would lose the
        // adjustment.
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        QStringList names;
        if (opens()) {
            names << pressAction();
        }
        // Offered apart from pressing, so a row that does not open can still be made current as
        // long as the view accepts focus.
        if (isValid() && m_view->focusPolicy() != Qt::NoFocus) {
            names << setFocusAction();
        }
        return names;
    }

    void doAction(const QString &name) override
    {
        if (!isValid()) {
            return;
        }
        if (name == pressAction()) {
            m_view->openRow(m_index);
        } else if (name == setFocusAction()) {
            // The row is made current first, so the list is already on it when the keyboard focus
            // arrives.
            m_view->setCurrentIndex(m_index);
            m_view->setFocus(Qt::OtherFocusReason);
        }
    }

    [[nodiscard]] QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == pressAction() && opens() ? QStringList { QStringLiteral("Return") }
                                                : QStringList();
    }

private:
    [[nodiscard]] bool opens() const { return isValid() && m_view->opensRow(m_index); }

    // Becomes null when the view is destroyed, which isValid() tests before the other methods use
    // it.
    QPointer<CardListView> m_view;
    QPersistentModelIndex m_index;
    // Ids by button position, without gaps. Mutable because child() is const and fills the list on
    // demand.
    mutable QList<QAccessible::Id> m_buttons;
};

/// The list: its children are the model's rows, not the view's scroll bars and viewport.
class ListInterface : public QAccessibleWidget
{
public:
    explicit ListInterface(CardListView *view)
        : QAccessibleWidget(view, QAccessible::List)
    { }

    ~ListInterface() override
    {
        // Deleting a row's interface runs its destructor, which in turn removes the interfaces of
        // its buttons.
        for (const auto &[index, id] : m_rows) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    [[nodiscard]] int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        // Counts rows without making interfaces for them, so a long list costs nothing until a
        // client asks for single rows.
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    [[nodiscard]] QAccessibleInterface *child(int position) const override
    {
        const QAbstractItemModel *model = view()->model();
        if (!model || position < 0) {
            return nullptr;
        }
        // A position past the end yields an invalid index, so the upper bound needs no check of
        // its own.
        const QModelIndex index
            = model->index(position, view()->modelColumn(), view()->rootIndex());
        return index.isValid() ? rowFor(index) : nullptr;
    }

    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RowInterface *>(child);
        // The interface may belong to another list, to a removed row or to a model since replaced.
        // Its row number would then mean a different row here, so the answer is -1.
        return row && row->view() == view() && row->isValid()
                && row->index().model() == view()->model()
            ? row->index().row()
            : -1;
    }

    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? rowFor(index) : nullptr;
    }

    [[nodiscard]] QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        if (!view()->hasFocus() || !current.isValid()) {
            return nullptr;
        }
        // rowFor() returns an interface for any valid index, so the result is used without a null
        // check. The innermost focus wins: a focused button before its row.
        QAccessibleInterface *row = rowFor(current);
        QAccessibleInterface *button = row->focusChild();
        return button ? button : row;
    }

private:
    [[nodiscard]] CardListView *view() const { return static_cast<CardListView *>(widget()); }

    /// One interface per row for as long as the row lives; those of rows gone are dropped.
    QAccessibleInterface *rowFor(const QModelIndex &index) const
    {
        // Each lookup walks the whole store, dropping dead entries on the way, so the search does
        // not stop at a match. The cost grows with the number of rows that clients have asked for,
        // not with the length of the model.
        QAccessibleInterface *found = nullptr;
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            // A row gone, or of a model the list no longer shows.
            QAccessibleInterface *row = it->first.isValid() && it->first.model() == view()->model()
                ? QAccessible::accessibleInterface(it->second)
                : nullptr;
            if (!row) {
                // Looked up by id, so this still works when the persistent index is no longer
                // valid. erase() returns the next entry, hence the `continue` past the increment.
                QAccessible::deleteAccessibleInterface(it->second);
                it = m_rows.erase(it);
                continue;
            }
            if (it->first == index) {
                found = row;
            }
            ++it;
        }
        if (found) {
            return found;
        }
        auto *row = new RowInterface(view(), index);
        // Registering hands the interface over to Qt's cache; the stored id is what later finds
        // and deletes it.
        m_rows.emplace_back(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    mutable std::vector<std::pair<QPersistentModelIndex, QAccessible::Id>> m_rows;
};

// Qt tries the object's class name and then those of its base classes, so a subclass of
// CardListView arrives here under this name too. Returning null leaves the object to other
// factories.
QAccessibleInterface *cardListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CardListView")) {
        if (auto *view = qobject_cast<CardListView *>(object)) {
            return new ListInterface(view);
        }
    }
    return nullptr;
}

} // namespace

void install()
{
    // The initialiser of a local static runs once, so calling install() again does not register
    // the factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(cardListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace card_list_accessible
