/*
 * Covers the admin database page from its text helpers up to its two actions, applying schema
 * changes and making a backup. The helper tests compare words and sizes without a page; the others
 * open the page on a fake server whose GET reply is built by database() and pending(). Both
 * actions go through a confirming prompt, then a POST, then a notice. Success is followed by a
 * second GET that redraws the page, while a refusal leaves it as it was, so counting GET requests
 * tells the two apart.
 */
#include "data/admin/admin_database_repository.h"
#include "features/admin/database/admin_database_screen.h"
#include "features/admin/database/database_texts.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "system_fixtures.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_badge.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace database_screen_test {

using system_fixtures::HeldReply;
using system_fixtures::requestsTo;
using system_fixtures::shownTexts;

const QString kPath = QStringLiteral("/admin/database");

// pending(3) gives 001.sql with 1 statement up to 003.sql with 3, so each row's text differs.
// pending(0) gives an empty array, not null.
Json pending(int count)
{
    Json changes = Json::array();
    for (int i = 1; i <= count; ++i) {
        changes.push_back(
            { { "filename", "00" + std::to_string(i) + ".sql" }, { "statements", i } });
    }
    return changes;
}

// Puts a fixed health block into data, replacing one passed in, and wraps the result under "data".
// A test that needs other health values has to change the reply after this call.
Json database(Json data)
{
    data["health"] = { { "status", "attention" }, { "status_label", "Needs attention" },
        { "database", "live" }, { "tables", 64 }, { "rows", 1820 }, { "size_mb", 12 } };
    return Json { { "data", std::move(data) } };
}

AdminDatabaseScreen *openDatabase(ShownNavigator &shown)
{
    auto *screen = new AdminDatabaseScreen;
    shown.navigator.open(screen);
    return screen;
}

} // namespace database_screen_test

using namespace database_screen_test;

class DatabaseScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected labels are the badge's own words and not the server's: "stable" shows as
    // "Active". An unknown status and an empty one both end in the danger look, so neither can
    // pass for a healthy database.
    void theBadgeFollowsTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("appearance");
        QTest::newRow("stable") << "stable"
                                << "Active" << int(QuibAppearance::success);
        QTest::newRow("attention") << "attention"
                                   << "Pending" << int(QuibAppearance::warning);
        QTest::newRow("another word") << "degraded"
                                      << "Rejected" << int(QuibAppearance::danger);
        QTest::newRow("missing") << ""
                                 << "Rejected" << int(QuibAppearance::danger);
    }

    void theBadgeFollowsTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(int, appearance);
        const QuibStatusBadge badge(database_texts::badgeWord(DbInfo::statusOf(status).kind));
        QCOMPARE(badge.text(), label);
        QCOMPARE(int(badge.appearance()), appearance);
    }

    // The helpers are called while the table is being filled, so a row already holds finished text
    // and one test body can compare sizes, labels and titles alike.
    void numbers_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole megabytes") << database_texts::sizeText(12) << "12.0 MB";
        QTest::newRow("none") << database_texts::sizeText(0) << "0.0 MB";
        // 0.1 has no exact binary form; the text must be the short one, not a long run of digits.
        QTest::newRow("a fraction, shortest") << database_texts::sizeText(0.1) << "0.1 MB";
        QTest::newRow("1536 bytes") << database_texts::kilobytes(1536) << "2 KB";
        // 512 / 1024 is 0.5, which rounding half to even would turn into 0. The 1536 row cannot
        // show the difference, since 1.5 becomes 2 under both rules.
        QTest::newRow("512 bytes, half up") << database_texts::kilobytes(512) << "1 KB";
        QTest::newRow("100 bytes") << database_texts::kilobytes(100) << "0 KB";
        QTest::newRow("apply") << database_texts::applyLabel(3) << "Apply 3 change(s)";
        QTest::newRow("apply title")
            << database_texts::applyTitle(3) << "Apply 3 schema change(s)?";
    }

    void numbers()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void sectionsShowWhatTheServerHas_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("apply"); // empty: no button

        // With no pending, backups or history keys at all, the first two sections stay and say
        // they are empty, while health checks and history lose even their headings. "12.0 MB"
        // comes from the size_mb of 12 that database() adds.
        QTest::newRow("nothing but health")
            << Json::object()
            << QStringList { "PENDING SCHEMA CHANGES", "Schema is up to date.", "BACKUPS",
                   "No backups created from the app yet.", "12.0 MB" }
            << QStringList { "HEALTH CHECKS", "HISTORY" } << "";
        // The 1536-byte backup appears as "2 KB", and the failed history entry shows its error.
        // "today" is listed as absent because the raw applied_at value must not appear as a text
        // of its own.
        QTest::newRow("everything")
            << Json { { "pending", pending(3) },
                   { "backups", { { { "filename", "b.sql" }, { "size", 1536 } } } },
                   { "history",
                       { { { "filename", "h.sql" }, { "ok", false }, { "error", "Dup" },
                           { "applied_at", "today" } } } } }
            << QStringList { "001.sql  ·  1 statement(s)", "003.sql  ·  3 statement(s)", "b.sql",
                   "2 KB", "HISTORY", "h.sql", "Dup" }
            << QStringList { "Schema is up to date.", "No backups created from the app yet.",
                   "today" }
            << "Apply 3 change(s)";
    }

    void sectionsShowWhatTheServerHas()
    {
        QFETCH(Json, data);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, apply);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kPath, FakeReply::json(database(data)));
        AdminDatabaseScreen *screen = openDatabase(shown);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        const QStringList texts = shownTexts(screen);
        // A QStringList matches whole entries, so an expected text must equal one shown text
        // exactly; being part of a longer one is not enough.
        for (const QString &text : present) {
            QVERIFY2(texts.contains(text), qPrintable(text));
        }
        for (const QString &text : absent) {
            QVERIFY2(!texts.contains(text), qPrintable(text));
        }
        // A missing button gives a null QString, which compares equal to the empty string in the
        // row. One comparison thus covers both the label and the absence of the button.
        QCOMPARE(screen->applyButton() ? screen->applyButton()->text() : QString(), apply);
        QVERIFY(screen->backupButton());
    }

    void healthChecksShowWhenThereAreSome()
    {
        TestApp app;
        ShownNavigator shown;
        Json reply = database(Json::object());
        // Added after database() has run, because that call would overwrite the health block.
        // "Disk" has no detail, so its label must stand alone without the dash that joins "Link"
        // to "8.0".
        reply["data"]["health"]["checks"]
            = { { { "label", "Link" }, { "ok", true }, { "detail", "8.0" } },
                  { { "label", "Disk" } } };
        app.server.on(QStringLiteral("GET"), kPath, FakeReply::json(reply));
        AdminDatabaseScreen *screen = openDatabase(shown);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        const QStringList texts = shownTexts(screen);
        QVERIFY(texts.contains(QStringLiteral("HEALTH CHECKS")));
        QVERIFY(texts.contains(QStringLiteral("Link — 8.0")));
        QVERIFY(texts.contains(QStringLiteral("Disk")));
    }

    // Goes through the prompt twice on one page, first cancelling and then confirming, so the
    // cancelled round also proves that the page can still start the action.
    void applyingAsksThenHoldsBothButtons()
    {
        TestApp app;
        ShownNavigator shown;
        // Stands for the server's schema state: three changes are pending while it is 0, none
        // afterwards.
        std::atomic<int> applied = 0;
        app.server.on(QStringLiteral("GET"), kPath, [&applied](const RecordedRequest &) {
            return FakeReply::json(database({ { "pending", pending(applied ? 0 : 3) } }));
        });
        HeldReply reply(FakeReply::json(Json::object()));
        FakeServer::Handler held = reply.handler();
        app.server.on(QStringLiteral("POST"), kPath + QStringLiteral("/apply"),
            [&applied, held](const RecordedRequest &request) {
                // Set after the held reply is let go and before it is returned, so the read that
                // follows the answer already finds nothing pending.
                FakeReply answer = held(request);
                applied = 1;
                return answer;
            });
        AdminDatabaseScreen *screen = openDatabase(shown);
        QTRY_VERIFY(screen->applyButton());

        // Cancelled: nothing is sent.
        QTest::mouseClick(screen->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        QVERIFY(shownTexts(shown.prompt()).contains(QStringLiteral("Apply 3 schema change(s)?")));
        shown.answer("promptCancel");
        // Lets events queued by the cancel run first; otherwise the count of 0 could be taken
        // before a request had the chance to leave.
        QTest::qWait(0);
        QCOMPARE(requestsTo(app.server, "POST", kPath + QStringLiteral("/apply")), 0);
        QVERIFY(!screen->isBusy());

        QTest::mouseClick(screen->applyButton(), Qt::LeftButton);
        shown.answer("promptConfirm");
        QTRY_COMPARE(requestsTo(app.server, "POST", kPath + QStringLiteral("/apply")), 1);
        // The reply is still held here, so both buttons can be seen in their waiting state. The
        // backup button is held too, although it did not start the request, which keeps a backup
        // from being started while changes are applied.
        QVERIFY(screen->applyButton()->isBusy());
        QVERIFY(screen->backupButton()->isBusy());
        QVERIFY(!screen->backupButton()->isEnabled());
        // The request has no body at all, not even an empty JSON object.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), kPath + QStringLiteral("/apply"))
                     .first()
                     .body,
            QByteArray());

        // The checks of the busy state have to come before this, since the page is free to finish
        // from here on.
        reply.release();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Done.")));
        QTRY_VERIFY(shownTexts(screen).contains(QStringLiteral("Schema is up to date.")));
        // With nothing left to apply, the reloaded page has no apply button, and the accessor
        // gives null instead of a disabled button.
        QCOMPARE(screen->applyButton(), nullptr);
        QVERIFY(!screen->backupButton()->isBusy());
        QVERIFY(screen->backupButton()->isEnabled());
    }

    // The notice names the file and its size when the reply describes them, and otherwise falls
    // back to a plain sentence.
    void aBackupSaysWhatWasMade_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("notice");
        // The size in the notice is the plain byte count, 2048, and not the rounded kilobytes used
        // in the list of backups.
        QTest::newRow("the file made")
            << FakeReply::json({ { "data", { { "filename", "b.sql" }, { "size", 2048 } } } })
            << "Backup \"b.sql\" created (2048 bytes).";
        // Any 2xx is a backup made: the page reads the server's state again.
        QTest::newRow("data that is no object")
            << FakeReply::json({ { "data", "queued" } }) << "Backup created.";
        QTest::newRow("no body") << FakeReply::empty(200) << "Backup created.";
        // The JSON breaks off in the middle, yet the status is 200, so it must count as a success
        // like the rows above.
        QTest::newRow("a body it cannot read")
            << FakeReply::raw("{\"data\": ", "application/json") << "Backup created.";
    }

    void aBackupSaysWhatWasMade()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kPath, FakeReply::json(database(Json::object())));
        app.server.on(QStringLiteral("POST"), kPath + QStringLiteral("/backup"), reply);
        AdminDatabaseScreen *screen = openDatabase(shown);
        QTRY_VERIFY(screen->backupButton());
        QTest::mouseClick(screen->backupButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        QVERIFY(shownTexts(shown.prompt()).contains(QStringLiteral("Create a full backup?")));
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(notice));
        // The second read is expected for every row, including those whose reply says nothing
        // about the file.
        QTRY_COMPARE(requestsTo(app.server, "GET", kPath), 2);
        QTRY_VERIFY(screen->backupButton() && screen->backupButton()->isEnabled());
    }

    // A 422 shows the server's own message and gives the button back, so the admin can try again
    // from the same page.
    void aRefusedActionKeepsThePage()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kPath, FakeReply::json(database(Json::object())));
        app.server.on(QStringLiteral("POST"), kPath + QStringLiteral("/backup"),
            FakeReply::json({ { "message", "Disk full." } }, 422));
        AdminDatabaseScreen *screen = openDatabase(shown);
        QTRY_VERIFY(screen->backupButton());
        QTest::mouseClick(screen->backupButton(), Qt::LeftButton);
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Disk full.")));
        // Polled, because seeing the notice does not by itself prove that the busy state has
        // ended.
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(screen->backupButton()->isEnabled());
        // Still the one read from opening the page: a refusal changed nothing on the server, so
        // there is nothing new to fetch.
        QCOMPARE(requestsTo(app.server, "GET", kPath), 1);
    }
};

ZELQA_TEST(DatabaseScreenTest);
#include "database_screen_test.moc"
