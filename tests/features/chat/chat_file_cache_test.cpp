/*
 * Tests an in-memory cache of chat files keyed by message id, which loads missing files through
 * the chat repository. Since a cached answer looks just like a fetched one, the tests count the
 * requests that reached the fake server. They cover callers sharing one fetch, dropping files over
 * a byte limit, files too large to keep, and a failure that is remembered for a while. Each test
 * starts with a new TestApp and cache, so no entry or count carries over.
 */
#include "core/api_exception.h"
#include "data/member/chat_repository.h"
#include "features/kit/chat_file_cache.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

QString filePath(qint64 id)
{
    return QStringLiteral("/chat/messages/") + QString::number(id) + QStringLiteral("/file");
}

int fetchesOf(const TestApp &app, qint64 id)
{
    return int(app.server.requests(QStringLiteral("GET"), filePath(id)).size());
}

/// Serves message `id`'s file as `size` bytes of its id's last digit.
void serve(TestApp &app, qint64 id, int size, std::chrono::milliseconds delay = 0ms)
{
    app.server.on(QStringLiteral("GET"), filePath(id),
        FakeReply::raw(QByteArray(size, char('0' + id % 10)), "application/octet-stream")
            .after(delay));
}

} // namespace

class ChatFileCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneFetchPerIdWhileInFlight()
    {
        TestApp app;
        // The delay keeps the first fetch in flight while the second call and the prefetch arrive;
        // both must join it.
        serve(app, 5, 10, 200ms);
        ChatFileCache cache(app.container.read(chatRepositoryProvider));

        auto first = cache.bytes(5);
        auto second = cache.bytes(5);
        cache.prefetch(5);
        QVERIFY(cache.isFetching(5));
        QCOMPARE(runTask(std::move(first)), QByteArray(10, '5'));
        QCOMPARE(runTask(std::move(second)), QByteArray(10, '5'));
        QCOMPARE(fetchesOf(app, 5), 1);

        // Held afterwards: no request at all.
        QCOMPARE(runTask(cache.bytes(5)), QByteArray(10, '5'));
        QCOMPARE(fetchesOf(app, 5), 1);
        QCOMPARE(cache.totalBytes(), qint64(10));
    }

    void dropsTheLeastRecentlyUsedOverTheLimit()
    {
        TestApp app;
        for (const qint64 id : { 1, 2, 3 }) {
            serve(app, id, 100);
        }
        ChatFileCache cache(app.container.read(chatRepositoryProvider));
        // Two files of 100 bytes fit, but the third makes 300, so exactly one has to go.
        cache.setLimit(250);

        runTask(cache.bytes(1));
        runTask(cache.bytes(2));
        QVERIFY(cache.cached(1)); // 1 is now the more recent of the two
        runTask(cache.bytes(3));

        QVERIFY(!cache.cached(2));
        QVERIFY(cache.cached(1));
        QVERIFY(cache.cached(3));
        QVERIFY(cache.totalBytes() <= 250);

        // A file dropped from memory is fetched again.
        QCOMPARE(runTask(cache.bytes(2)), QByteArray(100, '2'));
        QCOMPARE(fetchesOf(app, 2), 2);
        // Still one request for 1, so it was never loaded again while it survived the first drop.
        QCOMPARE(fetchesOf(app, 1), 1);
    }

    void fileLargerThanTheLimitIsHandedOutButNotKept()
    {
        TestApp app;
        serve(app, 8, 300);
        ChatFileCache cache(app.container.read(chatRepositoryProvider));
        cache.setLimit(250);
        QCOMPARE(runTask(cache.bytes(8)).size(), qsizetype(300));
        QVERIFY(!cache.cached(8));
        // Being too large to keep is not a failure, so the id must not be held back from another
        // fetch.
        QVERIFY(!cache.hasFailed(8));
    }

    void holdsAFailureUntilTheRetryWaitHasPassed()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), filePath(7),
            FakeReply::json({ { "message", "Not found." } }, 404));
        ChatFileCache cache(app.container.read(chatRepositoryProvider));
        // Must be long enough for the repeated calls below to fall within the wait, and short
        // enough for the test to sit it out.
        cache.setRetryAfter(400ms);

        // Both callers share one fetch, and each of them must receive its exception.
        auto first = cache.bytes(7);
        auto second = cache.bytes(7);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(first)));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(second)));
        QVERIFY(cache.hasFailed(7));

        // Asked again within the wait: the same failure, no request.
        try {
            // A try block is used here instead of the macro because the status code of the
            // repeated error is checked as well.
            runTask(cache.bytes(7));
            QFAIL("the held failure should be repeated");
        } catch (const ApiException &error) {
            QCOMPARE(error.statusCode().value_or(0), 404);
        }
        // A prefetch respects the wait too and must not start a request.
        cache.prefetch(7);
        QVERIFY(!cache.isFetching(7));
        QCOMPARE(fetchesOf(app, 7), 1);

        // The good reply is registered before the wait runs out, so the next fetch finds it in
        // place of the 404.
        serve(app, 7, 4);
        QTRY_VERIFY_WITH_TIMEOUT(!cache.hasFailed(7), 3000);
        QCOMPARE(runTask(cache.bytes(7)), QByteArray(4, '7'));
        // One failed request and one good one: the calls made during the wait added nothing.
        QCOMPARE(fetchesOf(app, 7), 2);
    }
};

ZELQA_TEST(ChatFileCacheTest);
#include "chat_file_cache_test.moc"
