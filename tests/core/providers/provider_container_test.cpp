/*
 * Checks how ProviderContainer creates, shares, reloads and disposes of values, using small
 * providers declared at namespace scope. The asynchronous ones compute through slowNumber(), which
 * counts starts and ends in globals and can be delayed or made to fail, so a test can tell from
 * plain numbers which computation it is looking at. init() resets those globals, and each test
 * makes its own container. Most asynchronous tests hold a subscription while they look at a value,
 * because a value without Lifetime::KeepAlive is dropped after its last watcher has gone.
 */
#include "core/providers/provider_container.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

struct Counter
{
    int value = 0;
};

struct Session
{
    int userId = 0;
    QString status;
};

class SessionController : public StateNotifier<Session>
{
public:
    SessionController()
        : StateNotifier<Session>({ 1, QStringLiteral("signed-in") })
    { }
    // The state is replaced as a whole, so the part that does not change is copied from the
    // current one.
    void setStatus(const QString &status) { setState({ state().userId, status }); }
    void setUser(int id) { setState({ id, state().status }); }
};

/// A small record used as a family key.
struct Filter
{
    QString search;
    int page = 1;
    friend bool operator==(const Filter &, const Filter &) = default;
    // Equal keys must have equal hashes, so this may mix in only fields that the defaulted ==
    // compares. Both members take part in both functions; a hash over anything else would split
    // equal filters into separate entries.
    friend size_t qHash(const Filter &f, size_t seed = 0)
    {
        return qHashMulti(seed, f.search, f.page);
    }
};

// Counts starts, including computations that fail later or whose result is dropped.
int g_computations = 0;
int g_finished = 0; // computations past their delay
std::chrono::milliseconds g_delay = 0ms;
bool g_fail = false;

// Both settings are read when the computation starts. A test can therefore change g_delay or
// g_fail afterwards and affect only the next one, which aStaleResultIsDropped() uses to make an
// older computation slower than a newer one.
QCoro::Task<int> slowNumber(int value)
{
    ++g_computations;
    const bool fail = g_fail;
    if (g_delay > 0ms) {
        co_await QCoro::sleepFor(g_delay);
    }
    // Stands before the throw, so failed computations count as finished too.
    ++g_finished;
    if (fail) {
        throw std::runtime_error("load failed");
    }
    co_return value;
}

const ServiceProvider<Counter> counterProvider(
    [](ProviderContainer &) { return std::make_unique<Counter>(); });
const StateProvider<int> filterProvider(10);
const NotifierProvider<SessionController> sessionProvider(
    [](ProviderContainer &) { return std::make_unique<SessionController>(); });
// The argument is evaluated before slowNumber() raises the counter, so the value is the number of
// the computation: 1 for the first after init(), 2 for the next. Tests read from it whether a
// value was kept or computed anew.
const FutureProvider<int> numberProvider([](Ref) { return slowNumber(g_computations + 1); });
const FutureProvider<int> ratesProvider([](Ref) { return slowNumber(7); }, Lifetime::KeepAlive);
// The watch ties the result to the filter: the default 10 gives 20, and setting 4 gives 8.
const FutureProvider<int> dependentProvider([](Ref ref) -> QCoro::Task<int> {
    const int base = ref.watch(filterProvider);
    co_return co_await slowNumber(base * 2);
});
const FutureProvider<int> chainedProvider(
    [](Ref ref) -> QCoro::Task<int> { co_return 1 + co_await ref.watch<int>(numberProvider); });
// The family lambdas take their key by value. A coroutine keeps such a parameter in its own frame,
// so it is still valid after the co_await, where a reference could dangle.
const FutureFamily<QString, int> byIdProvider([](Ref, int id) -> QCoro::Task<QString> {
    co_await slowNumber(id);
    co_return QStringLiteral("item %1").arg(id);
});
const FutureFamily<QString, QString> bySlugProvider([](Ref, QString slug) -> QCoro::Task<QString> {
    co_await slowNumber(0);
    co_return slug.toUpper();
});
const FutureFamily<QString, Filter> byFilterProvider([](Ref, Filter f) -> QCoro::Task<QString> {
    co_await slowNumber(f.page);
    co_return QStringLiteral("%1#%2").arg(f.search).arg(f.page);
});

