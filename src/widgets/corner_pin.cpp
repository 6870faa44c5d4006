/*
 * Keeps a widget at the bottom-right corner of another with an event filter on both. Resizes,
 * layout requests and shows of either one place it anew, and a child added to the area makes it
 * rise again.
 */
#include "widgets/corner_pin.h"

#include <QEvent>
#include <QWidget>

namespace corner_pin {

class Pin : public QObject
{
public:
    // Being a child of the widget, the pin is destroyed along with it.
    Pin(QWidget *widget, QWidget *area, int margin)
        : QObject(widget)
        , m_widget(widget)
        , m_area(area)
        , m_margin(margin)
    {
        area->installEventFilter(this);
        widget->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::Show:
            place();
            break;
        case QEvent::ChildAdded:
            if (watched == m_area) {
                m_widget->raise();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        const QSize size = m_widget->sizeHint();
        // In an area of 400 by 300, a 56 by 56 widget with margin 16 lands at 328, 228.
        m_widget->setGeometry(m_area->width() - size.width() - m_margin,
            m_area->height() - size.height() - m_margin, size.width(), size.height());
        m_widget->raise();
    }

    QWidget *m_widget;
    QWidget *m_area;
    int m_margin;
};

} // namespace corner_pin

void pinToCorner(QWidget *widget, QWidget *area, int margin)
{
    widget->setParent(area);
    new corner_pin::Pin(widget, area, margin);
    // setParent() hides a widget, so it has to be shown again.
    widget->show();
}
