/*
 * Drives a NotificationCenter taken from a test container against a scripted HTTP server and
 * checks which replies become pop-ups. `Centre` replaces the provider with one that has a chosen
 * interval and sink, `serve` sets the reply to GET /notifications, and `goForeground` or POLL_NOW
 * asks for a poll. Pop-ups land in the recorder's list, or on the session bus, where a fake
 * service keeps the calls. The usual order is serve, start, wait for isPrimed(), serve a longer
 * list, then poll: only what is new against the last good reply may pop up.
 */
#include "app/layer_wiring.h"
#include "core/notifications/dbus_desktop_notifier.h"
#include "core/notifications/desktop_notifier.h"
#include "core/notifications/notification_center.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QCoro/QCoroTimer>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

struct Popup
{
    quint32 id;
    QString title;
    QString body;
};

/// Records pop-ups instead of showing them; can be told to fail or to set up slowly.
class RecordingNotifier : public DesktopNotifier
{
public:
    // An empty optional means ready; a string is the reason for the failure, which ends up in the
    // log line "local notifications init failed: no service". A failure here does not keep the
    // centre from polling.
    QCoro::Task<std::optional<QString>> initialise() override
    {
        // The timer must be running before it is awaited, since awaiting an inactive one does not
        // suspend. With a zero delay the whole block is skipped and the task finishes without the
        // event loop.
        if (initDelay > 0ms) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(initDelay);
            co_await timer;
        }
        if (failInit) {
            co_return QStringLiteral("no service");
        }
        co_return std::nullopt;
    }

    QCoro::Task<> show(quint32 id, QString title, QString body) override
    {
        // Thrown inside a coroutine, this is stored in the task and comes out where the task is
        // awaited, not at the call to show(). Nothing is appended, so a refused pop-up leaves no
        // trace in `popups`.
        if (failShow) {
            throw std::runtime_error("service gone");
        }
        popups.append({ id, title, body });
        co_return;
    }

    QList<Popup> popups;
    bool failInit = false;
    bool failShow = false;
    std::chrono::milliseconds initDelay { 0 };
};

/// The centre of the test's container, polling at `interval` into a recorder (or `notifier`).
struct Centre
{
    // The override has to be in place before the read at the end, so that this read hands out a
    // centre with the given sink and interval. With a `custom` notifier the recorder still exists
    // but receives nothing.
    Centre(TestApp &app, std::chrono::milliseconds interval,
        std::shared_ptr<DesktopNotifier> custom = nullptr)
        : recorder(std::make_shared<RecordingNotifier>())
    {
        // Captured by value below, so the factory shares ownership of the notifier and does not
        // depend on this constructor's locals.
        std::shared_ptr<DesktopNotifier> sink = custom ? custom : recorder;
        app.container.overrideWith(
            notificationCenterProvider, [sink, interval](ProviderContainer &c) {
                auto centre = std::make_unique<NotificationCenter>(sink, interval);
                centre->setFeed(layer_wiring::notificationFeed(c));
                return centre;
            });
        centre = &app.container.read(notificationCenterProvider);
    }

    NotificationCenter &operator*() const { return *centre; }
    NotificationCenter *operator->() const { return centre; }

    std::shared_ptr<RecordingNotifier> recorder;
    // Not owned: the container inside TestApp holds the centre. The tests therefore declare the
    // TestApp before the Centre, so that it is destroyed after it.
    NotificationCenter *centre;
};

// `id` is Json so that a test can send it as a number or as a string. Both forms meet in
// popupId(), which takes text: 5 is looked up as "5", just like "4".
Json note(const Json &id, const char *message, bool read = false)
{
    return { { "id", id }, { "type", "order" }, { "message", message }, { "read", read },
        { "created_ago", "just now" } };
}

using Notes = std::vector<Json>;

// Can be called again at any point in a test, and later polls then get the new reply.
// `meta.unread` stays 1 whatever the items are, so it must not be used to check counts.
void serve(TestApp &app, const Notes &items, std::chrono::milliseconds delay = 0ms)
{
    app.server.on(QStringLiteral("GET"), QStringLiteral("/notifications"),
        FakeReply::json({ { "data", Json(items) }, { "meta", { { "unread", 1 } } } }).after(delay));
}

// Counts requests the server has received, including those whose reply is still on its way. That
// is why POLL_NOW waits for one more request and also for isPolling() to turn false: the count
// alone rises before the reply is handled.
int polls(TestApp &app)
{
    return int(app.server.requests(QStringLiteral("GET"), QStringLiteral("/notifications")).size());
}

