/*
 * Keeps a list at its end as rows arrive, unless the user has scrolled away. Scrolling records
 * whether the end is in view, and a later change of range acts on that record.
 */
#include "features/learning/live/live_message_list.h"

#include <QScrollBar>

LiveMessageList::LiveMessageList(QWidget *parent)
    : CardListView(parent)
{
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_stick = isAtBottom(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_stick) {
            scrollToBottom();
        }
    });
}

bool LiveMessageList::isAtBottom() const
{
    const QScrollBar *bar = verticalScrollBar();
    // Two pixels short of the end still count as the bottom.
    return bar->value() >= bar->maximum() - 2;
}

void LiveMessageList::updateGeometries()
{
    CardListView::updateGeometries();
    // Rows that do not fill the view sit at its bottom edge.
    const int top = std::max(0, contentsRect().height() - contentsSize().height());
    // New margins can cause another geometry update; setting them only on a change ends that loop.
    if (top != m_top) {
        m_top = top;
        setViewportMargins(0, top, 0, 0);
    }
}

void LiveMessageList::showEvent(QShowEvent *event)
{
    CardListView::showEvent(event);
    m_stick = true;
    scrollToBottom();
}
