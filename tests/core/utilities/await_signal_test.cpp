/*
 * Checks that awaiting a signal ends exactly once, with the first emitted value or with nothing
 * when the sender dies, is null or the limit passes. Each row starts awaitFired, which suspends
 * inside awaitSignal, then acts on the beacon and only afterwards runs the task to its end. The
 * global flag set by fire() reveals whether the awaiting code resumed inside the emission itself.
 */
#include "core/await_signal.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

class Beacon : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void fired(int value);
    void pinged();
};

/// Whether the awaiting code ever ran while the beacon was emitting.
bool g_insideEmit = false;

// Directly connected receivers run within Q_EMIT, so code resumed from there would see the flag
// set.
void fire(Beacon *beacon, int value)
{
    g_insideEmit = true;
    Q_EMIT beacon->fired(value);
    g_insideEmit = false;
}

struct Outcome
{
    std::optional<int> value;
    int resumed = 0;
    bool resumedInsideEmit = false;
};

// The task writes through the outcome pointer when it resumes, so the outcome must outlive it.
QCoro::Task<> awaitFired(
    Beacon *beacon, std::optional<std::chrono::milliseconds> limit, Outcome *outcome)
{
    outcome->value = co_await awaitSignal(beacon, &Beacon::fired, limit);
    ++outcome->resumed;
    outcome->resumedInsideEmit = g_insideEmit;
}

enum class Then { emit, emitTwice, emitThenDelete, deleteSender, letLimitPass, nullSender };

} // namespace

Q_DECLARE_METATYPE(Then)
Q_DECLARE_METATYPE(std::optional<int>)

class AwaitSignalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsOnceWithTheFirstEmissionOrNothing_data()
    {
        QTest::addColumn<Then>("then");
        QTest::addColumn<std::optional<int>>("expected");

        QTest::newRow("emitted") << Then::emit << std::optional<int>(7);
        QTest::newRow("emitted twice before the loop runs")
            << Then::emitTwice << std::optional<int>(7);
        // A route that finishes and is deleted before the awaiting code runs.
        QTest::newRow("emitted, then the sender deleted")
            << Then::emitThenDelete << std::optional<int>(7);
        QTest::newRow("sender deleted unemitted") << Then::deleteSender << std::optional<int>();
        QTest::newRow("limit passed") << Then::letLimitPass << std::optional<int>();
        QTest::newRow("null sender") << Then::nullSender << std::optional<int>();
    }

    void endsOnceWithTheFirstEmissionOrNothing()
    {
        QFETCH(Then, then);
        QFETCH(std::optional<int>, expected);

        auto *beacon = new Beacon;
        // Only the limit row gets one, of 0 ms. The others have to end through the signal, the
        // deletion or the null sender.
        const std::optional<std::chrono::milliseconds> limit
            = then == Then::letLimitPass ? std::optional(0ms) : std::nullopt;
        Outcome outcome;
        // Runs up to the wait at once, so the wait is in place before the switch emits.
        auto waiting = awaitFired(then == Then::nullSender ? nullptr : beacon, limit, &outcome);
        switch (then) {
        case Then::emit:
            fire(beacon, 7);
            break;
        case Then::emitTwice:
            fire(beacon, 7);
            fire(beacon, 8);
            break;
        case Then::emitThenDelete:
            fire(beacon, 7);
            // Leaves beacon null, so the later emission is skipped and the final delete does
            // nothing.
            delete std::exchange(beacon, nullptr);
            break;
        case Then::deleteSender:
            delete std::exchange(beacon, nullptr);
            break;
        case Then::letLimitPass:
        case Then::nullSender:
            break;
        }
        runTask(std::move(waiting));
        // Later emissions reach nothing: the wait is over.
        if (beacon) {
            fire(beacon, 9);
            // Gives a wrongly queued resumption the chance to run before the checks.
            QCoreApplication::processEvents();
        }
        delete beacon;

        QCOMPARE(outcome.value, expected);
        QCOMPARE(outcome.resumed, 1);
        QVERIFY(!outcome.resumedInsideEmit);
    }

    // The result is used as a yes or no: the emission comes before the task is run and must still
    // count, while a 0 ms wait without an emission gives no.
    void aSignalWithoutArgumentsTellsWhetherItCame()
    {
        Beacon beacon;
        auto came = awaitSignal(&beacon, &Beacon::pinged);
        Q_EMIT beacon.pinged();
        QVERIFY(runTask(std::move(came)));
        QVERIFY(!runTask(awaitSignal(&beacon, &Beacon::pinged, 0ms)));
    }
};

ZELQA_TEST(AwaitSignalTest);
#include "await_signal_test.moc"
