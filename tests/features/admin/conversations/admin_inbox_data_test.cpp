/*
 * Pins down how the admin repository talks to the chat endpoints: the query it builds, the
 * defaults it fills in, and the bodies it writes. A test registers a canned reply on a TestApi,
 * runs one repository call to its end with runTask, and compares either the returned data or the
 * recorded request. Small helpers flatten queries, counts and rows into single strings, so a data
 * table can state the whole expected result and a failure shows all of it at once. No screen is
 * involved.
 */
#include "core/json.h"
#include "data/admin/admin_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>

namespace admin_inbox_data_test {

// Joins the pairs in the order the request holds them, so the expected strings fix the order of
// the parameters as well as their values.
QString queryOf(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &[key, value] : request.query) {
        pairs << key + u'=' + value;
    }
    return pairs.join(u'&');
}

// Writes the counts as "all=9 unread=0"; an inbox without counts gives an empty string.
QString countsOf(const AdminInbox &inbox)
{
    QStringList shown;
    for (const auto &[key, count] : inbox.counts) {
        shown << key + u'=' + QString::number(count);
    }
    return shown.join(u' ');
}

// Optional fields print "absent" when they are not set, which keeps them apart from a text that is
// set but empty. An empty email simply leaves nothing between two bars.
QString rowOf(const AdminConversation &row)
{
    return QStringList { QString::number(row.id), row.userName, row.userEmail,
        QString::number(row.unread), row.online ? "online" : "away",
        row.lastMessage.value_or("absent"), row.lastFromAdmin ? "team" : "member",
        row.updatedAgo.value_or("absent") }
        .join(u'|');
}

class AdminInboxDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inboxQuery_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("period"); // empty: none
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("query");

        // Period and search disappear from the query when they are empty, while status and page
        // are sent even for the first page.
        QTest::newRow("status and page always") << "all"
                                                << ""
                                                << "" << 1 << "status=all&page=1";
        QTest::newRow("every filter")
            << "unread"
            << "7d"
            << "amina" << 3 << "status=unread&period=7d&search=amina&page=3";
        // The filters are independent: a period is sent without a search, and no empty "search="
        // appears.
        QTest::newRow("a period alone") << "online"
                                        << "today"
                                        << "" << 1 << "status=online&period=today&page=1";
    }

    void inboxQuery()
    {
        QFETCH(QString, status);
        QFETCH(QString, period);
        QFETCH(QString, search);
        QFETCH(int, page);
        QFETCH(QString, query);

        TestApi api;
        // The reply matters only in that it can be parsed, which lets the call finish; the test
        // looks at the request.
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminRepository repository(api.client);
        // A table column of type QString cannot hold "no period", so an empty cell is turned into
        // nullopt here. The search is passed on as it is, even when empty.
        runTask(repository.conversations(
            status, period.isEmpty() ? std::nullopt : std::optional(period), search, page));
        QCOMPARE(queryOf(api.server.lastRequest()), query);
    }

    void inboxPage_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("pages"); // "current/last" for page 2 asked

        // A row with just an id is enough. A missing name becomes a dash, and the missing page
        // numbers both take the page that was asked for, giving "2/2" with no further page to
        // load.
        QTest::newRow("defaults, no meta")
            << Json { { "data", { { { "id", 4 } } } } } << "4|—||0|away|absent|member|absent"
            << ""
            << "2/2";
        // Fractions are cut off, not rounded: 3.9 unread becomes 3 and 2.7 online becomes 2. A
        // null count reads as 0 and keeps its key.
        QTest::newRow("every key")
            << Json { { "data",
                          { { { "id", 5 }, { "user_name", "Amina" }, { "user_email", "a@x.tz" },
                              { "unread", 3.9 }, { "online", true }, { "last_message", "Hi" },
                              { "last_from_admin", true }, { "updated_ago", "5 min ago" } } } },
                   { "meta",
                       { { "counts", { { "all", 9 }, { "unread", nullptr }, { "online", 2.7 } } },
                           { "current_page", 2 }, { "last_page", 4 } } } }
            << "5|Amina|a@x.tz|3|online|Hi|team|5 min ago"
            << "all=9 unread=0 online=2"
            << "2/4";
        // The number 1 and the text "yes" do not count as true, so the row reads "away" and
        // "member" as if both keys were missing.
        QTest::newRow("only JSON true is true") << Json { { "data",
            { { { "id", 6 }, { "online", 1 }, { "last_from_admin", "yes" } } } } }
                                                << "6|—||0|away|absent|member|absent"
                                                << ""
                                                << "2/2";
    }

    void inboxPage()
    {
        QFETCH(Json, reply);
        QFETCH(QString, rows);
        QFETCH(QString, counts);
        QFETCH(QString, pages);

        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"), FakeReply::json(reply));
        AdminRepository repository(api.client);
        // Page 2 is asked for on purpose, because a fallback to page 1 would then be noticed in
        // the rows without meta.
        const AdminInbox inbox
            = runTask(repository.conversations(QStringLiteral("all"), std::nullopt, {}, 2));
        QStringList shown;
        for (const AdminConversation &row : inbox.data) {
            shown << rowOf(row);
        }
        // Rows are joined by line breaks, so an additional row in the result would change the
        // string and fail the comparison.
        QCOMPARE(shown.join(u'\n'), rows);
        QCOMPARE(countsOf(inbox), counts);
        QCOMPARE(QStringLiteral("%1/%2").arg(inbox.currentPage).arg(inbox.lastPage), pages);
    }

    void conversationNeedsItsMessages_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("messages"); // -1: the parse fails

        QTest::newRow("messages") << Json {
            { "messages", { { { "id", 1 }, { "from_admin", true } } } }
        } << 1;
        // An empty list is a valid conversation; it is told apart from a missing one, which fails.
        QTest::newRow("empty list") << Json { { "messages", Json::array() } } << 0;
        // Unlike the inbox fields, "messages" has no default: leaving it out makes the whole parse
        // fail, and so does a value that is not a list.
        QTest::newRow("missing") << Json { { "data", Json::array() } } << -1;
        QTest::newRow("not a list") << Json { { "messages", "none" } } << -1;
    }

    void conversationNeedsItsMessages()
    {
        QFETCH(Json, reply);
        QFETCH(int, messages);

        TestApi api;
        api.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/chat/12"), FakeReply::json(reply));
        AdminRepository repository(api.client);
        if (messages < 0) {
            // The parse error has to travel through the task and come out of runTask as an
            // exception of this very type.
            QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repository.conversation(12)));
            // Stops here because the line below would ask again and throw outside the expected
            // check.
            return;
        }
        QCOMPARE(int(runTask(repository.conversation(12)).size()), messages);
    }

    void autoReplyReadsTheTopLevel_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("settings");

        // An empty object is accepted and gives the defaults: switched off, 10 minutes, no
        // message.
        QTest::newRow("defaults") << Json::object() << "off|10|";
        // The {name} placeholder has to come through unchanged.
        QTest::newRow("set") << Json { { "enabled", true }, { "minutes", 30 },
            { "message", "Hi {name}" } }
                             << "on|30|Hi {name}";
        // Values nested under "data" are ignored without an error, so the result is the default 10
        // and not the 5 given there.
        QTest::newRow("wrapped in data: not read")
            << Json { { "data", { { "enabled", true }, { "minutes", 5 } } } } << "off|10|";
    }

    void autoReplyReadsTheTopLevel()
    {
        QFETCH(Json, reply);
        QFETCH(QString, settings);

        TestApi api;
        api.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/auto-reply"),
            FakeReply::json(reply));
        AdminRepository repository(api.client);
        const AutoReplySettings read = runTask(repository.autoReply());
        // Folds the three settings into one string, for example "on|30|Hi {name}".
        QCOMPARE(QStringLiteral("%1|%2|%3")
                     .arg(read.enabled ? "on" : "off")
                     .arg(read.minutes)
                     .arg(read.message),
            settings);
    }

    void writesSendTheirBodies()
    {
        TestApi api;
        api.server.on(QStringLiteral("POST"), QStringLiteral("/admin/chat/12"),
            FakeReply::json({ { "data", { { "id", 40 }, { "from_admin", true } } } }));
        // This answer has a message but no settings, so the save must succeed without reading any
        // back.
        api.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/chat/auto-reply"),
            FakeReply::json({ { "message", "Saved." } }));
        AdminRepository repository(api.client);
        // The id 40 can come only from the server's answer, so this proves that the stored message
        // is returned and not a local copy.
        QCOMPARE(runTask(repository.replyToConversation(12, QStringLiteral("On its way"))).id, 40);
        QCOMPARE(api.server.lastRequest().json(), (Json { { "body", "On its way" } }));
        // The message is passed before the minutes. The full body comparison catches mixed-up
        // arguments as well as additional keys.
        runTask(repository.saveAutoReply(true, QStringLiteral("Hello {name}"), 15));
        QCOMPARE(api.server.lastRequest().json(),
            (Json { { "enabled", true }, { "minutes", 15 }, { "message", "Hello {name}" } }));
    }
};

ZELQA_TEST(AdminInboxDataTest);

} // namespace admin_inbox_data_test
#include "admin_inbox_data_test.moc"