// Emits the signal by hand; the application's real state does not change. Sending `true` twice in
// a row still asks for two polls, which the repeated POLL_NOW calls rely on.
void goForeground(bool active)
{
    Q_EMIT qGuiApp->applicationStateChanged(
        active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

/// Coming back to the foreground polls at once; waits until that poll has been handled.
#define POLL_NOW(app, centre)                                                                      \
    do {                                                                                           \
        const int target_ = polls(app) + 1;                                                        \
        goForeground(true);                                                                        \
        QTRY_VERIFY_WITH_TIMEOUT(polls(app) >= target_ && !(centre)->isPolling(), 5000);           \
    } while (false)

} // namespace

/// A desktop notification service on the test's session bus, on a connection of its own so
/// the client's calls really travel through the bus.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The fields follow the parameter order of Notify(), because that slot fills the struct by
    // position.
    struct Call
    {
        QString app;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    FakeNotificationService()
        : m_bus(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("fake-notification-service")))
    { }

    // `m_bus` still refers to the connection when disconnectFromBus() runs, so the connection
    // closes only once that member is gone. Giving up the name and the object explicitly makes the
    // service disappear from the bus first.
    ~FakeNotificationService() override
    {
        m_bus.unregisterService(kName);
        m_bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-service"));
    }

    // The object comes first, so a client that sees the name also finds the object behind it. The
    // result is false if either step fails, for instance when another process already owns the
    // name.
    bool registerOnBus()
    {
        return m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(kName);
    }

    QList<Call> calls;

public Q_SLOTS:
    // Parameter types and order make up the D-Bus signature the client calls, so changing one
    // makes the call miss this slot. The returned id is the number of calls so far, 1 for the
    // first.
    uint Notify(const QString &app, uint replacesId, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls.append({ app, replacesId, icon, summary, body, actions, hints, timeout });
        return uint(calls.size());
    }

    // QtDBus turns the non-const reference parameters into further output values after the return
    // value, so the reply carries four strings: "fake", "tests", "1", "1.2".
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    static inline const QString kName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    QDBusConnection m_bus;
};

