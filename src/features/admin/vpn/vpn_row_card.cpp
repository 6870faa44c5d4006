/*
 * Gives a list row's card a focus ring and a screen reader identity, both of which depend on
 * whether the card is tappable. The first card made installs a factory through which Qt gets an
 * Accessible for it. That object asks the card again at each query, so role and actions follow its
 * present state. describe supplies the words, and the focus handlers repaint the card so that the
 * ring comes and goes.
 */
#include "features/admin/vpn/vpn_row_card.h"

#include "theme/theme_colors.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace vpn_row_card {

/// A row card to assistive technology: a button with a press action while it opens
/// something, else an item of its list.
class Accessible : public QAccessibleWidget
{
public:
    explicit Accessible(VpnRowCard *card)
        : QAccessibleWidget(card, QAccessible::ListItem)
    { }

    [[nodiscard]] QAccessible::Role role() const override
    {
        return card()->isTappable() ? QAccessible::Button : QAccessible::ListItem;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (card()->isTappable()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Tappable is checked again here because the client may be acting on a list of names it
        // got earlier.
        if (actionName == pressAction() && card()->isTappable()) {
            // As the keyboard presses it, so it runs exactly what a click runs.
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
            // sendEvent delivers before it returns and does not take ownership, so the event can
            // live on the stack.
            QCoreApplication::sendEvent(card(), &space);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    // The cast holds because the constructor accepts nothing but a VpnRowCard.
    [[nodiscard]] VpnRowCard *card() const { return static_cast<VpnRowCard *>(widget()); }
};

// Qt tries the installed factories with the object's class name and then its base classes' names.
// Null means "not mine" and lets the search go on; a returned interface belongs to Qt's cache.
QAccessibleInterface *accessibleOf(const QString &key, QObject *object)
{
    if (key == QLatin1String("VpnRowCard")) {
        if (auto *card = qobject_cast<VpnRowCard *>(object)) {
            return new Accessible(card);
        }
    }
    return nullptr;
}

} // namespace vpn_row_card

VpnRowCard::VpnRowCard(QWidget *child, std::function<void()> onTap, QWidget *parent)
    : QuibCard(child, 16, std::move(onTap), false, parent)
{
    // A function's static is initialized once, so the factory is installed a single time however
    // many cards are made.
    static const bool installed = [] {
        QAccessible::installFactory(&vpn_row_card::accessibleOf);
        return true;
    }();
    Q_UNUSED(installed);
    // Set after the base constructor, so a card that opens nothing can be reached by Tab too. A
    // mouse click does not give focus under this policy.
    setFocusPolicy(Qt::TabFocus);
}

void VpnRowCard::describe(const QStringList &name, const QStringList &details)
{
    const auto joined = [](QStringList parts, const QString &separator) {
        // An empty QString equals a null one, so this drops both: "Pro", "" and "Off sale" join as
        // "Pro, Off sale" without a doubled comma.
        parts.removeAll(QString());
        return parts.join(separator);
    };
    setAccessibleName(joined(name, QStringLiteral(", ")));
    setAccessibleDescription(joined(details, QStringLiteral("; ")));
}

void VpnRowCard::paintEvent(QPaintEvent *event)
{
    // The base paints first; otherwise the card's background would cover the ring.
    QuibCard::paintEvent(event);
    // A card that opens something rings itself; one that does not is rung here.
    if (hasFocus() && !isTappable()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeColors::focus, 2));
        painter.setBrush(Qt::NoBrush);
        // Leaves out the shadow's margins so that the ring follows the card's edge. The pen is 2
        // wide and centered on its path, so moving the path in by 1 keeps the whole stroke inside,
        // and the radius shrinks by 1 to match.
        const QRectF card = QRectF(rect().marginsRemoved(kShadowMargins));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    }
}

void VpnRowCard::focusInEvent(QFocusEvent *event)
{
    QuibCard::focusInEvent(event);
    // The ring depends on hasFocus, so gaining focus needs a repaint, as losing it does below.
    update();
}

void VpnRowCard::focusOutEvent(QFocusEvent *event)
{
    QuibCard::focusOutEvent(event);
    update();
}
