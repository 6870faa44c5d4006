/*
 * Holds a button in the bottom-right corner of its parent, placing it at construction and again
 * when the parent resizes or gains a child.
 */
#include "widgets/floating_button.h"

#include <QEvent>

FloatingButton::FloatingButton(
    const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *over)
    : QuibButton(label, std::move(onPressed), QuibVariant::primary, icon, false, false, over)
{
    over->installEventFilter(this);
    place();
}

int FloatingButton::clearance() const
{
    // One margin lies below the button and one above it, so a button 40 high asks for 72.
    return sizeHint().height() + 2 * kMargin;
}

bool FloatingButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        place();
    }
    return QuibButton::eventFilter(watched, event);
}

void FloatingButton::place()
{
    // The parent is there on both paths here: the constructor has just used it, and the filter has
    // matched it.
    const QWidget *over = parentWidget();
    const QSize size = sizeHint();
    setGeometry(over->width() - size.width() - kMargin, over->height() - size.height() - kMargin,
        size.width(), size.height());
    raise();
}
