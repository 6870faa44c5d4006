/*
 * Filters the key presses of the whole application to give focused buttons Enter and arrow-key
 * behaviour. install() puts one filter on the application object; for an arrow key it looks up the
 * parents for a column marked by markArrowColumn(), then walks the focus chain for a target. A key
 * it handles is consumed, and anything else travels on to the widget.
 */
#include "widgets/forms/key_activation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace key_activation {

namespace {

constexpr const char *kArrowColumn = "arrowColumn";

QWidget *arrowColumnOf(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->property(kArrowColumn).toBool()) {
            return w;
        }
    }
    return nullptr;
}

/// The next (or previous) control in `column`'s focus chain after `from` that takes Tab.
QWidget *stepInside(QWidget *column, QWidget *from, bool next)
{
    QWidget *candidate = from;
    // The focus chain is a ring through the whole window, so controls outside the column are
    // passed over and Down on the last control wraps to the first. Coming back to `from` means
    // there is no other candidate.
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != from && column->isAncestorOf(candidate) && candidate->isVisible()
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            return candidate;
        }
    } while (candidate && candidate != from);
    return nullptr;
}

class Keys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled()) {
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries this modifier and would otherwise count as a modified key.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) {
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // A dialog's default buttons answer Enter themselves; on a check box or radio
            // button Enter stays the form's (Space ticks them).
            const auto *push = qobject_cast<QPushButton *>(button);
            if ((push && (push->autoDefault() || push->isDefault()))
                || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                return false;
            }
            // Holding Enter clicks once: the repeats are consumed without another click.
            if (!key->isAutoRepeat()) {
                button->click();
            }
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down: {
            QWidget *column = arrowColumnOf(button);
            QWidget *target
                = column ? stepInside(column, button, key->key() == Qt::Key_Down) : nullptr;
            // Without a marked column or another control in it, the button keeps its own arrow
            // handling.
            if (!target) {
                return false;
            }
            target->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
        }
    }
};

// Becomes null when the application object deletes the filter, so install() can serve a later
// application object.
QPointer<Keys> g_keys;

} // namespace

void install()
{
    if (g_keys || !qApp) {
        return;
    }
    g_keys = new Keys(qApp);
    qApp->installEventFilter(g_keys);
}

void markArrowColumn(QWidget *column)
{
    column->setProperty(kArrowColumn, true);
}

} // namespace key_activation
