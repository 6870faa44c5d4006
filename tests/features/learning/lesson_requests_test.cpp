/*
 * Checks what LearningRepository puts on the wire for lesson comments, completion and progress,
 * and how it reads the reply to a comment. Each row of bodies_data() holds a callable, which
 * bodies() runs against a fake server before comparing the one recorded request with the row's raw
 * path and JSON. The last test goes the other way: it serves comment replies and checks the parsed
 * result, or the exception when the reply has no data.
 */
#include "core/json.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>

namespace lesson_requests_test {

using Call = std::function<QCoro::Task<>(LearningRepository &)>;

// Drops the comment that the repository returns, so the task has the result type Call needs. The
// body and parent are taken by value, so the coroutine keeps its own copies; the repository is a
// reference and must outlive the task.
QCoro::Task<> postComment(LearningRepository &r, QString body, std::optional<qint64> parent)
{
    co_await r.comment(QStringLiteral("l1"), body, parent);
}

class LessonRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The body exactly as it goes out, keys in their order.
    void bodies_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("comment") << Call([](LearningRepository &r) {
            return postComment(r, QStringLiteral("Clear, thanks"), std::nullopt);
        }) << "/api/learning/videos/l1/comments"
                                 << QByteArray(R"({"body":"Clear, thanks"})");
        QTest::newRow("reply") << Call([](LearningRepository &r) {
            // A parent adds parent_id after the body. With std::nullopt, as in the row above, the
            // key is left out rather than sent as null.
            return postComment(r, QStringLiteral("Same here"), 701);
        }) << "/api/learning/videos/l1/comments"
                               << QByteArray(R"({"body":"Same here","parent_id":701})");
        QTest::newRow("completed") << Call([](LearningRepository &r) {
            return r.setCompleted(QStringLiteral("l1"), true);
        }) << "/api/learning/videos/l1/complete"
                                   << QByteArray(R"({"completed":true})");
        QTest::newRow("not completed") << Call([](LearningRepository &r) {
            return r.setCompleted(QStringLiteral("l1"), false);
        }) << "/api/learning/videos/l1/complete"
                                       << QByteArray(R"({"completed":false})");
        // Position is fixed at 42 in these rows. The inner lambda captures by value because it
        // runs long after this call has returned; event stays a bare pointer, so pass string
        // literals.
        const auto beacon = [](qint64 duration, const char *event, qint64 watched) {
            return Call([=](LearningRepository &r) {
                return r.reportProgress(
                    QStringLiteral("l1"), duration, QString::fromLatin1(event), 42, watched);
            });
        };
        const QString progress = QStringLiteral("/api/learning/videos/l1/progress");
        QTest::newRow("beacon")
            << beacon(300, "pause", 10) << progress
            << QByteArray(R"({"position":42,"duration":300,"event":"pause","watched":10})");
        // A duration of 0 leaves the key out, while a watched time of 0 is still sent.
        QTest::newRow("beacon without a length") << beacon(0, "start",
            0) << progress << QByteArray(R"({"position":42,"event":"start","watched":0})");
        // Watched is held to the range 0 to 600: 601 goes out as 600, and -5 in the next row as 0.
        QTest::newRow("watched above 600")
            << beacon(300, "tick", 601) << progress
            << QByteArray(R"({"position":42,"duration":300,"event":"tick","watched":600})");
        QTest::newRow("watched below 0")
            << beacon(300, "seek", -5) << progress
            << QByteArray(R"({"position":42,"duration":300,"event":"seek","watched":0})");
        // The slug must stay one path segment. Unescaped, its slash would add a segment and its
        // question mark would start a query.
        QTest::newRow("odd slug") << Call([](LearningRepository &r) {
            return r.setCompleted(QStringLiteral("a/b?c"), true);
        }) << "/api/learning/videos/a%2Fb%3Fc/complete"
                                  << QByteArray(R"({"completed":true})");
    }

    void bodies()
    {
        QFETCH(Call, call);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);

        TestApi api;
        api.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/learning/videos/"),
            [](const RecordedRequest &) {
                return FakeReply::json({ { "data", { { "id", 9 }, { "body", "x" } } } });
            });
        LearningRepository repository(api.client);
        runTask(call(repository));
        // Exactly one request, so a retry or an extra read fails the row, and lastRequest() is
        // surely the one meant.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.rawPath, rawPath);
        // Comparing dumped text makes the order of the keys part of the check, which comparing
        // parsed objects might not.
        QCOMPARE(request.json().dump(), body.toStdString());
    }

    void postedCommentIsTheRepliedOne()
    {
        TestApi api;
        api.server.on(QStringLiteral("POST"), QStringLiteral("/learning/videos/l1/comments"),
            FakeReply::json({ { "data",
                { { "id", 9 }, { "body", "Hi" }, { "can_delete", true },
                    { "replies", Json::array() } } } }));
        LearningRepository repository(api.client);
        const LessonComment comment
            = runTask(repository.comment(QStringLiteral("l1"), QStringLiteral("Hi")));
        QCOMPARE(comment.id, 9);
        QVERIFY(comment.canDelete);
        // The reply names no user, so the name falls back to "User".
        QCOMPARE(comment.user.name, QStringLiteral("User"));

        // Takes the place of the reply above for the same path. A successful status is not enough:
        // without data there is no comment to return, and the call throws.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/learning/videos/l1/comments"),
            FakeReply::json({ { "message", "Posted." } }));
        QVERIFY_THROWS_EXCEPTION(JsonParseError,
            runTask(repository.comment(QStringLiteral("l1"), QStringLiteral("Hi"))));
    }
};

} // namespace lesson_requests_test

using lesson_requests_test::LessonRequestsTest;
ZELQA_TEST(LessonRequestsTest);
#include "lesson_requests_test.moc"
