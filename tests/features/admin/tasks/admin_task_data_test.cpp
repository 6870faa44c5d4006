/*
 * Checks how task replies become records and how records become words, without opening a screen.
 * Some tests hand JSON straight to `AdminTaskRow::fromJson`; the list and create tests go through
 * `AdminTasksRepository` over a fake server, which covers the request and the parsing together.
 * Helpers flatten a result into one string, and a failed parse becomes the value `kFails`, so a
 * data row states its outcome in a single column. The last tests call the `task_text` functions
 * for colours, dates and people.
 */
#include "core/json.h"
#include "data/admin/admin_tasks_repository.h"
#include "features/admin/tasks/admin_task_text.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>

namespace admin_task_data_test {

using shown_values::kFails;
using shown_values::shown;

/// The fields of a task that have a rule of their own, as one line.
QString summary(const Json &json)
{
    // Only a `JsonParseError` is turned into `kFails`; any other exception still escapes and ends
    // the test.
    try {
        const AdminTaskRow task = AdminTaskRow::fromJson(json);
        QStringList comments;
        for (const AdminTaskComment &comment : task.comments) {
            comments << comment.userName;
        }
        return QStringList { task.status.text, task.statusLabel, task.priority,
            task.overdue ? "overdue" : "not overdue", shown(task.assignedTo), comments.join(u',') }
            .join(u'|');
    } catch (const JsonParseError &) {
        return kFails;
    }
}

// Keeps the order in which `request.query` holds the pairs and adds no encoding, so a search for
// `tax form` appears with its blank.
QString query(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &[key, value] : request.query) {
        pairs << key + u'=' + value;
    }
    return pairs.join(u'&');
}

// Asks for the three views by name, so a count the server left out is spelt `absent` instead of
// vanishing from the line.
QString counts(const AdminTaskPage &page)
{
    QStringList shownCounts;
    for (const QString view : { "mine", "given", "all" }) {
        shownCounts << view + u'=' + shown(page.countOf(view));
    }
    return shownCounts.join(u',');
}

} // namespace admin_task_data_test

using namespace admin_task_data_test;

class AdminTaskDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void taskRecord_data()
    {
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << Json { { "id", 1 } } << "todo||normal|not overdue|absent|";
        // Fractions are cut, not rounded: 4.7 gives assignee 4. The id 1.9 must be accepted as
        // well, though the line does not show it.
        QTest::newRow("sent") << Json { { "id", 1.9 }, { "status", "done" },
            { "status_label", "Done" }, { "priority", "urgent" }, { "overdue", true },
            { "assigned_to", 4.7 }, { "comments", { { { "id", 3 }, { "user_name", "Rehema" } } } } }
                              << "done|Done|urgent|overdue|4|Rehema";
        // A null reads like a key that was left out, hence the same line as `defaults`.
        QTest::newRow("nulls") << Json { { "id", 1 }, { "status", nullptr },
            { "comments", nullptr } }
                               << "todo||normal|not overdue|absent|";
        QTest::newRow("a status the client does not know, kept as sent") << Json { { "id", 1 },
            { "status", "blocked" } } << "blocked||normal|not overdue|absent|";
        // A comment may lack its writer but not its id: in a row further down a single comment
        // without one fails the whole task.
        QTest::newRow("comment without writer")
            << Json { { "id", 1 }, { "comments", { { { "id", 3 } } } } }
            << "todo||normal|not overdue|absent|Someone";
        // The number 1 is not taken as true, and it does not fail the record either.
        QTest::newRow("overdue only for true")
            << Json { { "id", 1 }, { "overdue", 1 } } << "todo||normal|not overdue|absent|";
        QTest::newRow("comment without id")
            << Json { { "id", 1 }, { "comments", { { { "body", "x" } } } } } << kFails;
        QTest::newRow("no id") << Json { { "title", "x" } } << kFails;
        // Leaving the title out is accepted, as `defaults` shows, but a title of the wrong type
        // fails.
        QTest::newRow("title of another type") << Json { { "id", 1 }, { "title", 5 } } << kFails;
    }

    void taskRecord()
    {
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QCOMPARE(summary(json), expected);
    }

    void listQuery_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QString>("expected");
        // An empty search leaves `q` out of the query altogether; it is not sent as `q=`.
        QTest::newRow("no search") << "" << qint64(1) << "view=given&status=any&page=1";
        QTest::newRow("search") << "tax form" << qint64(3)
                                << "view=given&status=any&q=tax form&page=3";
    }

    void listQuery()
    {
        QFETCH(QString, q);
        QFETCH(qint64, page);
        QFETCH(QString, expected);
        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/tasks"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminTasksRepository repository(api.client);
        // The arguments run search, status, view, page, while the query starts with the view.
        // Three of them are texts, so a swap would compile and show only in the comparison below.
        runTask(repository.tasks(q, QStringLiteral("any"), QStringLiteral("given"), page));
        QCOMPARE(query(api.server.lastRequest()), expected);
    }

    void listPage_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("expected"); // current/last, counts, can_see_all
        const Json rows = { { { "id", 1 } }, { { "id", 2 } } };
        // When the server names no page, both numbers fall back to the page asked for, which is 2
        // in `listPage`.
        QTest::newRow("no meta") << Json { { "data", rows } }
                                 << "2/2 mine=absent,given=absent,all=absent false";
        QTest::newRow("null meta") << Json { { "data", rows }, { "meta", nullptr } }
                                   << "2/2 mine=absent,given=absent,all=absent false";
        // The server's page wins over the one asked for: 1/4, although page 2 was requested. A
        // count of 31.0 is read as the whole number 31.
        QTest::newRow("counts, one null") << Json { { "data", rows },
            { "meta",
                { { "current_page", 1 }, { "last_page", 4 }, { "total", 31 },
                    { "counts", { { "mine", 3 }, { "given", nullptr }, { "all", 31.0 } } },
                    { "can_see_all", true } } } }
                                          << "1/4 mine=3,given=absent,all=31 true";
        // Text is not converted to a number, and one bad count fails the whole page.
        QTest::newRow("a count of text")
            << Json { { "data", rows }, { "meta", { { "counts", { { "mine", "3" } } } } } }
            << kFails;
        // `total` is not in the printed line, yet text there still fails the page.
        QTest::newRow("a total of text")
            << Json { { "data", rows }, { "meta", { { "total", "31" } } } } << kFails;
        // The meta may be missing, as above, but the rows may not: an absent `data` is an error
        // and not an empty list.
        QTest::newRow("no rows") << Json { { "meta", Json::object() } } << kFails;
    }

    void listPage()
    {
        QFETCH(Json, reply);
        QFETCH(QString, expected);
        TestApi api;
        api.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/tasks"), FakeReply::json(reply));
        AdminTasksRepository repository(api.client);
        QString got;
        try {
            // A parse error comes out of `runTask`, so the call has to stand inside the `try`.
            const AdminTaskPage page = runTask(
                repository.tasks(QString(), QStringLiteral("open"), QStringLiteral("mine"), 2));
            QCOMPARE(page.data.size(), 2u);
            got = QStringLiteral("%1/%2 %3 %4")
                      .arg(page.currentPage)
                      .arg(page.lastPage)
                      .arg(counts(page), page.canSeeAll ? "true" : "false");
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    void createReadsTheNewId_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("id");
        QTest::newRow("id") << Json { { "data", { { "id", 41 } } } } << "41";
        // An answer without a usable id gives `absent` and no error. The task exists by then, so
        // the caller can still report success without having a page to open.
        QTest::newRow("no id") << Json { { "data", { { "title", "x" } } } } << "absent";
        QTest::newRow("id of text") << Json { { "data", { { "id", "41" } } } } << "absent";
        QTest::newRow("no data") << Json { { "message", "Task created." } } << "absent";
    }

    void createReadsTheNewId()
    {
        QFETCH(Json, reply);
        QFETCH(QString, id);
        TestApi api;
        api.server.on(
            QStringLiteral("POST"), QStringLiteral("/admin/tasks"), FakeReply::json(reply, 201));
        AdminTasksRepository repository(api.client);
        // Only the title is set; `normal` and the nulls in the body below come from the defaults
        // of the argument.
        const std::optional<qint64> created
            = runTask(repository.create({ .title = QStringLiteral("Call the bank") }));
        QCOMPARE(shown(created), id);
        // Every key goes out, the absent ones as null.
        QCOMPARE(api.server.lastRequest().json(),
            Json({ { "title", "Call the bank" }, { "description", nullptr },
                { "priority", "normal" }, { "due_at", nullptr }, { "assigned_to", nullptr } }));
    }

    void statusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("appearance");
        QTest::newRow("done") << "done" << int(QuibAppearance::success);
        QTest::newRow("in progress") << "in_progress" << int(QuibAppearance::info);
        QTest::newRow("cancelled") << "cancelled" << int(QuibAppearance::danger);
        QTest::newRow("to do") << "todo" << int(QuibAppearance::warning);
        QTest::newRow("a word of the server") << "blocked" << int(QuibAppearance::warning);
    }

    void statusColours()
    {
        QFETCH(QString, status);
        QFETCH(int, appearance);
        // Parsed from JSON and not set by hand, so the step from the word to `kind` is tested
        // along with the colour.
        const AdminTaskRow task
            = AdminTaskRow::fromJson(Json { { "id", 1 }, { "status", status.toStdString() } });
        QCOMPARE(int(task_text::statusAppearance(task.status.kind)), appearance);
    }

    void due_data()
    {
        QTest::addColumn<std::optional<QString>>("dueAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << std::optional<QString>("2026-03-04") << "4 Mar 2026";
        // The date as written, whatever the zone: no day earlier or later.
        QTest::newRow("late UTC") << std::optional<QString>("2026-03-04T23:30:00Z") << "4 Mar 2026";
        // In UTC this moment is 19:30 on 3 March, so converting the zone would show a day too
        // early. It also has a blank where the row above has a `T`.
        QTest::newRow("early, ahead of UTC")
            << std::optional<QString>("2026-03-04 00:30:00+05:00") << "4 Mar 2026";
        // Text that cannot be read as a date is passed through unchanged, so the user still sees
        // what the server holds.
        QTest::newRow("not a date") << std::optional<QString>("next Friday") << "next Friday";
        QTest::newRow("absent") << std::optional<QString>() << "";
    }

    void due()
    {
        QFETCH(std::optional<QString>, dueAt);
        // This local hides the helper `shown` inside the function.
        QFETCH(QString, shown);
        QCOMPARE(task_text::due(dueAt), shown);
    }

    void cardLines_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("people");
        QTest::newRow("mine") << "mine" << true << "From Rehema";
        // The two gaps read differently: a missing giver is a dash, a missing assignee is "nobody
        // yet".
        QTest::newRow("mine, no giver") << "mine" << false << "From —";
        QTest::newRow("given") << "given" << true << "To Omari";
        QTest::newRow("given to nobody") << "given" << false << "To nobody yet";
        QTest::newRow("all") << "all" << true << "From Rehema to Omari";
        QTest::newRow("all, nobody") << "all" << false << "From — to nobody yet";
    }

    void cardLines()
    {
        QFETCH(QString, view);
        QFETCH(bool, named);
        QFETCH(QString, people);
        AdminTaskRow task;
        // Both names are set or left out together, so no row has a giver without an assignee or
        // the reverse.
        if (named) {
            task.creatorName.emplace(QStringLiteral("Rehema"));
            task.assigneeName.emplace(QStringLiteral("Omari"));
        }
        QCOMPARE(task_text::people(task, view), people);
    }

    void dueBadgeSaysOverdue()
    {
        AdminTaskRow task;
        // Without a due date there is no badge text at all.
        QCOMPARE(task_text::dueBadge(task), QString());
        task.dueAt = QStringLiteral("2026-03-04");
        QCOMPARE(task_text::dueBadge(task), QStringLiteral("Due 4 Mar 2026"));
        // The wording follows the flag in the record: the date stays the same and only `overdue`
        // changes, so the result does not hang on today's date.
        task.overdue = true;
        QCOMPARE(task_text::dueBadge(task), QStringLiteral("Overdue · 4 Mar 2026"));
    }
};

ZELQA_TEST(AdminTaskDataTest);
#include "admin_task_data_test.moc"
