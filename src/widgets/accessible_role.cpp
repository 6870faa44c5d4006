/*
 * Gives Qt one factory that decides which accessible interface a widget gets. A role stored by
 * set() travels as an int in a dynamic property and is read when Qt first asks for the widget's
 * interface; a QuibCard without such a role gets an interface that asks the card whether it is
 * tappable on each query, so its role and actions follow the card's state. Qt caches an interface
 * once made, so a role set after that has no effect on it.
 */
#include "widgets/accessible_role.h"

#include "widgets/quib/quib_card.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocumentFragment>

namespace accessible_role {

namespace {

constexpr const char *kRole = "accessibleRole";

// AutoText is judged by the same Qt::mightBeRichText() test that QLabel uses, so the spoken text
// matches the drawn one: "<b>3</b> left" is heard as "3 left". simplified() turns line breaks into
// single spaces.
QString plainTextOf(const QLabel &label)
{
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return (rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text())
        .simplified();
}

/// What `widget` shows, for a screen reader: the names its children were given, else the
/// texts of its labels, in order.
void collectShown(const QWidget &widget, QStringList &shown)
{
    for (QObject *object : widget.children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        // isHidden() rather than !isVisible(), so a child still counts while only an ancestor is
        // hidden. Children that are not widgets, such as layouts, drop out through the failed
        // cast.
        if (!child || child->isHidden()) {
            continue;
        }
        // A given name stands for the child's whole subtree; going further down would read the
        // same content twice.
        if (!child->accessibleName().isEmpty()) {
            shown << child->accessibleName();
        } else if (const auto *label = qobject_cast<const QLabel *>(child)) {
            if (const QString text = plainTextOf(*label); !text.isEmpty()) {
                shown << text;
            }
        } else {
            collectShown(*child, shown);
        }
    }
}

/// A card: a button with a press action while it has an action, a pane otherwise.
class CardInterface : public QAccessibleWidget
{
public:
    explicit CardInterface(QuibCard *card)
        : QAccessibleWidget(card)
    { }

    // A button is named by what it shows when no name was given.
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty() || !card()->isTappable()) {
            return text;
        }
        QStringList shown;
        collectShown(*card(), shown);
        return shown.join(QStringLiteral(", "));
    }

    [[nodiscard]] QAccessible::Role role() const override
    {
        return card()->isTappable() ? QAccessible::Button : QAccessibleWidget::role();
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (card()->isTappable()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction()) {
            card()->activate();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    [[nodiscard]] QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == pressAction() && card()->isTappable()
            ? QStringList { QStringLiteral("Return") }
            : QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    [[nodiscard]] QuibCard *card() const { return static_cast<QuibCard *>(widget()); }
};

QAccessibleInterface *kitFactory(const QString &className, QObject *object)
{
    // Null tells Qt that this factory has no answer, and it goes on looking elsewhere. The check
    // also makes the static_cast below valid.
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(object);
    const QVariant role = widget->property(kRole);
    // The stored role comes before the class name, so a QuibCard with a role of its own gets a
    // plain interface without the press action.
    if (role.isValid()) {
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    }
    // Qt asks again with each base class name when a derived one finds no interface, so subclasses
    // of QuibCard end up here too.
    if (className == QLatin1String("QuibCard")) {
        return new CardInterface(static_cast<QuibCard *>(widget));
    }
    return nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void set(QWidget *widget, QAccessible::Role role)
{
    install();
    widget->setProperty(kRole, int(role));
}

} // namespace accessible_role
