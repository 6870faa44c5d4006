#include "widgets/lists/card_list_view.h"

#include "core/action_runner.h"
#include "widgets/lists/card_list_accessible.h"
#include "widgets/pages/page_scaffold.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace {

// Through the action runner, so a failing open action ends in a notice, never in a slot.
QCoro::Task<> cardListOpenRow(
    std::function<void(const QModelIndex &)> onOpen, QPersistentModelIndex row)
{
    if (row.isValid()) {
        onOpen(row);
    }
    co_return;
}

} // namespace

CardListView::CardListView(QWidget *parent)
    : QListView(parent)
{
    card_list_accessible::install();
    setFrameShape(QFrame::NoFrame);
    // The cards sit on the page's grey, not on the item views' white base of the theme.
    setStyleSheet(QStringLiteral("CardListView { background: transparent; }"));
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Texts wrap to the width, so rows are measured again when it changes.
    setResizeMode(QListView::Adjust);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!std::exchange(m_clickTaken, false)) {
            openRow(index);
        }
    });
}

void CardListView::setOnOpen(std::function<void(const QModelIndex &)> onOpen)
{
    m_onOpen = std::move(onOpen);
    const bool tappable = bool(m_onOpen);
    setMouseTracking(tappable);
    viewport()->setAttribute(Qt::WA_Hover, tappable);
    if (tappable) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void CardListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && currentIndex().isValid() && opensRow(currentIndex())) {
        openRow(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void CardListView::mousePressEvent(QMouseEvent *event)
{
    // A taken release that never became a click (released on another row) is forgotten.
    m_clickTaken = false;
    QListView::mousePressEvent(event);
}

bool CardListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool taken = QListView::edit(index, trigger, event);
    // The view reports the click after the delegate has had it, taken or not.
    m_clickTaken = taken && event && event->type() == QEvent::MouseButtonRelease;
    return taken;
}

void CardListView::openRow(const QModelIndex &index)
{
    if (!index.isValid() || !opensRow(index)) {
        return;
    }
    actions::run(this, [onOpen = m_onOpen, row = QPersistentModelIndex(index)] {
        return cardListOpenRow(onOpen, row);
    });
}

void CardListView::setEndSpace(int space)
{
    if (space == m_endSpace) {
        return;
    }
    m_endSpace = space;
    // Outside the scrolled rows: a wider range would show and hide the scroll bar in turn.
    setViewportMargins(0, 0, 0, space);
}

void CardListView::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    setEndSpace(PageScaffold::endSpaceFor(this));
}
