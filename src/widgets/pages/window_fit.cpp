#include "widgets/pages/window_fit.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

namespace window_fit {

namespace {

// A body shrinks no lower than this before it scrolls.
constexpr int kLeastBodyHeight = 72;

// A layout's hints leave out a least width set on the widget itself (a prompt's 400 pixels);
// a body narrower than that would cut its content off at the right.
int leastWidth(const QWidget *content)
{
    return qMax(content->minimumWidth(), content->minimumSizeHint().width());
}

} // namespace

QRect firstWindowGeometry(const QRect &available, QSize wanted, QSize minimum)
{
    const QRect room = available.adjusted(0, kTitleBar, 0, 0);
    const QSize size = wanted.boundedTo(room.size()).expandedTo(minimum);
    QRect area(QPoint(0, 0), size);
    area.moveCenter(room.center());
    // A screen smaller than the least window: keep the top left corner (and the title bar) on it.
    area.moveLeft(qMax(area.left(), room.left()));
    area.moveTop(qMax(area.top(), room.top()));
    return area;
}

void placeFirstWindow(QWidget *window, QSize wanted)
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        window->resize(wanted);
        return;
    }
    window->setGeometry(
        firstWindowGeometry(screen->availableGeometry(), wanted, window->minimumSize()));
}

QSize roomOver(const QWidget *window)
{
    const QSize size = window->size() - QSize(2 * kDialogMargin, 2 * kDialogMargin);
    return size.expandedTo(QSize(0, 0));
}

void fitDialog(QDialog *dialog)
{
    QWidget *parent = dialog ? dialog->parentWidget() : nullptr;
    QWidget *window = parent ? parent->window() : nullptr;
    if (!window) {
        return;
    }
    const QSize room = roomOver(window);
    dialog->setMaximumSize(room.expandedTo(dialog->minimumSizeHint()));
    // A size its maker chose stands, as far as the room allows.
    const QSize wanted
        = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
    const QSize size = wanted.boundedTo(room).expandedTo(dialog->minimumSizeHint());
    dialog->resize(size);
    QRect area(QPoint(0, 0), size);
    area.moveCenter(window->geometry().center());
    dialog->move(area.topLeft());
}

ScrollingBody::ScrollingBody(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("scrollingBody"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Tab goes to the fields and buttons inside, which scroll into view when they get focus.
    setFocusPolicy(Qt::NoFocus);
    setWidget(content);
    // Transparent: the dialog's or sheet's own ground shows through.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

int ScrollingBody::contentHeight(int width) const
{
    const QWidget *content = widget();
    if (!content) {
        return 0;
    }
    return content->hasHeightForWidth() ? content->heightForWidth(width)
                                        : content->sizeHint().height();
}

QSize ScrollingBody::sizeHint() const
{
    // The whole content, not QScrollArea's few dozen lines: the window decides what is left.
    const QWidget *content = widget();
    if (!content) {
        return QScrollArea::sizeHint();
    }
    const int width = qMax(content->sizeHint().width(), leastWidth(content));
    return { width + verticalScrollBar()->sizeHint().width(), contentHeight(width) };
}

QSize ScrollingBody::minimumSizeHint() const
{
    const QWidget *content = widget();
    if (!content) {
        return QScrollArea::minimumSizeHint();
    }
    // With room for the scroll bar, which shows when the window is too low.
    const int least = leastWidth(content) + verticalScrollBar()->sizeHint().width();
    // At the width it has once laid out: wrapped text is lower there than at its narrowest.
    const int width = testAttribute(Qt::WA_Resized)
        ? viewport()->width()
        : qMax(content->sizeHint().width(), leastWidth(content));
    return { least, qMin(kLeastBodyHeight, contentHeight(width)) };
}

} // namespace window_fit
