#include "widgets/lists/card_list_view.h"

#include "core/action_runner.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/card_list_accessible.h"
#include "widgets/pages/page_scaffold.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
    const QModelIndex current = currentIndex();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Arrows and Enter may come from the keypad.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (current.isValid() && plain) {
        const QList<card_buttons::Placed> buttons = buttonsOf(current);
        // The rows may have changed under a button that had the keyboard.
        if (m_button >= buttons.size()) {
            focusButton(-1);
        }
        if (key == Qt::Key_Right && m_button + 1 < buttons.size()) {
            focusButton(m_button + 1);
            return;
        }
        if (key == Qt::Key_Left && m_button >= 0) {
            focusButton(m_button - 1);
            return;
        }
        if (press && m_button >= 0) {
            pressButton(current, buttons.at(m_button).name);
            return;
        }
    }
    if (press && current.isValid() && opensRow(current)) {
        openRow(current);
        return;
    }
    QListView::keyPressEvent(event);
}

QList<card_buttons::Placed> CardListView::buttonsOf(const QModelIndex &index) const
{
    const auto *delegate = qobject_cast<const CardDelegate *>(itemDelegateForIndex(index));
    if (!index.isValid() || !delegate) {
        return {};
    }
    return delegate->pressableButtons(index, visualRect(index));
}

void CardListView::pressButton(const QModelIndex &index, const QString &name)
{
    auto *delegate = qobject_cast<CardDelegate *>(itemDelegateForIndex(index));
    if (index.isValid() && delegate) {
        delegate->pressButton(index, name);
    }
}

void CardListView::focusButton(int position)
{
    m_button = position;
    viewport()->update();
    if (hasFocus() && QAccessible::isActive()) {
        // Screen readers follow the keyboard into the card: the row, or its button.
        const QModelIndex current = currentIndex();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this);
        QAccessibleInterface *row
            = list && current.isValid() ? list->child(current.row()) : nullptr;
        QAccessibleInterface *focused = row && position >= 0 ? row->child(position) : row;
        if (focused) {
            QAccessibleEvent focus(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void CardListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    m_button = -1;
    QListView::currentChanged(current, previous);
}

void CardListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (m_button < 0 || !hasFocus()) {
        return;
    }
    const QList<card_buttons::Placed> buttons = buttonsOf(currentIndex());
    if (m_button >= buttons.size()) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ThemeColors::focus, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(buttons.at(m_button).rect).adjusted(-2, -2, 2, 2), 6, 6);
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
