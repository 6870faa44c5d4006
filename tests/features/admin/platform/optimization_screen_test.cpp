/*
 * Checks the admin optimization screen against a fake server: what it shows for a given state,
 * which actions each recommendation offers, and what those actions send. A test builds the state
 * with `recommendation` and `scanOf` and hands it to `Opened`, which answers the load, opens the
 * screen and waits for its data. Buttons and labels are then found by object name, prompts are
 * answered through `shown`, and the recorded requests tell the result. A successful action is
 * followed by a second load, a refused one is not, and `loads()` counts them.
 */
#include "features/admin/platform/admin_optimization_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/busy_line.h"
#include "widgets/quib/quib_badge.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>

namespace optimization_screen_test {

using namespace std::chrono_literals;

// Path of the load and prefix of the actions, which add the id and a verb: id 12 gives
// "/admin/optimization/12/execute".
const QString kState = QStringLiteral("/admin/optimization");

// A pending, runnable item with id 12. Keys in `extra` replace or add to it, and a null replaces
// the value without removing the key, as the "no risk" row needs.
Json recommendation(const Json &extra)
{
    Json item = { { "id", 12 }, { "table", "sessions" }, { "category", "stale rows" },
        { "status", "pending" }, { "action", "Delete old sessions." }, { "affected_count", 120 },
        { "risk_level", "low" }, { "can_run", true }, { "sql_preview", "DELETE FROM sessions" } };
    for (const auto &[key, value] : extra.items()) {
        item[key] = value;
    }
    return item;
}

// Starts from an explicit array, so no items give `[]` and not null. An empty scan and a missing
// scan are different states for the screen.
Json scanOf(const std::vector<Json> &items)
{
    Json recommendations = Json::array();
    for (const Json &item : items) {
        recommendations.push_back(item);
    }
    return { { "total_tables", 48 }, { "total_rows", 184220 }, { "total_size_mb", 312.5 },
        { "estimated_recovery_mb", 41 }, { "recommendations", recommendations } };
}

/// The screen on the navigator over a server whose state holds `recommendations`; every
/// action answers {}.
struct Opened
{
    // Both routes are registered before the screen opens, because opening it starts the load. A
    // test that wants other action replies registers its own afterwards.
    explicit Opened(const Json &data)
    {
        app.server.on(QStringLiteral("GET"), kState, FakeReply::json({ { "data", data } }));
        app.server.onPrefix(QStringLiteral("POST"), kState + u'/',
            [](const RecordedRequest &) { return FakeReply::json({}); });
        screen = new AdminOptimizationScreen;
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
    }

    [[nodiscard]] QWidget *body() const { return screen->view().body(); }
    // Gives null when the body has no such widget, so `bool(named(...))` is the test for presence.
    // The body is looked up anew on each call, which matters after a reload.
    template <typename W = QWidget> [[nodiscard]] W *named(const char *name) const
    {
        return body()->findChild<W *>(QLatin1String(name));
    }
    // Opening the screen counts as the first load, so 2 means exactly one reload since.
    [[nodiscard]] int loads() const
    {
        return int(app.server.requests(QStringLiteral("GET"), kState).size());
    }
    // Keeps the order of arrival, so `first()` and `last()` are the oldest and newest action.
    [[nodiscard]] QList<RecordedRequest> posts() const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : app.server.requests()) {
            if (request.method == QLatin1String("POST")) {
                found.append(request);
            }
        }
        return found;
    }
    // When several cards carry a button of this name, `findChild` settles on a single one of them.
    void press(const char *name) const
    {
        auto *button = named<QAbstractButton>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Built in this order and destroyed in reverse, so the app and its server outlive the
    // navigator and the screen on it.
    TestApp app;
    ShownNavigator shown;
    QPointer<AdminOptimizationScreen> screen;
};

// Keeps the order in which the screen lists its buttons; the comparisons below depend on it, with
// `runScan` ahead of those of the cards.
QStringList buttonNames(const Opened &opened)
{
    QStringList names;
    for (QAbstractButton *button : opened.screen->buttons()) {
        names.append(button->objectName());
    }
    return names;
}

class OptimizationScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Support and scan vary separately: support decides on the scan button, the scan on summary,
    // healthy note and cards. An empty object reads as unsupported without a scan.
    void theTopFollowsSupportAndScan_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("scanButton");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("healthy");
        QTest::addColumn<int>("cards");

        const Json one = scanOf({ recommendation({}) });
        QTest::newRow("nothing") << Json::object() << false << false << false << 0;
        QTest::newRow("supported, no scan")
            << Json { { "supported", true }, { "scan", nullptr } } << true << false << false << 0;
        QTest::newRow("supported, empty scan")
            << Json { { "supported", true }, { "scan", scanOf({}) } } << true << true << true << 0;
        // Without support a new scan cannot be started, but the result of an earlier one is still
        // shown.
        QTest::newRow("unsupported, an earlier scan")
            << Json { { "supported", false }, { "scan", one } } << false << true << false << 1;
    }

    // The scan button and the MySQL hint exclude each other: exactly one of them is present in
    // every row.
    void theTopFollowsSupportAndScan()
    {
        QFETCH(Json, data);
        QFETCH(bool, scanButton);
        QFETCH(bool, summary);
        QFETCH(bool, healthy);
        QFETCH(int, cards);

        Opened opened(data);
        QCOMPARE(bool(opened.named("runScan")), scanButton);
        QCOMPARE(bool(opened.named("needsMySql")), !scanButton);
        if (!scanButton) {
            QCOMPARE(opened.named("needsMySql")->findChild<QLabel *>()->text(),
                QStringLiteral("The scan needs the MySQL database (it works on the live "
                               "server)."));
        }
        QCOMPARE(bool(opened.named("scanSummary")), summary);
        if (summary) {
            // Numbers appear as the server sent them: 312.5 keeps its fraction and 41 gets none.
            QCOMPARE(opened.named<QLabel>("scanSummary")->text(),
                QStringLiteral("48 tables · 184220 rows · 312.5 MB\nCould free about 41 MB"));
        }
        QCOMPARE(bool(opened.named("healthy")), healthy);
        QCOMPARE(
            opened.body()->findChildren<QWidget *>(QStringLiteral("recommendation")).size(), cards);
        if (cards > 0) {
            // Actions stay offered under the earlier scan.
            QCOMPARE(buttonNames(opened), (QStringList { "approve", "reject" }));
        }
    }

    // Pending offers approve and reject, approved offers run and reject, and a finished item
    // offers nothing. `can_run` false takes away the buttons whatever the status and shows the
    // by-hand note instead.
    void aRecommendationOffersWhatItsStateAllows_data()
    {
        QTest::addColumn<bool>("canRun");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<int>("appearance");

        const int success = int(QuibAppearance::success);
        const int info = int(QuibAppearance::info);
        const int danger = int(QuibAppearance::danger);
        const int neutral = int(QuibAppearance::neutral);
        QTest::newRow("pending") << true << "pending" << QStringList { "approve", "reject" }
                                 << false << neutral;
        QTest::newRow("approved") << true << "approved" << QStringList { "runNow", "reject" }
                                  << false << info;
        QTest::newRow("executed") << true << "executed" << QStringList {} << false << success;
        QTest::newRow("rejected") << true << "rejected" << QStringList {} << false << danger;
        // A status the screen has no rule for is shown word for word on a neutral badge and offers
        // no action.
        QTest::newRow("a word of the server")
            << true << "queued" << QStringList {} << false << neutral;
        QTest::newRow("by hand, pending")
            << false << "pending" << QStringList {} << true << neutral;
        // The badge colour follows the status alone: approved stays `info` even when the buttons
        // are gone.
        QTest::newRow("by hand, approved") << false << "approved" << QStringList {} << true << info;
    }

    void aRecommendationOffersWhatItsStateAllows()
    {
        QFETCH(bool, canRun);
        QFETCH(QString, status);
        QFETCH(QStringList, buttons);
        QFETCH(bool, byHand);
        QFETCH(int, appearance);

        Opened opened({ { "supported", true },
            { "scan",
                scanOf({ recommendation(
                    { { "can_run", canRun }, { "status", status.toStdString() } }) }) } });
        // `runScan` leads the list because the state says supported; the rest belongs to the one
        // card.
        QCOMPARE(buttonNames(opened), QStringList { "runScan" } + buttons);
        QCOMPARE(bool(opened.named("byHand")), byHand);
        auto *badge = opened.named<QuibBadge>("statusBadge");
        QCOMPARE(badge->text(), status);
        QCOMPARE(int(badge->appearance()), appearance);
        QCOMPARE(opened.named<QLabel>("recommendationTitle")->text(),
            QStringLiteral("sessions · stale rows"));
    }

    // The done part depends on whether `executed_count` is there, not on its size: left out it
    // adds nothing, while 0 gives "done: 0 rows". A null risk level shows as a dash.
    void theCountsLine_data()
    {
        QTest::addColumn<Json>("extra");
        QTest::addColumn<QString>("line");

        QTest::newRow("not run") << Json::object() << "120 rows · risk low";
        QTest::newRow("run, none changed")
            << Json { { "executed_count", 0 } } << "120 rows · risk low · done: 0 rows";
        QTest::newRow("no risk") << Json { { "risk_level", nullptr }, { "executed_count", 118 } }
                                 << "120 rows · risk — · done: 118 rows";
    }

    void theCountsLine()
    {
        QFETCH(Json, extra);
        QFETCH(QString, line);

        // No `supported` key is given, so this also relies on a scan being shown without support.
        Opened opened(Json { { "scan", scanOf({ recommendation(extra) }) } });
        QCOMPARE(opened.named<QLabel>("recommendationCounts")->text(), line);
    }

    void runNowShowsTheStatementFirst_data()
    {
        QTest::addColumn<Json>("sql");
        QTest::addColumn<QString>("message");

        // The text ends in a blank line even when no statement follows; the "without one" row
        // expects it that way.
        const QString start = QStringLiteral("Delete old sessions.\n\nA backup of the affected "
                                             "rows is saved first.\n\n");
        QTest::newRow("with a statement")
            << Json("DELETE FROM sessions") << start + QStringLiteral("DELETE FROM sessions");
        QTest::newRow("without one") << Json(nullptr) << start;
    }

    // Running changes data, so the prompt must show the action, the backup note and the statement
    // before anything is sent. Cancel is tried first and confirm second on the same screen.
    void runNowShowsTheStatementFirst()
    {
        QFETCH(Json, sql);
        QFETCH(QString, message);

        Opened opened({ { "supported", true },
            { "scan",
                scanOf(
                    { recommendation({ { "status", "approved" }, { "sql_preview", sql } }) }) } });
        opened.press("runNow");
        QTRY_VERIFY(opened.shown.prompt());
        QCOMPARE(opened.shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Run on sessions?"));
        QCOMPARE(
            opened.shown.prompt()->findChild<QLabel *>(QStringLiteral("promptMessage"))->text(),
            message);
        opened.shown.answer("promptCancel");
        // One turn of the event loop, so that a request sent by mistake would be recorded before
        // the check.
        QTest::qWait(0);
        QVERIFY(opened.posts().isEmpty());

        opened.press("runNow");
        opened.shown.answer("promptConfirm");
        QTRY_COMPARE(opened.posts().size(), 1);
        QCOMPARE(opened.posts().first().path, QStringLiteral("/admin/optimization/12/execute"));
        QTRY_VERIFY(opened.shown.noticeShown(QStringLiteral("Saved.")));
        // The load at opening plus the reload after the action.
        QTRY_COMPARE(opened.loads(), 2);
    }

    // Three rounds on one screen: cancelled, confirmed without a reason, and confirmed with one.
    void rejectSendsTheReasonAndACancelSendsNothing()
    {
        Opened opened({ { "supported", true }, { "scan", scanOf({ recommendation({}) }) } });
        opened.press("reject");
        opened.shown.answer("promptCancel");
        QTest::qWait(0);
        QVERIFY(opened.posts().isEmpty());

        opened.press("reject");
        QTRY_VERIFY(opened.shown.prompt());
        QCOMPARE(opened.shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Reject recommendation"));
        opened.shown.answer("promptConfirm"); // empty: not required
        QTRY_COMPARE(opened.posts().size(), 1);
        QCOMPARE(opened.posts().first().path, QStringLiteral("/admin/optimization/12/reject"));
        // The key is sent even without a reason, as an empty string.
        QCOMPARE(opened.posts().first().json(), (Json { { "rejection_reason", "" } }));
        QTRY_COMPARE(opened.loads(), 2);

        // The server still answers the reload with a pending item, so reject is offered again.
        // Waiting for the second load first avoids pressing a button of the outdated body.
        opened.press("reject");
        QTRY_VERIFY(opened.shown.prompt());
        // The outer blanks are typed on purpose; the body sent must have them trimmed.
        opened.shown.prompt()->findChild<QPlainTextEdit *>()->setPlainText(
            QStringLiteral("  kept for audits  "));
        opened.shown.answer("promptConfirm");
        QTRY_COMPARE(opened.posts().size(), 2);
        QCOMPARE(
            opened.posts().last().json(), (Json { { "rejection_reason", "kept for audits" } }));
    }

    // The id goes into the path, where a bare slash would split it in two. "a/b" must travel as
    // "a%2Fb", which is why the raw path is compared and not the decoded one. Ids may be strings
    // as well as numbers.
    void anIdWithASlashStaysOneSegment()
    {
        Opened opened(Json { { "scan", scanOf({ recommendation({ { "id", "a/b" } }) }) } });
        opened.press("approve");
        QTRY_COMPARE(opened.posts().size(), 1);
        QCOMPARE(opened.posts().first().rawPath,
            QStringLiteral("/api/admin/optimization/a%2Fb/approve"));
    }

    void busyShowsTheBarAndHoldsEveryButton()
    {
        Opened opened({ { "supported", true },
            { "scan",
                scanOf({ recommendation({}),
                    recommendation({ { "id", 13 }, { "status", "approved" } }) }) } });
        // Takes the place of the immediate reply set up by `Opened`. The delay of 400 ms keeps the
        // action under way while the busy state is examined.
        opened.app.server.onPrefix(
            QStringLiteral("POST"), kState + u'/', [](const RecordedRequest &) {
                return FakeReply::json({ { "message", "Approved." } }).after(400ms);
            });
        QVERIFY(opened.screen->busyLine()->isHidden());
        opened.press("approve");
        QTRY_VERIFY(opened.screen->isBusy());
        QVERIFY(opened.screen->busyLine()->isVisible());
        const QList<QAbstractButton *> buttons = opened.screen->buttons();
        // `runScan`, then approve and reject of the pending card, then run and reject of the
        // approved one.
        QCOMPARE(buttons.size(), 5);
        for (QAbstractButton *button : buttons) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        }
        // A click during the action must have no effect; the single POST counted below proves it.
        QTest::mouseClick(opened.named<QAbstractButton>("runScan"), Qt::LeftButton);
        QTRY_VERIFY(opened.shown.noticeShown(QStringLiteral("Approved.")));
        QTRY_VERIFY(!opened.screen->isBusy());
        QVERIFY(opened.screen->busyLine()->isHidden());
        QCOMPARE(opened.posts().size(), 1);
        QTRY_COMPARE(opened.loads(), 2);
        // Asks for the buttons again, since the reload may have replaced the cards the earlier
        // list pointed into.
        for (QAbstractButton *button : opened.screen->buttons()) {
            QVERIFY(button->isEnabled());
        }
    }

    // The text for the field wins over the general message: "Already approved." is shown, not
    // "Only a pending one."
    void aRefusedActionReloadsNothing()
    {
        Opened opened({ { "supported", true }, { "scan", scanOf({ recommendation({}) }) } });
        opened.app.server.onPrefix(
            QStringLiteral("POST"), kState + u'/', [](const RecordedRequest &) {
                return FakeReply::json(
                    { { "message", "Only a pending one." },
                        { "errors", { { "status", { "Already approved." } } } } },
                    422);
            });
        opened.press("approve");
        QTRY_VERIFY(opened.shown.noticeShown(QStringLiteral("Already approved.")));
        QTRY_VERIFY(!opened.screen->isBusy());
        // Still just the load from opening: a refusal changed nothing on the server that would
        // need fetching.
        QCOMPARE(opened.loads(), 1);
    }
};

ZELQA_TEST(OptimizationScreenTest);

} // namespace optimization_screen_test
#include "optimization_screen_test.moc"
