/*
 * Drives the admin error-log list and detail screens against a fake HTTP server and checks what
 * they show and which requests they send. The screen tests register replies by method and path,
 * open a screen, then poll with the QTRY macros until the answer has reached the widgets. The list
 * and detail paths are shared constants, and two helpers turn the detail card into plain strings
 * and count recorded requests. The badge test needs no server and feeds rows straight to the
 * function that builds the badge. Replies are registered before the screen that asks for them is
 * opened.
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_row.h"
#include "features/admin/error_logs/error_log_card.h"
#include "features/admin/error_logs/error_log_detail_screen.h"
#include "features/admin/error_logs/error_logs_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/plain_text_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <atomic>
#include <memory>

namespace error_log_screens_test {

const QString kLogs = QStringLiteral("/admin/error-logs");
const QString kLog = QStringLiteral("/admin/error-logs/4");

/// The detail card's rows as "caption=value", a badge's status in the value's place.
QStringList logRows(const ErrorLogDetailScreen &screen)
{
    QStringList rows;
    // A missing card gives an empty list, so the comparison in the calling test fails instead of a
    // null pointer being read.
    auto *card = screen.findChild<QuibCard *>(QStringLiteral("errorFacts"));
    if (!card) {
        return rows;
    }
    for (const AdminRow *row : card->findChildren<AdminRow *>()) {
        // A row holds either a value label or a status badge; one with neither would dereference
        // null here. The badge gives its status word, so a resolved log reads "Status=approved".
        const QString value = row->valueLabel() ? row->valueLabel()->text()
                                                : row->findChild<QuibStatusBadge *>()->status();
        rows << row->captionLabel()->text() + u'=' + value;
    }
    return rows;
}

// Counts what the fake server recorded for one method and path. The query is not part of the path:
// the list's "status=open" loads count under kLogs, while loads of a single log do not.
int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

} // namespace error_log_screens_test

using namespace error_log_screens_test;

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself but fills
// the table for the slot of the same name, which then runs once per row.
class ErrorLogScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEndBadgeTellsResolvedFromCounted_data()
    {
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<qint64>("occurrences");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("danger");
        // The count is 3 here too, yet the text is "approved": being resolved wins over the number
        // of occurrences.
        QTest::newRow("resolved: approved, no count") << true << qint64(3) << "approved" << false;
        QTest::newRow("open: the count in red") << false << qint64(3) << "3×" << true;
        // A single occurrence is still counted out as "1×" rather than left without a badge text.
        QTest::newRow("open once") << false << qint64(1) << "1×" << true;
    }

    void theEndBadgeTellsResolvedFromCounted()
    {
        QFETCH(bool, resolved);
        QFETCH(qint64, occurrences);
        QFETCH(QString, text);
        QFETCH(bool, danger);
        ErrorLogRow row;
        row.resolved = resolved;
        row.occurrences = occurrences;
        const admin_person_card::Badge badge = error_log_card::badgeOf(row);
        QCOMPARE(badge.text, text);
        QCOMPARE(badge.appearance == std::optional(QuibAppearance::danger), danger);
        // Together with the line above this allows just two outcomes: danger, or no appearance at
        // all. Without it a resolved row with some other appearance would pass, since that also
        // differs from danger.
        QCOMPARE(badge.appearance.has_value(), danger); // "approved" is a status word
    }

    void theListFollowsTheFilterAndSaysWhenEmpty()
    {
        TestApp app;
        // The reply depends on the query, so the list can only become empty if the chosen filter
        // really reaches the server.
        app.server.on(QStringLiteral("GET"), kLogs, [](const RecordedRequest &request) {
            if (request.queryValue(QStringLiteral("status")) == QLatin1String("resolved")) {
                return FakeReply::json({ { "data", Json::array() } });
            }
            // The innermost braces make one object and the pair around them an array, so "data" is
            // a list of one log.
            return FakeReply::json(
                { { "data", { { { "id", 4 }, { "exception", "QueryException" } } } } });
        });
        ErrorLogsScreen screen;
        screen.show();
        QTRY_COMPARE(screen.model()->rowCount(), 1);
        // No chip has been touched yet, so this fixes the starting filter: open logs, with the
        // first chip checked to match.
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("status=open"));
        QVERIFY(screen.filterBar()->chips()[0]->isChecked());

        QTest::mouseClick(screen.filterBar()->chips()[1], Qt::LeftButton); // "Resolved"
        // The chip writes its choice to the shared provider at once, which is why this is compared
        // without polling.
        QCOMPARE(app.container.read(errorLogFilterProvider), QStringLiteral("resolved"));
        const auto emptyShown = [&screen] {
            // The labels are searched again on each poll, because the one with the empty text may
            // appear only after the second reply. A hidden label does not count, and the blank
            // after the full stop is part of the compared text.
            const auto texts = screen.findChildren<QLabel *>();
            return std::any_of(texts.begin(), texts.end(), [](QLabel *label) {
                return label->text() == QStringLiteral("No errors. ") && label->isVisible();
            });
        };
        QTRY_VERIFY(emptyShown());
        QVERIFY(screen.filterBar()->chips()[1]->isChecked());
    }

    void theCardShowsOnlyWhatTheLogHas_data()
    {
        QTest::addColumn<Json>("log");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("trace");
        // Message, Occurrences and Status are shown even when the log lacks them: an empty
        // message, a count of 1 and "pending". The other rows are left out when their data is
        // missing.
        QTest::newRow("nothing but an id")
            << Json { { "id", 4 } } << QStringList { "Message=", "Occurrences=1", "Status=pending" }
            << false;
        // Without a method the row holds the bare URL, with no blank in front of it.
        QTest::newRow("a URL alone is the request")
            << Json { { "id", 4 }, { "url", "https://x.test/api/a" } }
            << QStringList { "Message=", "Request=https://x.test/api/a", "Occurrences=1",
                   "Status=pending" }
            << false;
        QTest::newRow("in full") << Json { { "id", 4 }, { "exception", "QueryException" },
            { "message", "Deadlock" }, { "file", "app/Order.php" }, { "line", 12 },
            { "method", "POST" }, { "url", "https://x.test/api/orders" }, { "occurrences", 3 },
            { "trace", "#0 app/Order.php(12)\n#1 {main}" }, { "resolved", true },
            { "resolved_by", "Juma" },
            { "user", { { "name", "Amina" }, { "email", "amina@x.test" } } } }
                                 << QStringList { "Message=Deadlock", "Location=app/Order.php:12",
                                        "Request=POST https://x.test/api/orders", "Occurrences=3",
                                        "User=Amina (amina@x.test)", "Status=approved",
                                        "Resolved by=Juma" }
                                 << true;
        // The location drops its colon when there is no line number, but the user's brackets stay
        // when the e-mail is missing, giving "Amina ()".
        QTest::newRow("a file without a line, a user without e-mail")
            << Json { { "id", 4 }, { "file", "app/Order.php" },
                   { "user", { { "name", "Amina" } } } }
            << QStringList { "Message=", "Location=app/Order.php", "Occurrences=1", "User=Amina ()",
                   "Status=pending" }
            << false;
    }

    void theCardShowsOnlyWhatTheLogHas()
    {
        QFETCH(Json, log);
        QFETCH(QStringList, rows);
        QFETCH(bool, trace);
        TestApp app;
        app.server.on(QStringLiteral("GET"), kLog, FakeReply::json({ { "data", log } }));
        ErrorLogDetailScreen screen(4);
        screen.show();
        // The comparisons below do not poll, so the loaded state has to be reached first.
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(logRows(screen), rows);
        auto *traceView = screen.findChild<PlainTextView *>();
        // The trace view must not exist at all for a log without a trace; an empty one would fail
        // here.
        QCOMPARE(traceView != nullptr, trace);
        if (trace) {
            QCOMPARE(traceView->toPlainText(), QStringLiteral("#0 app/Order.php(12)\n#1 {main}"));
            // A trace keeps its lines, in fixed-width letters.
            QVERIFY(traceView->look().monospace && !traceView->look().wrap);
        }
    }

    void markResolvedReloadsTheLogAndTheList()
    {
        TestApp app;
        ShownNavigator shown;
        // Read by the server's thread, which may outlive the test's frame.
        auto resolved = std::make_shared<std::atomic<bool>>(false);
        app.server.on(QStringLiteral("GET"), kLogs, [resolved](const RecordedRequest &) {
            return FakeReply::json(
                { { "data", { { { "id", 4 }, { "resolved", resolved->load() } } } } });
        });
        // Both GET replies read the one flag that the POST sets, so after resolving, the list and
        // the detail agree on the new state at their next load.
        app.server.on(QStringLiteral("GET"), kLog, [resolved](const RecordedRequest &) {
            return FakeReply::json(
                { { "data", { { "id", 4 }, { "resolved", resolved->load() } } } });
        });
        app.server.on(QStringLiteral("POST"), kLog + QStringLiteral("/resolve"),
            [resolved](const RecordedRequest &) {
                *resolved = true;
                // The server's own message differs from the notice expected below, which shows
                // that the screen uses its own words on success.
                return FakeReply::json({ { "message", "Not shown." } });
            });
        auto *list = new ErrorLogsScreen;
        shown.navigator.open(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        CardListView *cards = list->list();
        // An item view receives mouse events on its viewport, and visualRect() is in viewport
        // coordinates, so the centre of row 0 can be passed on unchanged.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
            cards->visualRect(list->model()->index(0, 0)).center());
        // The cast gives null if the click opened nothing or another page, and the check after it
        // ends the test before the pointer is used.
        auto *detail = qobject_cast<ErrorLogDetailScreen *>(shown.navigator.top());
        QVERIFY(detail);
        // The button may still be null straight after opening, as the page has yet to load its
        // log.
        QTRY_VERIFY(detail->stateButton());
        QCOMPARE(detail->stateButton()->text(), QStringLiteral("Mark resolved"));

        // A second click while the first runs sends nothing more.
        QTest::mouseClick(detail->stateButton(), Qt::LeftButton);
        // The running action locks the delete button too, not only the button that was pressed.
        QVERIFY(!detail->deleteButton()->isEnabled());
        QTest::mouseClick(detail->stateButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Marked resolved.")));
        QTRY_COMPARE(detail->stateButton()->text(), QStringLiteral("Reopen"));
        QCOMPARE(logRows(*detail).constLast(), QStringLiteral("Status=approved"));
        QCOMPARE(count(app, "POST", kLog + QStringLiteral("/resolve")), 1);
        // One load from opening the list and one after resolving make 2.
        QTRY_COMPARE(count(app, "GET", kLogs), 2);
        QVERIFY(detail->stateButton()->isEnabled());
    }

    void aFailedDeleteStillReturnsToTheList()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(
            QStringLiteral("GET"), kLogs, FakeReply::json({ { "data", { { { "id", 4 } } } } }));
        app.server.on(
            QStringLiteral("GET"), kLog, FakeReply::json({ { "data", { { "id", 4 } } } }));
        // The 409 makes the deletion fail while both GET replies keep working.
        app.server.on(QStringLiteral("DELETE"), kLog,
            FakeReply::json({ { "message", "Log is locked." } }, 409));
        auto *list = new ErrorLogsScreen;
        shown.navigator.open(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        auto *detail = new ErrorLogDetailScreen(4);
        shown.navigator.open(detail);
        QTRY_VERIFY(detail->deleteButton());
        // Unlike deleting a contact message, this asks nothing first: the click alone sends the
        // DELETE.
        QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.navigator.top(), list);
        // Checked without polling, so the notice must already be up when the list is back on top.
        // A failure shows the server's message.
        QVERIFY(shown.noticeShown(QStringLiteral("Log is locked.")));
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(count(app, "GET", kLogs), 1); // nothing changed, nothing reloaded
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc file included after the class; without it the
// class's meta-object code would be missing at link time.
ZELQA_TEST(ErrorLogScreensTest);
#include "error_log_screens_test.moc"