// Disposal does not happen at the moment the last subscription goes, but in a later turn of the
// event loop. Several rounds also give events posted during the first one a chance to run.
void spinEventLoop()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// isLoading() is also true during a reload that still shows old data; otherwise the waits after
// invalidate() would end at once on the previous value.
template <typename T> void waitSettled(ProviderContainer &c, const AsyncProvider<T> &p)
{
    QTRY_VERIFY_WITH_TIMEOUT(!c.read(p).isLoading(), 5000);
}

} // namespace

class ProviderContainerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function. Without it the values of numberProvider would
    // depend on which tests ran earlier.
    void init()
    {
        g_computations = 0;
        g_finished = 0;
        g_delay = 0ms;
        g_fail = false;
    }

    void keepAliveServicesAndOverrides()
    {
        ProviderContainer c;
        Counter &first = c.read(counterProvider);
        first.value = 5;
        QCOMPARE(&c.read(counterProvider), &first);

        ProviderContainer overridden;
        overridden.overrideWith(counterProvider, [](ProviderContainer &) {
            auto counter = std::make_unique<Counter>();
            counter->value = 42;
            return counter;
        });
        QCOMPARE(overridden.read(counterProvider).value, 42);
        QCOMPARE(&ProviderContainer::current(), &overridden); // the newest container is current
    }

    void stateCellsNotifyOnRealChangesOnly()
    {
        ProviderContainer c;
        c.overrideWith(filterProvider, 3);
        QCOMPARE(c.read(filterProvider), 3);
        int calls = 0;
        // Listeners run inside set() and update(), so the counter can be checked right after the
        // call without spinning the event loop.
        auto sub = c.listen(filterProvider, [&] { ++calls; });
        c.set(filterProvider, 3);
        QCOMPARE(calls, 0);
        c.update(filterProvider, [](int v) { return v + 1; });
        QCOMPARE(c.read(filterProvider), 4);
        QCOMPARE(calls, 1);
        sub.reset();
        c.set(filterProvider, 9);
        QCOMPARE(calls, 1);
    }

    void notifierSelectFiresOnlyForTheSelectedPart()
    {
        ProviderContainer c;
        QStringList seen;
        int any = 0;
        auto all = c.listen(sessionProvider, [&] { ++any; });
        auto status = c.select(
            sessionProvider, [](const Session &s) { return s.status; },
            [&](const QString &s) { seen << s; });
        c.read(sessionProvider).setUser(2);
        c.read(sessionProvider).setStatus(QStringLiteral("signed-out"));
        c.read(sessionProvider).setStatus(QStringLiteral("signed-out"));
        QCOMPARE(seen, QStringList { QStringLiteral("signed-out") });
        // The listener on the whole state fires for all three changes, also for the second
        // "signed-out" that alters nothing. The select() above compares the chosen part and
        // reports it once; setUser(2) leaves the status alone and is not reported there.
        QCOMPARE(any, 3);
    }

    void asyncValueLoadsThenSharesOneComputation()
    {
        ProviderContainer c;
        g_delay = 20ms;
        int changes = 0;
        auto a = c.listen(numberProvider, [&] { ++changes; });
        auto b = c.listen(numberProvider, [] {});
        QVERIFY(c.read(numberProvider).isLoading());
        QVERIFY(!c.read(numberProvider).isReloading());
        // Joins the computation that the first listen() started instead of starting another, hence
        // one computation and the value 1. The single change counted below is the step from
        // loading to data.
        QCOMPARE(runTask(c.future(numberProvider)), 1);
        QCOMPARE(g_computations, 1);
        QCOMPARE(c.read(numberProvider).value(), 1);
        QCOMPARE(changes, 1);
    }

    void asyncValueIsDisposedWithItsLastWatcherAndRecomputed()
    {
        ProviderContainer c;
        {
            auto sub = c.listen(numberProvider, [] {});
            waitSettled<int>(c, numberProvider);
            QCOMPARE(c.read(numberProvider).value(), 1);
        }
        spinEventLoop();
        QVERIFY(!c.contains(numberProvider.key()));
        auto sub = c.listen(numberProvider, [] {});
        waitSettled<int>(c, numberProvider);
        QCOMPARE(c.read(numberProvider).value(), 2); // from scratch
    }

    void rewatchingInTheSameTurnKeepsTheValue()
    {
        ProviderContainer c;
        auto sub = c.listen(numberProvider, [] {});
        waitSettled<int>(c, numberProvider);
        // The new subscription exists before the assignment lets go of the old one, so the value
        // is not left without a watcher.
        sub = c.listen(numberProvider, [] {}); // a view rebuilding its watch
        spinEventLoop();
        QCOMPARE(c.read(numberProvider).value(), 1);
        QCOMPARE(g_computations, 1);
    }

    void keepAliveAsyncValuesStay()
    {
        ProviderContainer c;
        {
            auto sub = c.listen(ratesProvider, [] {});
            waitSettled<int>(c, ratesProvider);
        }
        spinEventLoop();
        QVERIFY(c.contains(ratesProvider.key()));
        QCOMPARE(g_computations, 1);
    }

    void invalidateKeepsPreviousDataOrErrorWhileReloading()
    {
        ProviderContainer c;
        auto sub = c.listen(numberProvider, [] {});
        waitSettled<int>(c, numberProvider);

        g_delay = 30ms;
        c.invalidate(numberProvider);
        QVERIFY(c.read(numberProvider).isReloading());
        QCOMPARE(c.read(numberProvider).value(), 1);
        waitSettled<int>(c, numberProvider);
        QCOMPARE(c.read(numberProvider).value(), 2);

        g_fail = true;
        c.invalidate(numberProvider);
        waitSettled<int>(c, numberProvider);
        QVERIFY(c.read(numberProvider).hasError());
        // A failed reload replaces the earlier data: the 2 from the second computation is gone and
        // only the error remains.
        QVERIFY(!c.read(numberProvider).hasValue());

        g_fail = false;
        c.invalidate(numberProvider);
        QVERIFY(c.read(numberProvider).isReloading());
        QVERIFY(c.read(numberProvider).hasError()); // the error stays on screen meanwhile
        // The computations so far are 1, 2, the failed third and the fourth, started by the
        // invalidate() above and still in its 30 ms delay. The refresh starts the fifth, and its
        // task yields that result, not the fourth's.
        QCOMPARE(runTask(c.refresh(numberProvider)), 5);
    }

    void aWatchedProviderChangingShowsPlainLoading()
    {
        ProviderContainer c;
        auto sub = c.listen(dependentProvider, [] {});
        waitSettled<int>(c, dependentProvider);
        QCOMPARE(c.read(dependentProvider).value(), 20);
        g_delay = 20ms;
        // Unlike invalidate(), a changed dependency makes the old result wrong rather than merely
        // old, so the 20 is not shown while 8 is being computed.
        c.set(filterProvider, 4);
        QVERIFY(c.read(dependentProvider).isLoading());
        QVERIFY(!c.read(dependentProvider).hasValue());
        waitSettled<int>(c, dependentProvider);
        QCOMPARE(c.read(dependentProvider).value(), 8);
    }

    void watchingAnAsyncProviderRecomputesWhenItSettlesAgain()
    {
        ProviderContainer c;
        auto sub = c.listen(chainedProvider, [] {});
        QCOMPARE(runTask(c.future(chainedProvider)), 2);
        // The first round gives 1 + 1 = 2. The refresh brings numberProvider to 2, and its
        // settling makes the chained provider compute again: 1 + 2 = 3.
        QCOMPARE(runTask(c.refresh(numberProvider)), 2);
        waitSettled<int>(c, chainedProvider);
        QCOMPARE(c.read(chainedProvider).value(), 3);
    }

    void aStaleResultIsDropped()
    {
        ProviderContainer c;
        // The first computation starts with this delay and would yield 1. The second runs without
        // delay and yields 2, so the older result arrives last and must not overwrite the newer
        // one.
        g_delay = 200ms;
        auto sub = c.listen(numberProvider, [] {});
        g_delay = 0ms;
        c.invalidate(numberProvider); // the second computation finishes first
        waitSettled<int>(c, numberProvider);
        QCOMPARE(c.read(numberProvider).value(), 2);
        QTRY_COMPARE(g_finished, 2); // the first, slower computation has come back too
        QCOMPARE(c.read(numberProvider).value(), 2);
    }

    void familiesAreKeyedByValue()
    {
        ProviderContainer c;
        auto one = c.listen(byIdProvider(1), [] {});
        auto oneAgain = c.listen(byIdProvider(1), [] {});
        auto two = c.listen(byIdProvider(2), [] {});
        auto slug = c.listen(bySlugProvider(QStringLiteral("intro")), [] {});
        auto filter = c.listen(byFilterProvider(Filter { QStringLiteral("ai"), 2 }), [] {});
        QCOMPARE(runTask(c.future(byIdProvider(1))), QStringLiteral("item 1"));
        QCOMPARE(runTask(c.future(byIdProvider(2))), QStringLiteral("item 2"));
        QCOMPARE(
            runTask(c.future(bySlugProvider(QStringLiteral("intro")))), QStringLiteral("INTRO"));
        QCOMPARE(runTask(c.future(byFilterProvider(Filter { QStringLiteral("ai"), 2 }))),
            QStringLiteral("ai#2"));
        // Five subscriptions but four computations: both watches of id 1 share one entry. The
        // lookups above build fresh keys, so they find their entries by value and not by identity.
        QCOMPARE(g_computations, 4);

        g_delay = 20ms;
        // Passing the family without an argument reloads its members 1 and 2 together; the slug
        // family is left alone.
        c.invalidate(byIdProvider);
        QVERIFY(c.read(byIdProvider(1)).isReloading());
        QVERIFY(c.read(byIdProvider(2)).isReloading());
        QVERIFY(!c.read(bySlugProvider(QStringLiteral("intro"))).isLoading());
        // The reloads end within the test, so none is cut off half way when the process exits.
        QCOMPARE(runTask(c.future(byIdProvider(1))), QStringLiteral("item 1"));
        QCOMPARE(runTask(c.future(byIdProvider(2))), QStringLiteral("item 2"));
    }

    void asyncOverrides()
    {
        ProviderContainer c;
        c.overrideWith(numberProvider, [](Ref) -> QCoro::Task<int> { co_return 99; });
        // A family override still receives the key, so 3 turns into "-3".
        c.overrideWith(byIdProvider,
            [](Ref, int id) -> QCoro::Task<QString> { co_return QString::number(-id); });
        QCOMPARE(runTask(c.future(numberProvider)), 99);
        QCOMPARE(runTask(c.future(byIdProvider(3))), QStringLiteral("-3"));
    }

    void aFailureIsReadableAndRethrownByFuture()
    {
        ProviderContainer c;
        g_fail = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(c.future(numberProvider)));
        QVERIFY(c.read(numberProvider).hasError());
    }

    void aListenerMayDropAnotherDuringNotification()
    {
        ProviderContainer c;
        ProviderSubscription second;
        int secondCalls = 0;
        // Registered first and therefore called first; it drops `second` while the same
        // notification is being delivered. The container must check that a listener is still
        // subscribed before calling it, or secondCalls would become 1. `second` is declared above
        // because this lambda refers to it while it is still empty.
        auto first = c.listen(filterProvider, [&] { second.reset(); });
        second = c.listen(filterProvider, [&] { ++secondCalls; });
        c.set(filterProvider, 1);
        QCOMPARE(secondCalls, 0);
    }
};

ZELQA_TEST(ProviderContainerTest);
#include "provider_container_test.moc"
