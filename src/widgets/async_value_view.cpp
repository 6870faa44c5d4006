/*
 * Shows one page at a time, the spinner, an error or a data body, in a single layout slot.
 * showLoading(), showError() and showData() prepare a page and hand it to setContent(), which
 * swaps it in, disposes of the old one and announces the change. Refreshing runs beside this:
 * refresh() raises m_refreshing through setRefreshing(), which updates Retry, the refresh buttons
 * and the busy bar, and lowers it when the action ends. The error page can therefore arrive while
 * a refresh still counts as running.
 */
#include "widgets/async_value_view.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/busy_line.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/spinner.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using C = ThemeColors;

constexpr int kLoadingSpinner = 28;
constexpr int kButtonSpinner = 18;
constexpr int kBusyBarHeight = 3;

QWidget *makeLoadingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(kLoadingSpinner, page), 0, Qt::AlignCenter);
    return page;
}

QAbstractScrollArea *firstScrollArea(QWidget *body)
{
    if (!body) {
        return nullptr;
    }
    if (auto *area = qobject_cast<QAbstractScrollArea *>(body)) {
        return area;
    }
    return body->findChild<QAbstractScrollArea *>();
}

// Scrolls `bar` to `value` once the new body has grown far enough; the body is laid out later,
// so the range may still be empty now.
void restoreScroll(QScrollBar *bar, int value)
{
    if (value <= bar->minimum()) {
        return;
    }
    // A body laid out already and shorter now (a row removed) ends where it ends.
    bar->setValue(std::min(value, bar->maximum()));
    if (bar->maximum() >= value) {
        return;
    }
    // The slot needs its own connection to end it, and that exists only after connect() returns,
    // hence the shared holder. With a value of 500 and a maximum of 0 now, a growth to 300 scrolls
    // to 300 and keeps waiting; a growth to 800 scrolls to 500 and disconnects.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        bar, &QScrollBar::rangeChanged, bar, [bar, value, connection](int, int maximum) {
            bar->setValue(std::min(value, maximum));
            if (maximum >= value) {
                QObject::disconnect(*connection);
            }
        });
    // A body that never grows that far (fewer rows now) stops waiting soon.
    QTimer::singleShot(1000, bar, [connection] { QObject::disconnect(*connection); });
}

// The refresh action's button: an icon that turns into a small spinner while a refresh runs.
class RefreshButton : public QWidget
{
public:
    RefreshButton(AsyncValueViewBase *view, QWidget *parent)
        : QWidget(parent)
        , m_button(new QToolButton(this))
        , m_spinner(new Spinner(kButtonSpinner, this))
    {
        setObjectName(QStringLiteral("refreshButton"));
        auto *stack = new QStackedLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setStackingMode(QStackedLayout::StackOne);
        m_button->setIcon(Icons::icon(u"refresh", C::body));
        m_button->setIconSize({ 22, 22 });
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setToolTip(tr("Refresh (F5)"));
        m_button->setAccessibleName(tr("Refresh"));
        m_spinner->setColor(C::primary);
        // The stacked layout gives a page its whole area; this box centres the spinner in it
        // instead of letting it be stretched.
        auto *spinnerBox = new QWidget(this);
        auto *spinnerLayout = new QVBoxLayout(spinnerBox);
        spinnerLayout->setContentsMargins(0, 0, 0, 0);
        spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
        stack->addWidget(m_button);
        stack->addWidget(spinnerBox);
        setFixedSize(36, 36);
        connect(m_button, &QToolButton::clicked, view, &AsyncValueViewBase::refresh);
        connect(view, &AsyncValueViewBase::refreshingChanged, this,
            [stack](bool refreshing) { stack->setCurrentIndex(refreshing ? 1 : 0); });
        // A button made while a refresh runs has missed the signal, so it takes the current state
        // here.
        stack->setCurrentIndex(view->isRefreshing() ? 1 : 0);
    }

private:
    QToolButton *m_button;
    Spinner *m_spinner;
};

} // namespace

