/*
 * Checks which requests AdminLearningRepository sends and what its writes hand back. Rows name a
 * call from a shared map; the test runs it against a fresh fake server and compares the method,
 * path, query and body of the single request recorded there. Further tests cover types that must
 * be refused before a request is sent, and the notice a write returns for different replies.
 */
#include "core/api_exception.h"
#include "data/admin/admin_learning_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace admin_learning_requests_test {

using LR = AdminLearningRepository;
using LearningCall = std::function<QCoro::Task<>(LR &)>;

// Awaits a task and throws its result away, so calls with different result types all fit
// LearningCall. Exceptions still pass through co_await. The task is taken by value because the
// coroutine may outlive the lambda that created it; a reference would then dangle.
template <typename T> QCoro::Task<> learningDrop(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Sets each field the full row expects in the body. The description has leading blanks and a final
// line break on purpose: the row expects both to arrive untouched.
CourseDraft learningFullCourse()
{
    return { .categoryId = 2,
        .title = QStringLiteral("AI"),
        .summary = QStringLiteral("Short"),
        .description = QStringLiteral("  # Intro\n"),
        .level = QStringLiteral("beginner"),
        .instructorId = 41,
        .access = QStringLiteral("enrolled"),
        .status = QStringLiteral("published"),
        .notify = true };
}

// Every call a row names, with the arguments its name says.
const std::map<QString, LearningCall> &learningCalls()
{
    // The keys must equal the row names in eachCallIsOneRequest_data() letter for letter, since
    // the test looks them up with at().
    static const std::map<QString, LearningCall> all {
        { "overview", [](LR &r) { return learningDrop(r.overview()); } },
        { "guest links on", [](LR &r) { return learningDrop(r.setGuestLinks(true)); } },
        { "categories", [](LR &r) { return learningDrop(r.categories()); } },
        { "new category",
            [](LR &r) {
                // No id means a new category. The missing description is still sent, as null,
                // while the missing position is left out of the body.
                return learningDrop(r.saveCategory(
                    std::nullopt, QStringLiteral("Data"), std::nullopt, std::nullopt));
            } },
        { "edited category without description",
            [](LR &r) {
                // With an id the same method sends a PUT to /categories/3, and the position 2 now
                // appears in the body.
                return learningDrop(r.saveCategory(3, QStringLiteral("Data"), std::nullopt, 2));
            } },
        { "delete category",
            [](LR &r) { return learningDrop(r.deleteCategory(3, QStringLiteral("Old"))); } },
        { "courses", [](LR &r) { return learningDrop(r.courses(QString())); } },
        { "courses searched",
            [](LR &r) { return learningDrop(r.courses(QStringLiteral("ai & ml"))); } },
        { "course", [](LR &r) { return learningDrop(r.course(9)); } },
        { "new course untouched",
            [](LR &r) { return learningDrop(r.saveCourse(std::nullopt, { .categoryId = 2 })); } },
        { "edited course in full",
            [](LR &r) { return learningDrop(r.saveCourse(9, learningFullCourse())); } },
        { "delete course",
            [](LR &r) { return learningDrop(r.deleteCourse(9, QStringLiteral("Old"))); } },
        { "enrol", [](LR &r) { return learningDrop(r.enrol(9, { 7 })); } },
        { "unenrol", [](LR &r) { return learningDrop(r.unenrol(9, 7, QStringLiteral("Left"))); } },
        { "trash", [](LR &r) { return learningDrop(r.trash(std::nullopt)); } },
        { "trash of a type",
            [](LR &r) { return learningDrop(r.trash(QStringLiteral("category"))); } },
        { "restore", [](LR &r) { return learningDrop(r.restore(QStringLiteral("course"), 5)); } },
        { "restore of an odd type",
            [](LR &r) { return learningDrop(r.restore(QStringLiteral("a/b"), 5)); } },
        { "purge",
            [](LR &r) {
                return learningDrop(r.purge(QStringLiteral("course"), 5, QStringLiteral("x")));
            } },
    };
    return all;
}

// Answers a write with a message and a GET with a "data" member, whose kind has to suit the call
// that reads it.
FakeReply learningReply(const RecordedRequest &request)
{
    if (request.method != QLatin1String("GET")) {
        return FakeReply::json({ { "message", "Done." } });
    }
    // These three paths get an empty array; the overview and a single course get an empty object.
    // The query is not part of the path, so a search or a trash type gets the same answer as the
    // plain list.
    const bool list = request.path == QLatin1String("/admin/learning/categories")
        || request.path == QLatin1String("/admin/learning/courses")
        || request.path == QLatin1String("/admin/learning/trash");
    return FakeReply::json({ { "data", list ? Json::array() : Json::object() } });
}

} // namespace admin_learning_requests_test

using namespace admin_learning_requests_test;

class AdminLearningRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists the request expected for one call; the fields left out by a row default to an
    // empty query and no body.
    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("body"); // empty: none at all

        const QString base = QStringLiteral("/admin/learning");
        // The name serves twice, as the label of the row and as the key of the call to run. Paths
        // are given without the common base, so the overview has an empty one.
        auto row = [&](const char *name, const char *method, const char *path,
                       const char *query = "", const char *body = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << method
                                << base + QString::fromLatin1(path) << query << body;
        };
        row("overview", "GET", "");
        row("guest links on", "POST", "/guest-links", "", R"({"enabled":true})");
        row("categories", "GET", "/categories");
        row("new category", "POST", "/categories", "", R"({"name":"Data","description":null})");
        row("edited category without description", "PUT", "/categories/3", "",
            R"({"name":"Data","description":null,"position":2})");
        row("delete category", "DELETE", "/categories/3", "", R"({"reason":"Old"})");
        row("courses", "GET", "/courses");
        // The query is written decoded; the '&' belongs to the search text and does not start a
        // second parameter.
        row("courses searched", "GET", "/courses", "q=ai & ml");
        row("course", "GET", "/courses/9");
        // Level and instructor are left out when unset, whereas title, summary and description go
        // as empty texts.
        row("new course untouched", "POST", "/courses", "",
            R"({"learning_category_id":2,"title":"","summary":"","description":"",)"
            R"("access":"open","status":"draft","notify":false})");
        // Editing a course is a POST to its own path, unlike editing a category, which is a PUT.
        row("edited course in full", "POST", "/courses/9", "",
            R"({"learning_category_id":2,"title":"AI","summary":"Short",)"
            R"("description":"  # Intro\n","level":"beginner","instructor_id":41,)"
            R"("access":"enrolled","status":"published","notify":true})");
        // The call passes only an id and a reason, yet "with_videos" is expected in the body as
        // false.
        row("delete course", "DELETE", "/courses/9", "", R"({"reason":"Old","with_videos":false})");
        row("enrol", "POST", "/courses/9/enrolments", "", R"({"user_ids":[7]})");
        row("unenrol", "DELETE", "/courses/9/enrolments/7", "", R"({"reason":"Left"})");
        row("trash", "GET", "/trash");
        row("trash of a type", "GET", "/trash", "type=category");
        row("restore", "POST", "/trash/course/5/restore");
        row("restore of an odd type", "POST", "/trash/a/b/5/restore");
        row("purge", "DELETE", "/trash/course/5", "", R"({"reason":"x"})");
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);

        TestApi api;
        // The answer is registered for the expected method and path only, not for whatever the
        // call happens to send.
        api.server.on(method, path, [](const RecordedRequest &r) { return learningReply(r); });
        LR repository(api.client);
        runTask(learningCalls().at(call)(repository));

        const QList<RecordedRequest> sent = api.server.requests();
        // Rules out extra requests as well as none. QCOMPARE leaves the method on failure, so
        // first() below is not reached with an empty list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(sent.first().path, path);
        // The path compared above is decoded, where "a/b" looks like two segments. Only the raw
        // path shows that the slash was sent as %2F.
        if (call == QLatin1String("restore of an odd type")) {
            QVERIFY(sent.first().rawPath.contains(QLatin1String("/a%2Fb/"))); // one segment
        }
        // Joins the decoded parameters in the order they were sent; a request without a query
        // gives an empty text, as the rows expect.
        QStringList pairs;
        for (const auto &[key, value] : sent.first().query) {
            pairs << key + u'=' + value;
        }
        QCOMPARE(pairs.join(u'&'), query);
        if (body.isEmpty()) {
            QVERIFY(sent.first().body.isEmpty());
        } else {
            // Comparing the dumped text makes the order of the keys count, and tells a null member
            // from one that is left out.
            QCOMPARE(QString::fromStdString(sent.first().json().dump()), body);
        }
    }

    // A type from a reply that would change the path sends nothing.
    void refusesATypeThatChangesThePath_data()
    {
        // A dot segment is resolved away in a URL: /trash/../5/restore would become /5/restore
        // under the same base. An empty type would leave an empty segment, /trash//5/restore.
        QTest::addColumn<QString>("type");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }

    void refusesATypeThatChangesThePath()
    {
        QFETCH(QString, type);
        TestApi api;
        LR repository(api.client);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(repository.restore(type, 5)));
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(repository.purge(type, 5, QStringLiteral("x"))));
        // The exceptions alone do not show when the call failed; the empty request list proves
        // that it was before sending.
        QCOMPARE(api.server.requests().size(), 0);
    }

    // Only a message that is a text reaches the caller. A missing or null one, a reply that is a
    // list and an empty reply all give "Saved." and do not fail the write.
    void aWriteReplyGivesItsMessageOrSaved_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("notice");
        QTest::newRow("message") << QByteArray(R"({"message":"Course saved."})") << "Course saved.";
        QTest::newRow("empty object") << QByteArray("{}") << "Saved.";
        QTest::newRow("null message") << QByteArray(R"({"message":null})") << "Saved.";
        QTest::newRow("a list") << QByteArray("[1]") << "Saved.";
        QTest::newRow("no body") << QByteArray() << "Saved.";
    }

    void aWriteReplyGivesItsMessageOrSaved()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, notice);
        TestApi api;
        FakeReply answer;
        answer.body = reply;
        // A reply without a body also carries no content type, so that row covers a reply with
        // nothing to parse.
        answer.contentType = reply.isEmpty() ? QByteArray() : QByteArray("application/json");
        api.server.on(
            QStringLiteral("POST"), QStringLiteral("/admin/learning/guest-links"), answer);
        LR repository(api.client);
        QCOMPARE(runTask(repository.setGuestLinks(false)), notice);
    }
};

ZELQA_TEST(AdminLearningRequestsTest);
#include "admin_learning_requests_test.moc"
