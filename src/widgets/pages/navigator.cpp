/*
 * Keeps a stack of pages in m_pages beside the stacked widget's own list, with the last entry on
 * show. Pages enter through add() and go through close(), which are the only places that change
 * the stack and announce its depth. An awaited page also has a Route, whose signal carries the
 * result back to the coroutine waiting in push(). Leave guards are kept apart from the pages and
 * are consulted only by leave() and mayLeaveAll(); every other way of closing skips them.
 */
#include "widgets/pages/navigator.h"

#include "core/action_runner.h"
#include "core/await_signal.h"

#include <algorithm>

/// Carries the popped result to whoever awaits the page.
class Navigator::Route : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void finished(const QVariant &result);
};

namespace {
// Becomes null by itself when the navigator is destroyed, which is what hasAppNavigator() relies
// on.
QPointer<Navigator> g_appNavigator;
}

Navigator::Navigator(QWidget *parent)
    : QStackedWidget(parent)
{ }

// Pages still awaited when the window goes end with a null result (their routes go with it).
Navigator::~Navigator() = default;

void Navigator::setRoot(QWidget *page)
{
    popToFirst();
    if (!m_pages.isEmpty()) {
        close(0, {});
    }
    add(page, nullptr);
}

QCoro::Task<QVariant> Navigator::push(QWidget *page)
{
    auto *route = new Route(this);
    // Listening before the page shows; the route is deleted soon after it finishes, and
    // going with the navigator ends the wait too.
    auto finished = awaitSignal(route, &Route::finished);
    add(page, route);
    std::optional<QVariant> result = co_await std::move(finished);
    // An empty optional means the wait ended without the signal; the caller sees the same null
    // result as for a page closed without one.
    co_return result.value_or(QVariant());
}

void Navigator::open(QWidget *page)
{
    add(page, nullptr);
}

void Navigator::pop(const QVariant &result)
{
    if (canPop()) {
        close(int(m_pages.size()) - 1, result);
    }
}

void Navigator::popPage(QWidget *page, const QVariant &result)
{
    // Index 0 is the first page and -1 means no page holds the widget; both are left alone.
    if (const int index = indexHolding(page); index > 0) {
        close(index, result);
    }
}

void Navigator::replace(QWidget *page)
{
    if (!m_pages.isEmpty()) {
        close(int(m_pages.size()) - 1, {});
    }
    add(page, nullptr);
}

void Navigator::popToFirst()
{
    while (canPop()) {
        close(int(m_pages.size()) - 1, {});
    }
}

void Navigator::setLeaveGuard(QWidget *page, LeaveGuard guard)
{
    // Setting a guard also clears the entries of destroyed pages and the page's former guard, so a
    // page has one guard at most. An empty function therefore takes the guard away.
    m_guards.removeIf([page](const auto &entry) { return !entry.first || entry.first == page; });
    m_guards.append({ page, std::move(guard) });
}

bool Navigator::hasLeaveGuards() const
{
    // Skips the first page; the minimum keeps the start within the list when the stack is empty.
    return std::any_of(m_pages.cbegin() + std::min<qsizetype>(1, m_pages.size()), m_pages.cend(),
        [this](const Entry &entry) { return bool(guardOf(entry.page)); });
}

// With pages root, A and B on the stack it asks B, then A, and stops at the first refusal. A page
// destroyed during the wait is passed over, and if the navigator itself goes the answer is no.
// Nothing is closed here: that is left to the caller.
QCoro::Task<bool> Navigator::mayLeaveAll()
{
    // Taken first: pages may come and go while a guard asks.
    QList<QPointer<QWidget>> pages;
    for (qsizetype i = m_pages.size() - 1; i > 0; --i) {
        pages.append(m_pages.at(i).page);
    }
    QPointer<Navigator> self(this);
    for (const QPointer<QWidget> &page : std::as_const(pages)) {
        if (!self) {
            co_return false;
        }
        const LeaveGuard guard = page ? guardOf(page) : LeaveGuard();
        if (!guard) {
            continue;
        }
        const bool letGo = co_await guard();
        if (!letGo) {
            co_return false;
        }
    }
    co_return bool(self);
}

void Navigator::leave(QWidget *page)
{
    const int index = indexHolding(page);
    if (index <= 0) {
        return;
    }
    QPointer<QWidget> target = m_pages.at(index).page;
    LeaveGuard guard = guardOf(target);
    if (!guard) {
        close(index, {});
        return;
    }
    QPointer<Navigator> self(this);
    // The guard may take any time to answer, so the page and the navigator are held weakly.
    // popPage() looks the page up again because its index may have changed meanwhile.
    actions::run(this, [self, target, guard]() -> QCoro::Task<> {
        const bool go = co_await guard();
        if (go && self && target) {
            self->popPage(target);
        }
    });
}

int Navigator::indexHolding(QWidget *widget) const
{
    for (int i = int(m_pages.size()) - 1; i >= 0; --i) {
        QWidget *candidate = m_pages.at(i).page;
        if (candidate && widget && (candidate == widget || candidate->isAncestorOf(widget))) {
            return i;
        }
    }
    return -1;
}

Navigator::LeaveGuard Navigator::guardOf(QWidget *page) const
{
    for (const auto &[guarded, guard] : m_guards) {
        // The guard may have been set for a widget inside the page, so descendants count as well.
        if (guarded && page && (guarded == page || page->isAncestorOf(guarded))) {
            return guard;
        }
    }
    return {};
}

QWidget *Navigator::top() const
{
    return m_pages.isEmpty() ? nullptr : m_pages.constLast().page.data();
}

void Navigator::add(QWidget *page, Route *route)
{
    // Recorded before the stacked widget changes its current page, so a slot on its signals
    // already finds the new page in top().
    m_pages.append({ page, route });
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);
    Q_EMIT depthChanged(depth());
}

// The entry leaves the list first, so code reached from the signals below cannot close the same
// page twice. The result goes out last: whoever awaited the page resumes with the page below
// already showing. An entry without a route, as from open() or replace(), has nobody to tell.
void Navigator::close(int index, const QVariant &result)
{
    const Entry entry = m_pages.takeAt(index);
    if (entry.page) {
        removeWidget(entry.page);
        entry.page->hide();
        entry.page->deleteLater();
    }
    if (top()) {
        setCurrentWidget(top());
    }
    Q_EMIT depthChanged(depth());
    if (entry.route) {
        Q_EMIT entry.route->finished(result);
        entry.route->deleteLater();
    }
}

Navigator &appNavigator()
{
    Q_ASSERT_X(g_appNavigator, "appNavigator()", "the application window does not exist");
    return *g_appNavigator;
}

bool hasAppNavigator()
{
    return !g_appNavigator.isNull();
}

void setAppNavigator(Navigator *navigator)
{
    g_appNavigator = navigator;
}

// Takes over `page` in either case, so the caller must not use it afterwards unless it knows a
// navigator exists.
void openOnAppNavigator(QWidget *page)
{
    if (hasAppNavigator()) {
        appNavigator().open(page);
    } else {
        delete page;
    }
}

#include "navigator.moc"
