/*
 * Decides from the window's width whether the desktop layout applies and reports when that answer
 * changes. The watch filters events of both its widget and the window around it, because the
 * widget can move to another window. A resize from 950 to 1000 stays silent, while one from 900 to
 * 899 emits.
 */
#include "features/shell/desktop_layout.h"

#include <QEvent>
#include <QWidget>

bool useDesktopLayout(const QWidget *widget)
{
    // Widget geometry is already in logical pixels (device pixels over the pixel ratio).
    return widget && widget->window()->width() >= kDesktopMinWidth;
}

DesktopLayoutWatch::DesktopLayoutWatch(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
    , m_desktop(useDesktopLayout(widget))
{
    widget->installEventFilter(this);
    hookWindow();
}

bool DesktopLayoutWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // An ancestor may have moved to another window without telling this widget.
        if (watched == m_widget) {
            hookWindow();
            evaluate();
        } else if (watched == m_window) {
            evaluate();
        }
        break;
    case QEvent::Resize:
        if (watched == m_window) {
            evaluate();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopLayoutWatch::hookWindow()
{
    QWidget *window = m_widget->window();
    if (window == m_window) {
        return;
    }
    // When the widget is its own window, its filter from the constructor must stay, or later moves
    // would go unseen.
    if (m_window && m_window != m_widget) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (window != m_widget) {
        window->installEventFilter(this);
    }
}

void DesktopLayoutWatch::evaluate()
{
    const bool desktop = useDesktopLayout(m_widget);
    if (desktop != m_desktop) {
        // Stored before the signal, so slots calling isDesktop() read the new value.
        m_desktop = desktop;
        Q_EMIT changed(desktop);
    }
}