AsyncValueViewBase::AsyncValueViewBase(Refresh onRefresh, QWidget *parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
    , m_layout(new QVBoxLayout(this))
    , m_busyBar(new BusyLine(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_busyBar->hide();
    // A click into the view gives it the focus, so F5 reaches it.
    setFocusPolicy(Qt::ClickFocus);
    // The parameter is taken by value, so the action moves out of the member and back into it
    // unharmed. The call is made for the shortcut it sets up.
    setRefresh(std::move(m_onRefresh));
}

void AsyncValueViewBase::setRefresh(Refresh onRefresh)
{
    m_onRefresh = std::move(onRefresh);
    // The shortcut is made once, with the first non-empty action, and outlives later changes. It
    // calls into refresh(), which reads m_onRefresh when it runs and does nothing while that is
    // empty.
    if (m_onRefresh && !m_shortcut) {
        m_shortcut = new QShortcut(this);
        m_shortcut->setKeys(refreshKeys());
        m_shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_shortcut, &QShortcut::activated, this, &AsyncValueViewBase::onShortcut);
        connect(
            m_shortcut, &QShortcut::activatedAmbiguously, this, &AsyncValueViewBase::onShortcut);
    }
}

QList<QKeySequence> AsyncValueViewBase::refreshKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Refresh);
    // Some platforms already list F5 as a Refresh key; a second entry would register the same key
    // twice.
    if (!keys.contains(QKeySequence(Qt::Key_F5))) {
        keys.append(QKeySequence(Qt::Key_F5));
    }
    return keys;
}

AsyncValueViewBase::~AsyncValueViewBase()
{
    // A kept body that was never shown has no parent yet: nothing else would delete it.
    for (const QPointer<QWidget> &kept : std::as_const(m_kept)) {
        // The pointer is null if the body was deleted elsewhere. A body that was shown is still a
        // child of this view, even when hidden, and goes with it.
        if (kept && !kept->parent()) {
            delete kept.data();
        }
    }
}

QWidget *AsyncValueViewBase::body() const
{
    return m_shown == Shown::data ? m_content : nullptr;
}

void AsyncValueViewBase::showLoading()
{
    m_errorText.clear();
    setContent(makeLoadingPage(), Shown::loading);
}

