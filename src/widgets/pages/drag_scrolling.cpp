/*
 * Attaches a kinetic scroller to the viewport of scroll areas and decides which areas and which
 * drags are left alone. One shared event filter does both jobs: installed on the application, it
 * calls enable() for each scroll area about to be shown; on a viewport, it stops a scroll that
 * starts on a widget with its own use for the drag. dragScrollingSuits() judges the whole area
 * once, dragScrollingKeepsDrag() the widgets under the pointer at each press.
 */
#include "widgets/pages/drag_scrolling.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QTextEdit>

namespace {

// Text fields select with a drag, sliders slide: a drag that starts on one is theirs.
bool dragScrollingKeepsDrag(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget)) {
        return true;
    }
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
}

bool dragScrollingSuits(const QAbstractScrollArea *area)
{
    if (qobject_cast<const QTextEdit *>(area) || qobject_cast<const QPlainTextEdit *>(area)) {
        return false;
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(area)) {
        const auto selection = view->selectionMode();
        // A header is itself an item view, though its drags resize or move sections. Views with
        // single selection pass, as a drag there has no range of rows to mark.
        if (qobject_cast<const QHeaderView *>(view) || view->dragEnabled()
            || selection == QAbstractItemView::MultiSelection
            || selection == QAbstractItemView::ExtendedSelection) {
            return false;
        }
        // A combo box's popup and a calendar's days pick with the pointer.
        for (const QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
            // The popup's container is a private Qt class without a public header, so it can only
            // be recognised by its class name.
            if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QCalendarWidget *>(w)
                || w->inherits("QComboBoxPrivateContainer")) {
                return false;
            }
        }
    }
    return true;
}

class DragScrollingFilter : public QObject
{
public:
    using QObject::QObject;

    static DragScrollingFilter &instance()
    {
        // Made on first use and owned by the application object, which must therefore exist before
        // enable() or enableEverywhere() is called.
        static auto *filter = new DragScrollingFilter(qApp);
        return *filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends Polish to a widget before it is first shown, so areas created at any later time
        // are caught without their makers doing anything.
        if (event->type() == QEvent::Polish) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(watched)) {
                drag_scrolling::enable(area);
            }
        } else if (event->type() == QEvent::ScrollPrepare && watched->isWidgetType()
            && QScroller::hasScroller(watched)) {
            auto *viewport = static_cast<QWidget *>(watched);
            const QPoint start = static_cast<QScrollPrepareEvent *>(event)->startPos().toPoint();
            // Walks from the innermost widget under the press up to the viewport, so a press on a
            // child of a slider or spin box counts as a press on that control.
            for (QWidget *w = viewport->childAt(start); w && w != viewport; w = w->parentWidget()) {
                if (dragScrollingKeepsDrag(w)) {
                    return true; // not accepted: no scrolling from here
                }
            }
        }
        return false;
    }
};

} // namespace

namespace drag_scrolling {

void enableEverywhere()
{
    qApp->installEventFilter(&DragScrollingFilter::instance());
}

bool enable(QAbstractScrollArea *area)
{
    if (!dragScrollingSuits(area)) {
        return false;
    }
    QWidget *viewport = area->viewport();
    // An area that already has a scroller is left as it is but still reported as scrolling, so
    // repeated calls are harmless.
    if (QScroller::hasScroller(viewport)) {
        return true;
    }
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = QScroller::scroller(viewport)->scrollerProperties();
    // A desktop list stops at its ends rather than bouncing past them.
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
    // scrollerProperties() returned a copy; the changed policies take effect only when it is set
    // back.
    QScroller::scroller(viewport)->setScrollerProperties(properties);
    // Lets the filter see the start of a scroll even when enable() was called for this area alone,
    // without enableEverywhere().
    viewport->installEventFilter(&DragScrollingFilter::instance());
    return true;
}

} // namespace drag_scrolling
