/*
 * Builds a QListView set up for rows of differing heights and gives callers two helpers for its
 * end: one to scroll there, one to ask whether it is there.
 */
#include "widgets/lists/chat_list_view.h"

#include <QListView>
#include <QScrollBar>
#include <QTimer>

namespace chat_list {

QListView *make(QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(false);
    list->setMouseTracking(true);
    list->setSpacing(0);
    list->verticalScrollBar()->setSingleStep(24);
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    return list;
}

void jumpToEnd(QListView *list)
{
    // The zero timer lets the event loop run first, and the model is looked up only then. With
    // `list` as context, the call is dropped if the list is destroyed before it fires.
    QTimer::singleShot(0, list, [list] {
        if (list->model() && list->model()->rowCount() > 0) {
            list->scrollToBottom();
        }
    });
}

bool isAtEnd(const QListView *list)
{
    const QScrollBar *bar = list->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

} // namespace chat_list