// Each test builds its own TestApp and centre, so the request counts start from zero and can be
// compared with exact numbers.
class NotificationCenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPollPrimesThenEachNewUnreadPopsUpOnce()
    {
        TestApp app;
        Centre centre(app, 10s); // polls come from the tests, not the timer
        const Notes existing = { note(1, "one"), note(2, "two"), note(3, "three", true) };
        serve(app, existing);
        runTask(centre->start());
        QVERIFY(centre->isRunning());
        QTRY_VERIFY(centre->isPrimed());
        POLL_NOW(app, centre);
        QVERIFY(centre.recorder->popups.isEmpty()); // what exists at sign-in never pops up

        // Listed A then B, and one that is read already: B's pop-up first, then A's.
        Notes grown = { note("4", "A"), note(5, "B"), note(6, "seen read", true) };
        // The old entries go behind the new ones, so the list runs from newest to oldest. Pop-ups
        // come out in reverse, oldest first, which is why "B" (5) precedes "A" (4).
        grown.insert(grown.end(), existing.begin(), existing.end());
        serve(app, grown);
        POLL_NOW(app, centre);
        // A reference to the recorder's own list, so the later size checks see pop-ups added by
        // later polls.
        const auto &popups = centre.recorder->popups;
        QCOMPARE(popups.size(), 2);
        QCOMPARE(popups[0].body, QStringLiteral("B"));
        QCOMPARE(popups[0].id, NotificationCenter::popupId(QStringLiteral("5")));
        QCOMPARE(popups[1].body, QStringLiteral("A"));
        QCOMPARE(popups[1].id, NotificationCenter::popupId(QStringLiteral("4")));
        QCOMPARE(popups[0].title, QStringLiteral("Zelqa"));
        QCOMPARE(popups[1].title, QStringLiteral("Zelqa"));
        QVERIFY(popups[0].id != popups[1].id);
        QVERIFY(popups[0].id <= 0x7FFFFFFFu);

        POLL_NOW(app, centre);
        QCOMPARE(popups.size(), 2); // seen ones stay quiet

        // Only the last reply counts: A drops out, comes back, and pops up again, same id.
        Notes withoutA(grown.begin() + 1, grown.end());
        serve(app, withoutA);
        POLL_NOW(app, centre);
        serve(app, grown);
        POLL_NOW(app, centre);
        QCOMPARE(popups.size(), 3);
        QCOMPARE(popups[2].body, QStringLiteral("A"));
        QCOMPARE(popups[2].id, popups[1].id);
    }

    void timerPollsOnlyInTheForeground()
    {
        TestApp app;
        Centre centre(app, 50ms);
        serve(app, { note(1, "one") });
        runTask(centre->start());
        QTRY_VERIFY(centre->isPrimed());
        goForeground(true);
        QVERIFY(centre->isPollTimerActive());
        // start() and the foreground signal account for at most one request each, so reaching four
        // needs the timer.
        QTRY_VERIFY(polls(app) >= 4);

        goForeground(false);
        QVERIFY(!centre->isPollTimerActive());
        // A poll sent just before the pause may still be under way. Its end is awaited before
        // counting, or its request could be mistaken for one sent in the background.
        QTRY_VERIFY(!centre->isPolling());
        const int paused = polls(app);
        QTest::qWait(300); // six intervals
        QCOMPARE(polls(app), paused);
        runTask(centre->stop());
    }

    void resumePollsAtOnce()
    {
        TestApp app;
        Centre centre(app, 10s); // the timer never fires within a test's wait
        serve(app, { note(1, "one") });
        runTask(centre->start());
        QTRY_VERIFY(centre->isPrimed());
        goForeground(false);
        serve(app, { note(2, "while away"), note(1, "one") });

        goForeground(true);
        QTRY_COMPARE(centre.recorder->popups.size(), 1);
        // One request from start() and one from the return to the foreground.
        QCOMPARE(polls(app), 2);
        QCOMPARE(centre.recorder->popups[0].body, QStringLiteral("while away"));
        QVERIFY(centre->isPollTimerActive());
    }

    void stopDropsALateReplyAndTheNextStartPrimesAgain()
    {
        TestApp app;
        Centre centre(app, 10s);
        serve(app, { note(1, "one") });
        runTask(centre->start());
        QTRY_VERIFY(centre->isPrimed());

        serve(app, { note(2, "late"), note(1, "one") }, 300ms);
        goForeground(true);
        // Waits until the server has the request, so that stop() falls into the 300 ms in which
        // the reply is pending.
        QTRY_COMPARE(polls(app), 2);
        runTask(centre->stop());
        QVERIFY(!centre->isRunning());
        QVERIFY(!centre->isPollTimerActive());
        QTest::qWait(700); // the late reply arrives meanwhile
        QVERIFY(centre.recorder->popups.isEmpty());
        goForeground(true);
        QCOMPARE(polls(app), 2); // stopped: the application's state no longer drives it

        // A new sign-in records the unread notification that is there without popping it up.
        serve(app, { note(2, "late"), note(1, "one") });
        // Notification 2 was never handled before the stop. A centre that still compared with the
        // list from the first start, which held only 1, would pop up "late" here.
        runTask(centre->start());
        QVERIFY(!centre->isPrimed());
        QTRY_VERIFY(centre->isPrimed());
        QVERIFY(centre.recorder->popups.isEmpty());
    }

    void stopDuringSetUpWins()
    {
        TestApp app;
        Centre centre(app, 50ms);
        centre.recorder->initDelay = 200ms;
        serve(app, { note(1, "one") });
        // The task runs at once up to the 200 ms wait in initialise() and is suspended there when
        // stop() is called. Only then is it run to its end, where it must notice the stop and
        // leave the timer off. The 200 ms wait further down spans four polling intervals.
        auto starting = centre->start();
        runTask(centre->stop());
        runTask(std::move(starting));
        goForeground(true);
        QTest::qWait(200);
        QCOMPARE(polls(app), 0);
        QVERIFY(!centre->isPollTimerActive());
        QVERIFY(!centre->isRunning());
    }

    void failuresChangeNothingAndOnlyTheServiceLogs()
    {
        TestApp app;
        Centre centre(app, 10s);
        centre.recorder->failInit = true;
        std::optional<LogCapture> log;
        log.emplace();
        serve(app, { note(1, "one") });
        runTask(centre->start());
        QTRY_VERIFY(centre->isPrimed());

        // Covers an error status, `data` that is no list, an item without an id and a broken
        // connection. None of them may replace the remembered list: if one emptied it,
        // notification 1 would pop up again after the recovery and the size check below would find
        // two entries.
        const QList<FakeReply> failures = {
            FakeReply::json({ { "message", "Server Error" } }, 500),
            FakeReply::json({ { "data", { { "id", 7 } } } }), // not a list
            FakeReply::json({ { "data", Json::array({ { { "message", "no id" } } }) } }),
            FakeReply::dropped(),
        };
        for (const FakeReply &failure : failures) {
            app.server.on(QStringLiteral("GET"), QStringLiteral("/notifications"), failure);
            POLL_NOW(app, centre);
        }
        QVERIFY(centre.recorder->popups.isEmpty());

        // Back again: what arrived meanwhile pops up, compared with the last good reply.
        serve(app, { note(2, "meanwhile"), note(1, "one") });
        POLL_NOW(app, centre);
        QCOMPARE(centre.recorder->popups.size(), 1);
        QCOMPARE(centre.recorder->popups[0].body, QStringLiteral("meanwhile"));

        // A pop-up the service refuses is logged; polling goes on.
        centre.recorder->failShow = true;
        serve(app, { note(3, "refused"), note(2, "meanwhile"), note(1, "one") });
        POLL_NOW(app, centre);
        serve(
            app, { note(4, "accepted"), note(3, "refused"), note(2, "meanwhile"), note(1, "one") });
        // Reset only after the poll that brought notification 3. The next reply lists 3 again
        // beside 4, yet only 4 pops up: a refused pop-up counts as seen and is not retried, which
        // gives two recorded entries in all.
        centre.recorder->failShow = false;
        POLL_NOW(app, centre);
        runTask(centre->stop());
        // Ends the capture before the lines are examined; the static lines() still returns them
        // afterwards.
        log.reset();

        QCOMPARE(centre.recorder->popups.size(), 2);
        QCOMPARE(centre.recorder->popups[1].body, QStringLiteral("accepted"));
        QVERIFY(LogCapture::lines().contains(
            QStringLiteral("[Zelqa] local notifications init failed: no service")));
        QVERIFY(LogCapture::lines().contains(
            QStringLiteral("[Zelqa] show notification failed: service gone")));
        // The API client notes failed requests itself; the centre adds nothing about them.
        QStringList mine
            = LogCapture::lines().filter(QStringLiteral("notification"), Qt::CaseInsensitive);
        mine.removeIf([](const QString &line) { return line.contains(u"/notifications"); });
        QCOMPARE(mine.size(), 2);
    }

    void popupReachesTheDesktopServiceOnTheSessionBus()
    {
        if (!QDBusConnection::sessionBus().isConnected()) {
            QSKIP("no session bus");
        }
        // Asked once before the fake service is on the bus, when a reason must come back, and once
        // after, when none may. The first check needs a session bus on which no notification
        // service is running.
        DbusDesktopNotifier direct(QStringLiteral("Zelqa"));
        QVERIFY(runTask(direct.initialise()).has_value());

        FakeNotificationService service;
        QVERIFY(service.registerOnBus());
        QVERIFY(!runTask(direct.initialise()).has_value());

        TestApp app;
        Centre centre(app, 10s, std::make_shared<DbusDesktopNotifier>(QStringLiteral("Zelqa")));
        serve(app, { note(1, "one") });
        runTask(centre->start());
        QTRY_VERIFY(centre->isPrimed());
        serve(app, { note(9, "Your order was confirmed."), note(1, "one") });
        goForeground(true);
        QTRY_COMPARE(service.calls.size(), 1);
        const auto &call = service.calls[0];
        QCOMPARE(call.app, QStringLiteral("Zelqa"));
        // The centre's pop-up id travels as the id to replace, so showing the same notification
        // again updates its bubble instead of adding one.
        QCOMPARE(call.replacesId, NotificationCenter::popupId(QStringLiteral("9")));
        QCOMPARE(call.summary, QStringLiteral("Zelqa"));
        QCOMPARE(call.body, QStringLiteral("Your order was confirmed."));
        QVERIFY(call.icon.isEmpty());
        QVERIFY(call.actions.isEmpty()); // a click does nothing
        QVERIFY(call.hints.isEmpty());
        // In the notification protocol -1 leaves the display time to the service.
        QCOMPARE(call.timeout, -1);
        runTask(centre->stop());
    }
};

// The .moc include below is needed because the Q_OBJECT classes are defined in this .cpp; without
// it their meta-object code would be missing at link time.
ZELQA_TEST(NotificationCenterTest);
#include "notification_center_test.moc"
