/*
 * Keeps a stack of pages in step with the stacked widget and shows the top one. Every page enters
 * through add() and leaves through close(). A page opened with push() also has a route, whose
 * signal hands the result to the waiting coroutine; other pages have none, so their result is
 * dropped.
 */
#include "app/navigator.h"

#include "core/await_signal.h"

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
// Clears itself when the navigator is destroyed, which is what lets hasAppNavigator() turn false.
QPointer<Navigator> g_appNavigator;
}

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent) { }

// Pages still awaited when the window goes end with a null result (their routes go with it).
Navigator::~Navigator() = default;

void Navigator::setRoot(QWidget *page)
{
    popToFirst();
    if (!m_pages.isEmpty()) {
        // The page left at the bottom is closed by index, as popToFirst() leaves it in place.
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
    // Empty when the route went without finishing; the caller then gets a null QVariant.
    std::optional<QVariant> result = co_await std::move(finished);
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
    // Searches from the top down and stops before index 0, so the first page cannot be closed this
    // way. With three pages it tries 2, then 1. A widget inside a page finds that page too.
    for (int i = int(m_pages.size()) - 1; i > 0; --i) {
        QWidget *candidate = m_pages.at(i).page;
        if (candidate && (candidate == page || candidate->isAncestorOf(page))) {
            close(i, result);
            return;
        }
    }
}

void Navigator::replace(QWidget *page)
{
    if (!m_pages.isEmpty()) {
        // Anyone awaiting the replaced page gets a null result.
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

QWidget *Navigator::top() const
{
    return m_pages.isEmpty() ? nullptr : m_pages.constLast().page.data();
}

void Navigator::add(QWidget *page, Route *route)
{
    m_pages.append({page, route});
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);
    Q_EMIT depthChanged(depth());
}

void Navigator::close(int index, const QVariant &result)
{
    // Taken out first, so top() and depth() below already describe the remaining stack.
    const Entry entry = m_pages.takeAt(index);
    // The page may have been deleted elsewhere; its entry and route must still be settled.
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
        // Emitted last because the awaiting code may resume inside this call and open another
        // page, which needs the stack settled.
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

void openOnAppNavigator(QWidget *page)
{
    if (hasAppNavigator()) {
        appNavigator().open(page);
    } else {
        // With no navigator to take the page over, it would leak.
        delete page;
    }
}

#include "navigator.moc"