void AsyncValueViewBase::showError(const std::exception_ptr &error)
{
    m_errorText = m_look ? m_look->describe(error) : describeError(error);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addStretch(1);

    if (!m_look) {
        auto *icon = new QLabel(page);
        icon->setPixmap(Icons::pixmap(u"cloud_off", C::outline, 40, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        layout->addWidget(icon);
        layout->addSpacing(12);
    }

    auto *text = new QLabel(m_errorText, page);
    text->setObjectName(QStringLiteral("errorText"));
    // Plain text keeps markup characters inside a message from being interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    quib::styleText(text, 14, QFont::Normal, m_look ? m_look->color : C::body);
    layout->addWidget(text);

    // Forgets the button of the outgoing error page, so that setRefreshing() cannot drive it when
    // the new page has no Retry.
    m_retry = nullptr;
    if (m_onRefresh && m_rereadsAfterFailure) {
        layout->addSpacing(m_look ? 12 : 16);
        // The failure of a refresh may be shown before m_refreshing falls, so the new button
        // starts from the current state; setRefreshing(false) then releases it.
        m_retry = new QuibButton(
            m_look ? m_look->retryLabel : tr("Retry"), [this] { refresh(); },
            QuibVariant::secondary, m_look ? QString() : QStringLiteral("refresh"), m_refreshing,
            false, page);
        m_retry->setObjectName(QStringLiteral("retry"));
        layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    setContent(page, Shown::error);
}

void AsyncValueViewBase::showData(QWidget *newBody, bool keepScroll)
{
    if (!newBody) {
        newBody = new QWidget;
    }
    if (newBody == m_content && m_shown == Shown::data) {
        return;
    }
    int vertical = 0;
    int horizontal = 0;
    // Positions are read before setContent(), as body() answers with the old body only until then.
    // Afterwards this pointer serves just as a flag.
    QAbstractScrollArea *before = keepScroll ? firstScrollArea(body()) : nullptr;
    if (before) {
        vertical = before->verticalScrollBar()->value();
        horizontal = before->horizontalScrollBar()->value();
    }
    m_errorText.clear();
    setContent(newBody, Shown::data);
    if (before) {
        if (QAbstractScrollArea *after = firstScrollArea(newBody)) {
            restoreScroll(after->verticalScrollBar(), vertical);
            restoreScroll(after->horizontalScrollBar(), horizontal);
        }
    }
}

// Call this before the body is replaced: setContent() looks at the list at that moment to choose
// between hiding and deleting.
void AsyncValueViewBase::keep(QWidget *body)
{
    if (!m_kept.contains(body)) {
        m_kept.append(body);
    }
}

void AsyncValueViewBase::setContent(QWidget *content, Shown shown)
{
    QWidget *old = m_content;
    // Read before the old content is hidden, because hiding it moves the focus away.
    const bool hadFocus = old && old->isAncestorOf(QApplication::focusWidget());
    // For an error, showError() has just stored the new page's button here, so it must stay.
    if (shown != Shown::error) {
        m_retry = nullptr;
    }
    m_content = content;
    m_shown = shown;
    m_layout->addWidget(content, 1);
    if (old && old != content) {
        old->hide();
        m_layout->removeWidget(old);
        // A kept body stays a hidden child of the view, which goes on owning it, and showData()
        // can put it back into the layout.
        if (!m_kept.contains(old)) {
            // Later: the change may come from a slot of a widget inside the old content.
            old->deleteLater();
        }
    }
    // Needed for a kept body coming back: it was hidden explicitly, and adding it to the layout
    // does not undo that.
    content->show();
    if (hadFocus) {
        setFocus(); // keeps F5 working
    }
    // The bar lies over the content outside the layout, and a newly added sibling would otherwise
    // be stacked above it.
    m_busyBar->raise();
    if (!m_rereadsAfterFailure) {
        for (const QPointer<QWidget> &button : std::as_const(m_refreshButtons)) {
            // A button without a parent would open as a window of its own if made visible.
            if (button && button->parentWidget()) {
                button->setVisible(shown != Shown::error);
            }
        }
    }
    // m_content and m_shown are already updated, so slots that ask for body() or hasRefresh() get
    // the new state.
    Q_EMIT shownChanged(shown);
    // Buttons that went with the old content are gone only once it is deleted.
    QTimer::singleShot(0, this, [this] { updateBusyBar(); });
}

QWidget *AsyncValueViewBase::makeRefreshButton(QWidget *parent)
{
    if (!m_onRefresh) {
        return nullptr;
    }
    auto *button = new RefreshButton(this, parent);
    // The caller owns the button and may delete it at any time, so the list holds guarded pointers
    // that updateBusyBar() prunes.
    m_refreshButtons.append(button);
    return button;
}

void AsyncValueViewBase::refresh()
{
    if (!hasRefresh() || m_refreshing) {
        return;
    }
    // Set before the action starts, so that a second click or key press meanwhile is turned away
    // by the check above.
    setRefreshing(true);
    actions::Options options;
    options.setBusy = [this](bool busy) {
        // The start was recorded above, so only the end is of interest here.
        if (!busy) {
            setRefreshing(false);
        }
    };
    options.onError = [this](const QString &message, const ApiException *) {
        // A failure of the watched value is on screen already; any other one gets a notice.
        if (m_shown != Shown::error) {
            showNotice(this, message);
        }
    };
    actions::run(this, m_onRefresh, std::move(options));
}

void AsyncValueViewBase::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing) {
        return;
    }
    m_refreshing = refreshing;
    if (m_retry) {
        m_retry->setBusy(refreshing);
    }
    Q_EMIT refreshingChanged(refreshing);
    updateBusyBar();
}

void AsyncValueViewBase::updateBusyBar()
{
    // Deleted buttons must go first, as the test below dereferences each entry.
    m_refreshButtons.removeAll(nullptr);
    const bool buttonShown = std::any_of(m_refreshButtons.cbegin(), m_refreshButtons.cend(),
        [](const QPointer<QWidget> &b) { return b->isVisible(); });
    const bool retryShown = m_retry && m_shown == Shown::error;
    // The bar is the fallback. With a refresh button visible in the header it stays hidden; if
    // that button sits on a hidden tab, isVisible() is false and the bar appears. An error page
    // with Retry needs no bar either, since that button shows the progress.
    m_busyBar->setVisible(m_refreshing && !buttonShown && !retryShown);
    m_busyBar->raise();
}

void AsyncValueViewBase::onShortcut()
{
    // With views inside views, the innermost one around the focus refreshes.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto *view = qobject_cast<AsyncValueViewBase *>(w);
        // A view that cannot refresh now, for want of an action or because its failure is final,
        // is passed over for the next one outwards.
        if (view && view->hasRefresh()) {
            if (view == this) {
                refresh();
            }
            return;
        }
    }
}

void AsyncValueViewBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the bar, so its width has to follow the view by hand.
    m_busyBar->setGeometry(0, 0, width(), kBusyBarHeight);
}
