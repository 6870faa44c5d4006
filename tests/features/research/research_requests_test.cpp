/*
 * Checks what the research repository sends and which replies and slugs it refuses. Rows name a
 * call from calls(), which is run to its end against a fake server that answers through
 * anyReply(), and the recorded request is then compared with the row. Method, path and body are
 * compared as they were sent, so the escaping of slugs is covered too. The last test goes through
 * the provider container instead and counts requests to see which keys share a provider.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "data/member/research_repository.h"
#include "support/run_task.h"
#include "support/test_api.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace research_requests_test {

using Call = std::function<QCoro::Task<>(ResearchRepository &, const QString &slug)>;

// Gives calls with different results the one type that the map can hold. The task is taken by
// value, so the coroutine keeps it alive after the lambda that made it has returned.
template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Every repository call, given the slug a row names.
const std::map<QString, Call> &calls()
{
    // The chapter id 42 and section id 7 are fixed here and come back in the expected paths and
    // bodies. "home" and "mine" take no slug and ignore the one passed in.
    static const std::map<QString, Call> all {
        { "home", [](ResearchRepository &r, const QString &) { return dropResult(r.home()); } },
        { "mine", [](ResearchRepository &r, const QString &) { return dropResult(r.mine()); } },
        { "category",
            [](ResearchRepository &r, const QString &s) { return dropResult(r.category(s)); } },
        { "detail",
            [](ResearchRepository &r, const QString &s) { return dropResult(r.detail(s)); } },
        { "chapter",
            [](ResearchRepository &r, const QString &s) { return dropResult(r.chapter(s, 42)); } },
        { "mark",
            [](ResearchRepository &r, const QString &s) {
                return dropResult(r.markSection(s, 7, true));
            } },
        { "unmark",
            [](ResearchRepository &r, const QString &s) {
                return dropResult(r.markSection(s, 7, false));
            } },
    };
    return all;
}

// A reply every call can read.
FakeReply anyReply(const RecordedRequest &request)
{
    // The paths seen here have no "/api" in front, unlike the raw paths in the table. The exact
    // matches come first, since what matches none of the tests gets the last reply.
    if (request.path == u"/research") {
        return FakeReply::json(Json::object());
    }
    if (request.path == u"/research/mine") {
        return FakeReply::json({ { "data", Json::array() } });
    }
    if (request.path.startsWith(u"/research/category/")) {
        return FakeReply::json({ { "category", Json::object() }, { "data", Json::array() } });
    }
    if (request.path.endsWith(u"/progress")) {
        return FakeReply::json(
            { { "data", { { "percent", 10 }, { "done_section_ids", { 7 } } } } });
    }
    // Shared by the detail and the chapter. The chapter needs an object with an id, and the detail
    // can be read without any of its own keys.
    return FakeReply::json({ { "data", { { "chapter", { { "id", 42 } } } } } });
}

class ResearchRequestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAsTheServerSeesThem_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");

        // A row without a body argument gets an empty one, which the test takes to mean that the
        // request must have no body.
        const auto row = [](const char *name, const char *call, const char *slug,
                             const char *method, const char *path, const char *body = "") {
            QTest::newRow(name) << QString::fromLatin1(call) << QString::fromLatin1(slug)
                                << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QByteArray(body);
        };
        row("home", "home", "", "GET", "/api/research");
        row("mine", "mine", "", "GET", "/api/research/mine");
        row("category", "category", "health", "GET", "/api/research/category/health");
        row("detail", "detail", "nets", "GET", "/api/research/nets");
        row("chapter", "chapter", "nets", "GET", "/api/research/nets/chapters/42");
        row("mark", "mark", "nets", "POST", "/api/research/nets/progress",
            R"({"section_id":7,"done":true})");
        row("unmark", "unmark", "nets", "POST", "/api/research/nets/progress",
            R"({"section_id":7,"done":false})");
        // A slug from a reply cannot reach another path or add a query.
        row("detail odd slug", "detail", "a/b?c#d", "GET", "/api/research/a%2Fb%3Fc%23d");
        // The dots are sent as they are, but the escaped slash keeps "../mine" a single segment,
        // so the request does not turn into the one for "mine".
        row("category odd slug", "category", "../mine", "GET", "/api/research/category/..%2Fmine");
        row("chapter odd slug", "chapter", "a/b?c", "GET", "/api/research/a%2Fb%3Fc/chapters/42");
        row("mark odd slug", "mark", "x?y", "POST", "/api/research/x%3Fy/progress",
            R"({"section_id":7,"done":true})");
    }

    void requestsAsTheServerSeesThem()
    {
        QFETCH(QString, call);
        QFETCH(QString, slug);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);

        TestApi api;
        // Takes any method and path, so a wrong request is still answered and recorded, and the
        // comparisons below can show how it differs.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        ResearchRepository repository(api.client);
        runTask(calls().at(call)(repository, slug));

        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest request = api.server.lastRequest();
        QCOMPARE(request.method, method);
        // The raw path keeps the percent signs, so "%2F" in a slug can be told from a real slash.
        QCOMPARE(request.rawPath, rawPath);
        // A "?" in a slug that was not escaped would start a query and show up here.
        QVERIFY(request.rawQuery.isEmpty());
        if (body.isEmpty()) {
            QVERIFY(request.body.isEmpty());
        } else {
            // Compared as JSON, so the number stays a number and the flag a boolean.
            QCOMPARE(request.json(), Json::parse(body));
        }
    }

    void slugsThatWouldChangeThePathSendNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("slug");
        // Escaping does not help with these slugs: "." and ".." have no character to escape and
        // are path steps in a URL, and an empty one leaves the segment out. Four calls with three
        // slugs give twelve rows.
        for (const char *call : { "category", "detail", "chapter", "mark" }) {
            for (const char *slug : { "", ".", ".." }) {
                QTest::addRow("%s \"%s\"", call, slug)
                    << QString::fromLatin1(call) << QString::fromLatin1(slug);
            }
        }
    }

    void slugsThatWouldChangeThePathSendNothing()
    {
        QFETCH(QString, call);
        QFETCH(QString, slug);

        TestApi api;
        // The server would answer, so the count of 0 below means that the slug was refused before
        // anything was sent.
        api.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), anyReply);
        ResearchRepository repository(api.client);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(calls().at(call)(repository, slug)));
        QCOMPARE(api.server.requestCount(), 0);
    }

    // A stored mark whose reply the client cannot read still counts as failed for the caller.
    void markReplyWithoutBothKeysFails()
    {
        TestApi api;
        // The reply is a success with a percent but no read ids, so the failure is a
        // JsonParseError from reading it and not an ApiException.
        api.server.on(QStringLiteral("POST"), QStringLiteral("/research/nets/progress"),
            FakeReply::json({ { "data", { { "percent", 40 } } }, { "message", "Saved." } }));
        ResearchRepository repository(api.client);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, runTask(repository.markSection("nets", 7, true)));
    }

    // Equal keys share one chapter provider; the same chapter id of another paper does not.
    void chapterKeysShareOnlyWhenBothPartsAreEqual()
    {
        TestApp app;
        app.server.onPrefix(QStringLiteral("GET"), QStringLiteral("/research/"), anyReply);
        const ResearchChapterKey key { 42, QStringLiteral("nets") };
        // The subscriptions are held in variables to the end of the test, so the providers keep
        // their listeners while the requests are counted.
        ProviderSubscription first = app.container.listen(researchChapterProvider(key), [] {});
        ProviderSubscription again
            = app.container.listen(researchChapterProvider({ 42, QStringLiteral("nets") }), [] {});
        ProviderSubscription other
            = app.container.listen(researchChapterProvider({ 42, QStringLiteral("maize") }), [] {});
        // Waits for the two distinct keys. If the second "nets" listener had a provider of its
        // own, its path would be in the list twice.
        runTask(app.container.future(researchChapterProvider(key)));
        runTask(app.container.future(researchChapterProvider({ 42, QStringLiteral("maize") })));

        QStringList paths;
        for (const RecordedRequest &request : app.server.requests()) {
            paths << request.path;
        }
        // The two requests may arrive in either order, so the paths are sorted before they are
        // compared.
        paths.sort();
        QCOMPARE(
            paths, QStringList({ "/research/maize/chapters/42", "/research/nets/chapters/42" }));
    }
};

ZELQA_TEST(ResearchRequestsTest);

} // namespace research_requests_test

#include "research_requests_test.moc"
