#include "core/api_client.h"
#include "data/member/learning_repository.h"
#include "features/learning/learning_more_screens.h"
#include "features/learning/learning_pages.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_button.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace learning_search_test {

using namespace learning_pages;

using Shown = AsyncValueViewBase::Shown;

Json titled(const std::string &slug, const std::string &title, Json extra = Json::object())
{
    Json value = { { "slug", slug }, { "title", title } };
    value.update(extra);
    return value;
}

/// Answers the four searches: nothing, except the classes of "all".
void answerNothingBut(FakeServer &server, const Json &rooms)
{
    for (const char *path : { "/learning/courses", "/learning/videos", "/learning/instructors" }) {
        server.on(QStringLiteral("GET"), QLatin1String(path),
            FakeReply::json({ { "data", Json::array() } }));
    }
    server.on(QStringLiteral("GET"), QStringLiteral("/learning/rooms"),
        FakeReply::json({ { "data", rooms } }));
}

QString prompt(const LearningSearchScreen &screen)
{
    const QStringList shown = learning_pages::notes(screen);
    return shown.size() == 1 ? shown.front() : QString();
}

class LearningSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The field has the focus on opening. Four requests per change of the field, none for an
    // empty field; the classes are asked for once per search, without the query.
    void everyChangeSearchesAgain()
    {
        TestApp app;
        answerNothingBut(app.server, Json::array());
        AppWindow window;
        auto *page = new LearningSearchScreen;
        window.navigator.open(page);
        LearningSearchScreen &screen = *page;
        QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
        QTRY_VERIFY(screen.searchField()->hasFocus());
        QCOMPARE(prompt(screen), QStringLiteral("Type something to search your learning library."));
        QCOMPARE(app.server.requestCount(), 0);

        QTest::keyClicks(screen.searchField(), QStringLiteral("ai "));
        QTRY_COMPARE(app.server.requestCount(), 12);
        QTRY_COMPARE(screen.results().shown(), Shown::data);
        screen.searchField()->clear();
        QCOMPARE(prompt(screen), QStringLiteral("Type something to search your learning library."));
        QTest::keyClicks(screen.searchField(), QStringLiteral("x"));
        QTRY_COMPARE(app.server.requestCount(), 16);
        QTRY_COMPARE(prompt(screen), QStringLiteral("No learning results found."));

        QStringList courses;
        for (const auto &r :
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning/courses"))) {
            courses << r.rawQuery;
        }
        // Requests sent together may reach the server in any order.
        courses.sort();
        QCOMPARE(courses, QStringList({ "q=a", "q=ai", "q=ai", "q=x" }));
        for (const auto &r :
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning/rooms"))) {
            QCOMPARE(r.rawQuery, QStringLiteral("tab=all"));
        }
        QCOMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning/videos")).size(),
            4);
        QCOMPARE(app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning/instructors"))
                     .size(),
            4);
    }

    void classesAreFoundByTitle_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rooms");

        QTest::newRow("lower case") << "ai" << QStringList { "Intro to AI" };
        QTest::newRow("upper case") << "INTRO" << QStringList { "Intro to AI" };
        QTest::newRow("a host's name finds nothing") << "Ada" << QStringList {};
    }

    void classesAreFoundByTitle()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rooms);

        TestApp app;
        answerNothingBut(app.server,
            { titled("intro", "Intro to AI", { { "host", { { "name", "Ada" } } } }),
                titled("clinic", "Thesis Clinic", { { "host", { { "name", "Ada Intro" } } } }) });
        LearningSearchScreen screen;
        screen.show();
        screen.searchField()->setText(query);
        QTRY_COMPARE(screen.results().shown(), Shown::data);
        QTRY_VERIFY(
            prompt(screen) != QStringLiteral("Type something to search your learning library."));
        QCOMPARE(tileNames<RoomTile>(screen), rooms);
        QCOMPARE(
            sectionTitles(screen), rooms.isEmpty() ? QStringList() : capitals({ "Live classes" }));
        QCOMPARE(prompt(screen),
            rooms.isEmpty() ? QStringLiteral("No learning results found.") : QString());
    }

    // The first search's replies come late; once every reply is in, the newer one's results
    // are on screen.
    void aLateReplyOfAnOlderSearchIsDropped()
    {
        TestApp app;
        answerNothingBut(app.server, Json::array());
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/courses"),
            [](const RecordedRequest &request) {
                const bool older = request.queryValue(QStringLiteral("q")) == u"a";
                FakeReply reply
                    = FakeReply::json({ { "data", { titled("c", older ? "Older" : "Newer") } } });
                return older ? reply.after(std::chrono::milliseconds(300)) : reply;
            });
        auto *network = app.api().findChild<QNetworkAccessManager *>();
        QVERIFY(network);
        QSignalSpy finished(network, &QNetworkAccessManager::finished);
        LearningSearchScreen screen;
        screen.show();
        QTest::keyClicks(screen.searchField(), QStringLiteral("ab"));
        QTRY_COMPARE(finished.size(), 8);
        // The searches take their replies up in queued calls after the replies finished.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileNames<CourseTile>(screen), QStringList({ "Newer" }));
    }

    // A failure shows its message with "Retry", which searches for the same text again.
    void aFailureShowsItsError()
    {
        TestApp app;
        answerNothingBut(app.server, Json::array());
        app.server.on(QStringLiteral("GET"), QStringLiteral("/learning/videos"),
            FakeReply::json({ { "message", "Too many searches at once." } }, 429));
        LearningSearchScreen screen;
        screen.show();
        QTest::keyClicks(screen.searchField(), QStringLiteral("ai"));
        QTRY_COMPARE(screen.results().shown(), Shown::error);
        QCOMPARE(screen.results().errorText(), QStringLiteral("Too many searches at once."));

        QTRY_COMPARE(app.server.requestCount(), 8); // "a" and "ai"
        answerNothingBut(app.server, Json::array());
        app.server.clearRequests();
        auto *retry = screen.findChild<QuibButton *>(QStringLiteral("retry"));
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen.results().shown(), Shown::data);
        QCOMPARE(app.server.requestCount(), 4);
        QCOMPARE(app.server.requests(QStringLiteral("GET"), QStringLiteral("/learning/courses"))
                     .front()
                     .rawQuery,
            QStringLiteral("q=ai"));
    }
};

ZELQA_TEST(LearningSearchTest);

} // namespace learning_search_test

#include "learning_search_test.moc"
