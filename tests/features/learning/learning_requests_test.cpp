/*
 * Runs the learning repository and its providers against a fake server, checking what they send
 * and what they make of the replies. The table-driven tests carry plain strings: a row's call name
 * is looked up in a map of lambdas, the lambda starts the coroutine, runTask waits for it, and the
 * recorded request is compared with the row. Reply tests go the other way, feeding raw bodies in
 * and comparing the parsed result as text. Each row builds its own server and repository, so
 * request counts start from zero. The last test goes through the provider container instead and
 * counts loads per path.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>

namespace learning_requests_test {

using Call = std::function<QCoro::Task<>(LearningRepository &)>;

// Repository calls return tasks of different result types, which could not share one map. Awaiting
// the task and discarding its value turns them into the same QCoro::Task<>. The task is taken by
// value so that it lives in this coroutine's frame until it has finished.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    // An exception from the inner task is rethrown here and leaves through the outer one, so a
    // failed call still reaches the caller of runTask.
    co_await std::move(task);
}

// Every repository call the rows name, with the arguments the row's name says.
const std::map<QString, Call> &calls()
{
    // The keys must match the row names letter for letter, since the lookup uses at(), which
    // throws on an unknown key. The lambdas take the repository by reference, so it has to outlive
    // the returned task. deleteComment needs no wrapper because its task already has no result.
    static const std::map<QString, Call> all {
        { "home", [](LearningRepository &r) { return dropResult(r.home()); } },
        { "categories", [](LearningRepository &r) { return dropResult(r.categories()); } },
        { "category",
            [](LearningRepository &r) { return dropResult(r.category("data-science")); } },
        { "instructor", [](LearningRepository &r) { return dropResult(r.instructor(7)); } },
        { "progressDashboard",
            [](LearningRepository &r) { return dropResult(r.progressDashboard()); } },
        { "lesson", [](LearningRepository &r) { return dropResult(r.lesson("l1")); } },
        { "deleteComment", [](LearningRepository &r) { return r.deleteComment("l1", 42); } },
        { "rooms", [](LearningRepository &r) { return dropResult(r.rooms("live")); } },
        { "room", [](LearningRepository &r) { return dropResult(r.room("r1")); } },
        { "enroll", [](LearningRepository &r) { return dropResult(r.enroll("ai")); } },
        { "course", [](LearningRepository &r) { return dropResult(r.course("ai")); } },
        { "courses", [](LearningRepository &r) { return dropResult(r.courses("")); } },
        { "courses mine", [](LearningRepository &r) { return dropResult(r.courses("ai", true)); } },
        { "lessons status",
            [](LearningRepository &r) { return dropResult(r.lessons("", "completed")); } },
        { "lessons search", [](LearningRepository &r) { return dropResult(r.lessons("intro")); } },
        { "instructors", [](LearningRepository &r) { return dropResult(r.instructors("")); } },
        { "instructors c++",
            [](LearningRepository &r) { return dropResult(r.instructors("c++")); } },
        { "calendar", [](LearningRepository &r) { return dropResult(r.calendar("2026-03")); } },
        { "calendar empty", [](LearningRepository &r) { return dropResult(r.calendar("")); } },
        { "lesson odd slug",
            [](LearningRepository &r) { return dropResult(r.lesson("a/b?c#d")); } },
        { "room odd slug", [](LearningRepository &r) { return dropResult(r.room("a/b?c#d")); } },
    };
    return all;
}

// Calls that put a slug into the path, for the rows that check refused slugs.
using SlugCall = std::function<QCoro::Task<>(LearningRepository &, const QString &)>;
const std::map<QString, SlugCall> &slugCalls()
{
    // The comment id is fixed at 1 so that only the slug varies. The slug is passed by reference,
    // so the caller's string must stay alive until the task is done.
    static const std::map<QString, SlugCall> all {
        { "category",
            [](LearningRepository &r, const QString &s) { return dropResult(r.category(s)); } },
        { "lesson",
            [](LearningRepository &r, const QString &s) { return dropResult(r.lesson(s)); } },
        { "deleteComment",
            [](LearningRepository &r, const QString &s) { return r.deleteComment(s, 1); } },
        { "room", [](LearningRepository &r, const QString &s) { return dropResult(r.room(s)); } },
        { "enroll",
            [](LearningRepository &r, const QString &s) { return dropResult(r.enroll(s)); } },
        { "course",
            [](LearningRepository &r, const QString &s) { return dropResult(r.course(s)); } },
    };
    return all;
}

// Lists get an empty "data" list, everything else a "data" object any record accepts.
FakeReply anyReply(const RecordedRequest &request)
{
    // Matching is on the whole path, without the /api prefix that rawPath carries.
    // "/learning/rooms" therefore gets a list, while "/learning/rooms/r1" falls through to the
    // object.
    static const QStringList lists { "/learning/categories", "/learning/rooms", "/learning/courses",
        "/learning/videos", "/learning/instructors" };
    if (lists.contains(request.path)) {
        return FakeReply::json({ { "data", Json::array() } });
    }
    // The slug is there because a record can be refused without one, as the "rooms room without
    // slug" row shows.
    return FakeReply::json({ { "data", { { "slug", "x" } } } });
}

// Stands in the expected column for a parse failure, so one string comparison covers both
// outcomes. It must differ from any text a successful call could yield.
const QString kFails = QStringLiteral("<fails>");

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Because
// Q_OBJECT sits in a .cpp file, the moc output has to be included at the end.
class LearningRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAsTheServerSeesThem_data()
    {
        // Columns must be declared before the first row, in the order the values are streamed, and
        // QFETCH finds them by these names.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QString>("rawQuery");

        // The call name doubles as the row's label and the map key. Leaving out the query asserts
        // that the request carries none.
        const auto row
            = [](const char *call, const char *method, const char *path, const char *query = "") {
                  QTest::newRow(call) << QString::fromLatin1(call) << QString::fromLatin1(method)
                                      << QString::fromLatin1(path) << QString::fromLatin1(query);
              };
        row("home", "GET", "/api/learning");
        row("categories", "GET", "/api/learning/categories");
        row("category", "GET", "/api/learning/categories/data-science");
        row("instructor", "GET", "/api/learning/instructors/7");
        row("progressDashboard", "GET", "/api/learning/progress");
        row("lesson", "GET", "/api/learning/videos/l1");
        row("deleteComment", "DELETE", "/api/learning/videos/l1/comments/42");
        row("rooms", "GET", "/api/learning/rooms", "tab=live");
        row("room", "GET", "/api/learning/rooms/r1");
        row("enroll", "POST", "/api/learning/courses/ai/enroll");
        row("course", "GET", "/api/learning/courses/ai");
        // The search text here is empty and is left out of the query, rather than being sent as
        // "q=".
        row("courses", "GET", "/api/learning/courses");
        // The query is compared as one string, so the order matters too: q comes before mine.
        row("courses mine", "GET", "/api/learning/courses", "q=ai&mine=1");
        row("lessons status", "GET", "/api/learning/videos", "status=completed");
        row("lessons search", "GET", "/api/learning/videos", "q=intro");
        row("instructors", "GET", "/api/learning/instructors");
        // A bare plus in a query is commonly read as a space, so "c++" has to travel as "c%2B%2B".
        row("instructors c++", "GET", "/api/learning/instructors", "q=c%2B%2B");
        row("calendar", "GET", "/api/learning/calendar", "month=2026-03");
        // Unlike an empty search text, an empty month is still sent, as a key with no value.
        row("calendar empty", "GET", "/api/learning/calendar", "month=");
        // The slug "a/b?c#d" must stay one path segment. Unescaped, the slash would start a new
        // segment, the question mark a query and the hash a fragment.
        row("lesson odd slug", "GET", "/api/learning/videos/a%2Fb%3Fc%23d");
        row("room odd slug", "GET", "/api/learning/rooms/a%2Fb%3Fc%23d");
    }

    void requestsAsTheServerSeesThem()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QString, rawQuery);

        TestApi api;
        // One handler answers the GET, POST and DELETE rows alike, so a wrong method or path shows
        // up in the comparisons below.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        LearningRepository repository(api.client);
        runTask(calls().at(call)(repository));

        // Exactly one request: a repeated or additional fetch fails here, before the last request
        // is examined.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        // The raw form is compared because a decoded path could not tell an escaped slash from a
        // real one.
        QCOMPARE(request.rawPath, rawPath);
        QCOMPARE(request.rawQuery, rawQuery);
        QVERIFY(request.body.isEmpty()); // no call of these sends a body
        // Checks the round trip as well: the escaped query decodes back to the text that was
        // searched for.
        if (call == u"instructors c++") {
            QCOMPARE(request.queryValue(QStringLiteral("q")), QStringLiteral("c++"));
        }
    }

    void slugsThatWouldChangeThePathSendNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("slug");

        // Six calls with three slugs each give 18 rows. An empty slug would leave the path ending
        // at its parent, and "." and ".." are dot segments that URL resolution removes, so
        // "/learning/rooms/.." would point at "/learning".
        for (const auto &[name, call] : slugCalls()) {
            for (const char *slug : { "", ".", ".." }) {
                // The quotes keep the empty slug visible in the row's label, as in: room "".
                QTest::addRow("%s \"%s\"", qPrintable(name), slug) << name << QString(slug);
            }
        }
    }

    void slugsThatWouldChangeThePathSendNothing()
    {
        QFETCH(QString, call);
        QFETCH(QString, slug);

        TestApi api;
        // The server would answer these requests, so the exception expected below cannot be blamed
        // on a missing route.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        LearningRepository repository(api.client);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(slugCalls().at(call)(repository, slug)));
        // The exception alone could also follow a sent request; the zero count shows that the slug
        // was refused beforehand.
        QCOMPARE(api.server.requestCount(), 0);
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");

        QTest::newRow("categories empty")
            << "/learning/categories" << QByteArray(R"({"data":[]})") << "0";
        // The slugs are deliberately out of alphabetical order, so sorting would give "a,b" and
        // fail. The paging data beside the list does not disturb the result.
        QTest::newRow("categories in order")
            << "/learning/categories"
            << QByteArray(R"({"data":[{"slug":"b"},{"slug":"a"}],"meta":{"last_page":3}})")
            << "b,a";
        // A missing list is an error, not the same as the empty list above.
        QTest::newRow("categories without data")
            << "/learning/categories" << QByteArray("{}") << kFails;
        QTest::newRow("categories data object")
            << "/learning/categories" << QByteArray(R"({"data":{"slug":"a"}})") << kFails;
        QTest::newRow("rooms bare list")
            << "/learning/rooms" << QByteArray(R"([{"slug":"r1"}])") << kFails;
        // One bad entry fails the whole list instead of being skipped.
        QTest::newRow("rooms room without slug")
            << "/learning/rooms" << QByteArray(R"({"data":[{"title":"x"}]})") << kFails;
        // The slug is present but at the top level; the room is read only from inside "data".
        QTest::newRow("room without data")
            << "/learning/rooms/r1" << QByteArray(R"({"slug":"r1"})") << kFails;
        // Enrolling reads "message" from the top level, without a "data" wrapper, and falls back
        // to this text when the key is absent.
        QTest::newRow("enroll empty object")
            << "/learning/courses/ai/enroll" << QByteArray("{}") << "You are enrolled.";
        QTest::newRow("enroll with message")
            << "/learning/courses/ai/enroll" << QByteArray(R"({"message":"Welcome aboard!"})")
            << "Welcome aboard!";
        // The fallback depends on the key being absent, not on the text being empty, so an empty
        // message comes back unchanged.
        QTest::newRow("enroll with an empty message")
            << "/learning/courses/ai/enroll" << QByteArray(R"({"message":""})") << "";
        QTest::newRow("enroll not an object")
            << "/learning/courses/ai/enroll" << QByteArray("[]") << kFails;
    }

    void replyShapes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);

        TestApi api;
        // The bytes are served as written, so malformed shapes reach the parser untouched. The
        // same path also selects the repository call below.
        api.server.on(QStringLiteral("*"), path, FakeReply::raw(reply, "application/json"));
        LearningRepository repository(api.client);
        QString got;
        try {
            if (path == u"/learning/categories") {
                QStringList slugs;
                for (const LearningCategoryCard &c : runTask(repository.categories())) {
                    slugs << c.slug;
                }
                // An empty list becomes "0", so it cannot be confused with a result that was never
                // filled in.
                got = slugs.isEmpty() ? QStringLiteral("0") : slugs.join(u',');
            } else if (path == u"/learning/rooms") {
                // Both rooms rows expect a failure. If a body were accepted after all, the count
                // would be "1" and the comparison would fail.
                got = QString::number(runTask(repository.rooms("live")).size());
            } else if (path == u"/learning/rooms/r1") {
                got = runTask(repository.room("r1")).room.slug;
            } else {
                // Any path not named above ends up here, so a row for another endpoint needs its
                // own branch.
                got = runTask(repository.enroll("ai"));
            }
        } catch (const JsonParseError &) {
            // Only a parse error counts as the expected failure; an unrelated exception type is
            // not turned into a match.
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    void refusalIsTheServersMessage()
    {
        TestApi api;
        api.server.on(QStringLiteral("DELETE"), QStringLiteral("/learning/videos/l1/comments/3"),
            FakeReply::json({ { "message", "You cannot delete this comment." } }, 403));
        LearningRepository repository(api.client);
        try {
            runTask(repository.deleteComment("l1", 3));
            // Reached only when the call completes normally, so a swallowed 403 cannot pass
            // unnoticed.
            QFAIL("expected a failure");
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), 403);
            QCOMPARE(e.message(), QStringLiteral("You cannot delete this comment."));
        }
    }

    // Keys compare by value: watching the same filter twice is one load, another filter
    // (an absent status and an empty one differ) is a load of its own.
    void equalProviderKeysShareOneLoad()
    {
        TestApp app;
        app.server.onPrefix(QStringLiteral("GET"), QStringLiteral("/learning/"), anyReply);
        auto &c = app.container;
        // Counts by path alone, so loads with different filters add up under the same path.
        const auto count = [&](const QString &path) {
            return int(app.server.requests(QStringLiteral("GET"), path).size());
        };

        // The callbacks are empty because only the number of loads matters. The results of listen
        // are kept in locals that last until the slot ends.
        const auto mineAi
            = c.listen(coursesProvider(CoursesKey { true, QStringLiteral("ai") }), [] {});
        const auto mineAiAgain
            = c.listen(coursesProvider(CoursesKey { true, QStringLiteral("ai") }), [] {});
        const auto allAi
            = c.listen(coursesProvider(CoursesKey { false, QStringLiteral("ai") }), [] {});
        // Waiting for both keys makes sure their loads are done before counting. Three listens and
        // two futures cover two distinct keys, so two requests are expected; the differing flag
        // alone separates them.
        runTask(c.future(coursesProvider(CoursesKey { true, QStringLiteral("ai") })));
        runTask(c.future(coursesProvider(CoursesKey { false, QStringLiteral("ai") })));
        QCOMPARE(count(QStringLiteral("/learning/courses")), 2);

        const auto noStatus = c.listen(lessonsProvider(LessonsKey { {}, std::nullopt }), [] {});
        // QString() gives an optional that holds an empty string, which does not equal
        // std::nullopt. The two keys therefore load separately, and the third listen joins the
        // first.
        const auto emptyStatus = c.listen(lessonsProvider(LessonsKey { {}, QString() }), [] {});
        const auto noStatusAgain
            = c.listen(lessonsProvider(LessonsKey { {}, std::nullopt }), [] {});
        runTask(c.future(lessonsProvider(LessonsKey { {}, std::nullopt })));
        runTask(c.future(lessonsProvider(LessonsKey { {}, QString() })));
        QCOMPARE(count(QStringLiteral("/learning/videos")), 2);

        // The same rule with a plain string as key: two listens and one future lead to a single
        // request.
        const auto live = c.listen(roomsProvider(QStringLiteral("live")), [] {});
        const auto liveAgain = c.listen(roomsProvider(QStringLiteral("live")), [] {});
        runTask(c.future(roomsProvider(QStringLiteral("live"))));
        QCOMPARE(count(QStringLiteral("/learning/rooms")), 1);
    }
};

ZELQA_TEST(LearningRequestsTest);

} // namespace learning_requests_test

#include "learning_requests_test.moc"
