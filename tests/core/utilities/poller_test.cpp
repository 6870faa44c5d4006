/*
 * Checks how a poller starts, skips, pauses and forgets runs of asynchronous work. The work counts
 * its start and then suspends at a gate, so a test decides when a run ends by emitting the gate's
 * signal. With an interval of one hour the timer does not come due during a test, and the runs
 * counted come from runNow() or from an announced change of the application's state.
 */
#include "core/await_signal.h"
#include "core/poller.h"
#include "support/test_registry.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

/// Holds every run until it is opened.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void opened();
};

/// Work that counts its runs and waits at the gate; it fails when told to.
struct Counter
{
    Gate gate;
    int started = 0;
    int finished = 0;
    bool fail = false;

    // The returned function holds a bare pointer to this counter, so the counter must outlive the
    // poller. The tests declare it first for that reason.
    Poller::Work work()
    {
        return [this] { return run(this); };
    }

    // The pointer is a parameter, so the coroutine frame keeps its own copy. A coroutine lambda
    // would read its captures from a closure that may be gone when the gate opens.
    static QCoro::Task<> run(Counter *self)
    {
        ++self->started;
        co_await awaitSignal(&self->gate, &Gate::opened);
        ++self->finished;
        if (self->fail) {
            throw std::runtime_error("poll refused");
        }
    }
};

// Only emits the signal; the state the application itself reports does not change.
void becomeActive(bool active)
{
    Q_EMIT qGuiApp->applicationStateChanged(
        active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

} // namespace

class PollerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverTwoRunsAtOnceAndAFailureIsDropped()
    {
        Counter counter;
        counter.fail = true;
        Poller poller(1h, counter.work());
        QSignalSpy ran(&poller, &Poller::ran);
        poller.runNow();
        poller.runNow(); // skipped, not queued
        QVERIFY(poller.isRunning());
        QCOMPARE(counter.started, 1);

        Q_EMIT counter.gate.opened();
        // wait() counts only signals that arrive after it is called, so the run must report
        // through the event loop and not inside the emit above.
        QVERIFY(ran.wait());
        QVERIFY(!poller.isRunning());
        // The count goes up before the throw, so a failed run is counted as finished too.
        QCOMPARE(counter.finished, 1);

        counter.fail = false;
        poller.runNow();
        QCOMPARE(counter.started, 2);
        Q_EMIT counter.gate.opened();
        QVERIFY(ran.wait());
        QCOMPARE(ran.size(), 2);
    }

    void startArmsWithoutRunningAndStopDisarms()
    {
        Counter counter;
        Poller poller(1h, counter.work());
        poller.start();
        QVERIFY(poller.isTimerActive());
        QCOMPARE(counter.started, 0); // the first run comes one interval later
        poller.stop();
        QVERIFY(!poller.isTimerActive());
        becomeActive(true);
        QCOMPARE(counter.started, 0); // a stopped poller no longer follows the application
    }

    void comingBackRunsAtOnce_data()
    {
        QTest::addColumn<bool>("pausedInBackground");
        QTest::newRow("keeps polling in the background") << false;
        QTest::newRow("rests in the background") << true;
    }

    void comingBackRunsAtOnce()
    {
        QFETCH(bool, pausedInBackground);
        Counter counter;
        Poller poller(1h, counter.work());
        poller.setPausedInBackground(pausedInBackground);
        becomeActive(true);
        poller.start();

        becomeActive(false);
        QCOMPARE(poller.isTimerActive(), !pausedInBackground);
        QCOMPARE(counter.started, 0);
        becomeActive(true);
        QCOMPARE(counter.started, 1);
        QVERIFY(poller.isTimerActive());
        Q_EMIT counter.gate.opened();
        QTRY_VERIFY(!poller.isRunning());
    }

    void stopForgetsTheRunUnderWay()
    {
        Counter counter;
        Poller poller(1h, counter.work());
        QSignalSpy ran(&poller, &Poller::ran);
        poller.start();
        poller.runNow();
        poller.stop();
        QVERIFY(!poller.isRunning());

        poller.start();
        poller.runNow(); // not blocked by the forgotten run
        QCOMPARE(counter.started, 2);
        Q_EMIT counter.gate.opened(); // both runs end
        QTRY_COMPARE(counter.finished, 2);
        QCOMPARE(ran.size(), 1); // only the current run reports
        QVERIFY(!poller.isRunning());
    }
};

ZELQA_TEST(PollerTest);
#include "poller_test.moc"
