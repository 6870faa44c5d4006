/*
 * Places a button in the bottom-right corner of its host and moves it whenever the host resizes,
 * lays out or gains a child. The host is also the parent, and the button watches it through an
 * event filter.
 */
#include "widgets/floating_action_button.h"

#include <QEvent>

FloatingActionButton::FloatingActionButton(
    const QString &label, const QString &icon, std::function<void()> onPressed, QWidget *host)
    : QuibButton(label, std::move(onPressed), QuibVariant::primary, icon, false, false, host)
{
    host->installEventFilter(this);
    place();
}

bool FloatingActionButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
            || event->type() == QEvent::ChildAdded)) {
        place();
    }
    return QuibButton::eventFilter(watched, event);
}

void FloatingActionButton::showEvent(QShowEvent *event)
{
    QuibButton::showEvent(event);
    // The size hint can change once the style is applied, so the place is worked out again on
    // showing.
    place();
}

void FloatingActionButton::place()
{
    auto *host = parentWidget();
    if (!host) {
        return;
    }
    const QSize size = sizeHint();
    resize(size);
    // A 120 by 40 button on a 300 by 200 host goes to 164, 144.
    move(host->width() - size.width() - kMargin, host->height() - size.height() - kMargin);
    // Above siblings added after it.
    raise();
}
