/*
 * Drives the side panels of a live class through a whole LiveClassScreen and a fake server: feed
 * reads, chat and questions, poll votes, materials and the detail lines of the lists. A typical
 * test scripts the replies, enters the class, opens a tab and clicks or types, then compares the
 * recorded requests, the notice on screen and the panel's models. Replies are scripted before the
 * screen opens, because joining is followed at once by a feed read. Opening a panel reads the feed
 * too, so tests that count reads let that one end before taking their starting number. Slow
 * replies are made by holding the server's handler on an atomic flag while the test goes on.
 */
#include "features/learning/live/live_composer.h"
#include "features/learning/live/live_materials_panel.h"
#include "features/learning/live/live_message_list.h"
#include "features/learning/live/live_message_panel.h"
#include "features/learning/live/live_people_panel.h"
#include "features/learning/live/live_poll_panel.h"
#include "features/learning/live/live_side_channel.h"
#include "features/learning/live_class_fixture.h"
#include "features/learning/rooms/live_panel_strip.h"
#include "support/test_registry.h"
#include "widgets/lists/card_list_view.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <thread>

namespace live_class_panels_test {

using namespace std::chrono_literals;
using namespace live_class_fixture;

const QString kFeed = roomPath("feed");
const QString kMessages = roomPath("messages");

Json message(const char *type, const char *body, const char *name)
{
    return { { "type", type }, { "body", body }, { "user", { { "name", name } } } };
}

// Views take their mouse events on the viewport, and visualRect is in its coordinates. Nothing
// scrolls here, so the row must already be in view.
void clickRow(CardListView *list, int row)
{
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

/// Opens `tab` and waits for the feed read that follows.
void openAndSettle(LiveClassScreen &screen, LivePanelTab tab)
{
    screen.openPanel(tab);
    // Ends at the first moment no read is under way, so it relies on openPanel having started its
    // read by the time it returns. A timeout only warns and the test carries on to its own checks.
    if (!QTest::qWaitFor([&] { return screen.feedReadsUnderway() == 0; })) {
        qWarning("the feed read after opening a panel did not end");
    }
}

/// Where the browser is asked to go.
class Browser : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices calls the slot by the name given here, so renaming it means changing this
    // string too. With ftp taken over as well, an ftp address that was let through would be
    // recorded here and not reach the system.
    Browser()
    {
        for (const char *scheme : { "http", "https", "ftp" }) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
        }
    }
    // The handlers hold for the whole process, so they are removed to keep later tests from being
    // affected.
    ~Browser() override
    {
        for (const char *scheme : { "http", "https", "ftp" }) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Tests that need a screen build their own LiveClass, so scripted replies and recorded requests do
// not carry over between tests or rows. The moc include at the end serves both this class and
// Browser.
class LiveClassPanelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first read shows its failure; the timer's reads are silent and do not wait for a
    // slow one.
    void theFeedTimer()
    {
        LiveClass live;
        // Atomic because the handler counts and waits while the test's own thread is reading and
        // setting these.
        std::atomic<int> reads { 0 };
        std::atomic<bool> release { false };
        live.app.server.on(
            QStringLiteral("GET"), kFeed, [&reads, &release](const RecordedRequest &) {
                // Each call keeps its own number, since calls overlap and the shared counter may
                // have moved on by the next line.
                const int read = ++reads;
                if (read == 2) {
                    // Gives up after 2000 waits of 5 ms, about ten seconds, so a test that fails
                    // before the release does not leave the handler stuck.
                    for (int i = 0; i < 2000 && !release; ++i) {
                        std::this_thread::sleep_for(5ms);
                    }
                }
                // Each read fails, so a timer's read that was not silent would put this text back
                // on screen.
                return FakeReply::json({ { "message", "Feed unavailable." } }, 409);
            });
        // A short interval replaces the fixture's default of one hour, so the timer ticks many
        // times during the test.
        auto screen = live.open(30ms);
        QTRY_COMPARE(noticeOf(*screen), QStringLiteral("Feed unavailable."));
        // With the first failure wiped, a notice found at the end can only come from a later read.
        clearNotice(*screen);
        // The second read hangs; later ticks go out all the same.
        QTRY_VERIFY(reads.load() >= 4);
        release = true;
        // Waiting for more reads after the release gives the held one time to come back with its
        // failure before the notice is checked.
        QTRY_VERIFY(reads.load() >= 6);
        QCOMPARE(noticeOf(*screen), QString());
        QVERIFY(!screen->feed());
    }

    // A first read that ends after a newer one was shown says nothing, not even its failure.
    void anOlderFailureIsNotShown()
    {
        LiveClass live;
        std::atomic<int> reads { 0 };
        std::atomic<bool> release { false };
        live.app.server.on(
            QStringLiteral("GET"), kFeed, [&reads, &release](const RecordedRequest &) {
                // The first read is held and then fails; later ones succeed at once, so the
                // replies arrive in the opposite order to the requests.
                if (++reads == 1) {
                    for (int i = 0; i < 2000 && !release; ++i) {
                        std::this_thread::sleep_for(5ms);
                    }
                    return FakeReply::json({ { "message", "Too late." } }, 409);
                }
                return FakeReply::json(feedReply());
            });
        auto screen = live.open();
        QTRY_VERIFY(screen->isInClass());
        // The timer is an hour away, so opening a panel is what sends the second, newer read.
        screen->openPanel(LivePanelTab::people);
        QTRY_VERIFY(screen->feed());
        release = true;
        // The late failure must have been received before the next line means anything; no read
        // under way says that it has.
        QTRY_COMPARE(screen->feedReadsUnderway(), 0);
        QCOMPARE(noticeOf(*screen), QString());
    }

    void theHeaderShowsTheCountsOnceAFeedIsKnown()
    {
        LiveClass live;
        std::atomic<bool> release { false };
        live.app.server.on(QStringLiteral("GET"), kFeed, [&release](const RecordedRequest &) {
            // Holds each read, the one after joining and the one from opening the panel, so the
            // screen is in class without a feed.
            for (int i = 0; i < 2000 && !release; ++i) {
                std::this_thread::sleep_for(5ms);
            }
            return FakeReply::json(feedReply());
        });
        auto screen = live.open();
        QTRY_VERIFY(screen->isInClass());
        screen->openPanel(LivePanelTab::chat);
        LivePanelStrip *strip = screen->panelStrip();
        QCOMPARE(strip->counts(), QString());
        // isVisibleTo asks whether the panel would show if the strip did, so the answer does not
        // depend on the window itself.
        QVERIFY(!strip->panel(LivePanelTab::chat)->isVisibleTo(strip));
        release = true;
        // Built from the hands and questions_open counts that feedReply gives by default, 1 and 2.
        QTRY_COMPARE(strip->counts(), QStringLiteral("1 hands · 2 open"));
        QVERIFY(strip->panel(LivePanelTab::chat)->isVisibleTo(strip));
    }

    // Chat and questions share one composer; the panel open when sending decides the type.
    void sending_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("notice");

        const int chat = int(LivePanelTab::chat);
        const int questions = int(LivePanelTab::questions);
        const QByteArray created = R"({"type":"chat","body":"x"})";
        // An empty sent column means that no request may go out, an empty notice that none may be
        // shown. The created reply has a different body from the typed text, so a match on the
        // request cannot come from the reply.
        QTest::newRow("chat, trimmed") << chat << "  Hello  " << created << 201
                                       << R"({"type":"chat","body":"Hello"})" << QString();
        QTest::newRow("question") << questions << "Why?" << created << 201
                                  << R"({"type":"question","body":"Why?"})" << QString();
        QTest::newRow("spaces only")
            << chat << "   \n " << created << 201 << QString() << QString();
        QTest::newRow("refused") << chat << "Hi" << QByteArray(R"({"message":"Chat is off."})")
                                 << 422 << R"({"type":"chat","body":"Hi"})"
                                 << "Chat is off.";
        // The status is a success, but a body that is a number cannot be read as a message, so it
        // counts as a failure with the screen's own wording.
        QTest::newRow("unreadable reply") << chat << "Hi" << QByteArray(R"({"body":5})") << 201
                                          << R"({"type":"chat","body":"Hi"})"
                                          << "Could not send your message.";
    }

    void sending()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, sent);
        QFETCH(QString, notice);

        LiveClass live;
        live.app.server.on(
            QStringLiteral("POST"), kMessages, FakeReply::raw(reply, "application/json", status));
        auto screen = live.enter();
        // Typed in the chat, sent from wherever the test says.
        openAndSettle(*screen, LivePanelTab::chat);
        screen->composer()->field()->setPlainText(typed);
        // Changing tabs after typing shows that the draft survives the change and that its type is
        // settled on sending.
        if (LivePanelTab(tab) != LivePanelTab::chat) {
            openAndSettle(*screen, LivePanelTab(tab));
        }
        // Taken after the panels have settled, so a later increase comes from the sending alone.
        const int reads = live.count("GET", kFeed);
        QTest::keyClick(screen->composer()->field(), Qt::Key_Return);
        QTRY_VERIFY(!screen->sideChannel()->isSending());

        // The row with spaces only also passes this test, which is why the checks below ask for a
        // non-empty sent as well.
        const bool succeeded = status == 201 && notice.isEmpty();
        if (sent.isEmpty()) {
            QCOMPARE(live.count("POST", kMessages), 0);
        } else {
            // Compared as parsed JSON, so the order of keys and the spacing do not matter.
            QCOMPARE(live.lastBody("POST", kMessages), Json::parse(sent.toStdString()));
        }
        QCOMPARE(noticeOf(*screen), notice);
        // The field is emptied only after a message went out and was accepted. Refused, unreadable
        // and blank input stays exactly as typed, outer spaces included.
        QCOMPARE(screen->composer()->text(), succeeded && !sent.isEmpty() ? QString() : typed);
        // An accepted message is followed by one more feed read, which brings it into the list;
        // otherwise the number stays as it was.
        QTRY_COMPARE(live.count("GET", kFeed), reads + (succeeded && !sent.isEmpty() ? 1 : 0));
        QVERIFY(screen->composer()->isAvailable());
    }

    void aDisabledChatLeavesTheQuestionsOpen()
    {
        LiveClass live;
        live.serveFeed(feedReply({ { "room", { { "chat_enabled", false } } },
            { "messages",
                { message("chat", "Welcome", "Host"), message("question", "Why?", "Ana") } } }));
        auto screen = live.enter();
        openAndSettle(*screen, LivePanelTab::chat);
        LiveComposer *composer = screen->composer();
        QCOMPARE(composer->hint(), QStringLiteral("Chat is disabled"));
        QVERIFY(!composer->field()->isEnabled() && !composer->sendButton()->isEnabled());
        // Called directly, because the disabled field and button would not take a key press or a
        // click.
        screen->sendPanelMessage();
        QCOMPARE(live.count("POST", kMessages), 0);

        openAndSettle(*screen, LivePanelTab::questions);
        QCOMPARE(composer->hint(), QStringLiteral("Ask a question"));
        QVERIFY(composer->isAvailable());
        auto *panel = qobject_cast<LiveMessagePanel *>(
            screen->panelStrip()->panel(LivePanelTab::questions));
        // The feed has one list of messages and the panel splits it by type: true picks the
        // questions, false the chat.
        QCOMPARE(panel->model(true).records().front().body, QStringLiteral("Why?"));
        QCOMPARE(panel->model(false).records().front().body, QStringLiteral("Welcome"));
    }

    // The list opens at its newest message and stays there as more arrive, unless the member
    // scrolled up to read.
    void theChatKeepsToItsBottom()
    {
        LiveClass live;
        Json messages = Json::array();
        // Enough lines to overflow the panel, so that there is something to scroll.
        for (int i = 0; i < 30; ++i) {
            messages.push_back(message("chat", "A message long enough to take a line", "Ana"));
        }
        live.serveFeed(feedReply({ { "messages", messages } }));
        auto screen = live.enter();
        openAndSettle(*screen, LivePanelTab::chat);
        auto *panel
            = qobject_cast<LiveMessagePanel *>(screen->panelStrip()->panel(LivePanelTab::chat));
        LiveMessageList *list = panel->list(false);
        // Without a scroll range the top is also the bottom, and the next check would prove
        // nothing.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(list->isAtBottom());

        messages.push_back(message("chat", "The newest", "Ben"));
        live.serveFeed(feedReply({ { "messages", messages } }));
        // The timer is an hour away, so the new feed has to be asked for.
        screen->sideChannel()->loadFeed(true);
        // The model must have grown to 30 + 1 rows first, or the list would be checked while it
        // still shows the old messages.
        QTRY_COMPARE(panel->model(false).rowCount(), 31);
        QTRY_VERIFY(list->isAtBottom());

        // Puts the member at the oldest message, away from the bottom, so the next arrival must
        // leave the position alone.
        list->verticalScrollBar()->setValue(0);
        messages.push_back(message("chat", "Another", "Ben"));
        live.serveFeed(feedReply({ { "messages", messages } }));
        screen->sideChannel()->loadFeed(true);
        QTRY_COMPARE(panel->model(false).rowCount(), 32);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    }

    // Poll 7 is open with the member's vote on option 1; poll 8 is closed.
    void voting_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notice");

        const QByteArray polls = R"({"polls":[]})";
        QTest::newRow("an open poll") << 0 << polls << 200 << "polls/7/vote" << QString();
        QTest::newRow("a closed poll is inert") << 1 << polls << 200 << QString() << QString();
        QTest::newRow("refused") << 0 << QByteArray(R"({"message":"Closed."})") << 422
                                 << "polls/7/vote"
                                 << "Closed.";
        // An object where the list of polls should be makes the reply unreadable, so the vote
        // counts as failed despite status 200.
        QTest::newRow("unreadable reply")
            << 0 << QByteArray(R"({"polls":{}})") << 200 << "polls/7/vote"
            << "Could not submit your poll answer.";
    }

    void voting()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, notice);

        LiveClass live;
        // Results are keyed by the option's position as text, so "1" is two votes for No. Poll 8
        // has no is_open field, and that alone makes it closed.
        live.serveFeed(feedReply({ { "polls",
            { { { "id", 7 }, { "question", "Ready?" }, { "options", { "Yes", "No" } },
                  { "results", { { "1", 2 } } }, { "total", 2 }, { "is_open", true },
                  { "my_vote", 1 } },
                { { "id", 8 }, { "options", { "A", "B" } } } } } }));
        // Both polls can be voted on as far as the server is concerned, so it is the screen that
        // must hold back a vote on the closed one.
        for (const char *poll : { "polls/7/vote", "polls/8/vote" }) {
            live.app.server.on(QStringLiteral("POST"), roomPath(poll),
                FakeReply::raw(reply, "application/json", status));
        }
        auto screen = live.enter();
        openAndSettle(*screen, LivePanelTab::polls);
        auto *panel
            = qobject_cast<LivePollPanel *>(screen->panelStrip()->panel(LivePanelTab::polls));
        const int reads = live.count("GET", kFeed);
        // Clicks the first option of the row. On poll 7 this moves the member's vote from option 1
        // to option 0.
        QTest::mouseClick(
            panel->list()->viewport(), Qt::LeftButton, {}, panel->optionRect(row, 0).center());
        QTRY_VERIFY(!screen->isBusy());

        if (path.isEmpty()) {
            QCOMPARE(live.count("POST", roomPath("polls/8/vote")), 0);
            return;
        }
        QTRY_COMPARE(live.count("POST", roomPath(path.toLatin1().constData())), 1);
        QCOMPARE(live.lastBody("POST", roomPath(path.toLatin1().constData())),
            Json({ { "option", 0 } }));
        QCOMPARE(noticeOf(*screen), notice);
        // As with messages, success is followed by one more feed read and a failure by none.
        QTRY_COMPARE(live.count("GET", kFeed), reads + (notice.isEmpty() ? 1 : 0));
    }

    void pollBars_data()
    {
        QTest::addColumn<qint64>("votes");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qreal>("share");

        // A total of 0 gives 0 without dividing, even when votes are reported. A share is held to
        // 1 at most: 5 of 4 would be 1.25.
        QTest::newRow("nobody voted") << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("votes without a total") << qint64(3) << qint64(0) << 0.0;
        QTest::newRow("a quarter") << qint64(1) << qint64(4) << 0.25;
        QTest::newRow("more votes than the total") << qint64(5) << qint64(4) << 1.0;
    }

    void pollBars()
    {
        QFETCH(qint64, votes);
        QFETCH(qint64, total);
        QFETCH(qreal, share);
        QCOMPARE(livePollShare(votes, total), share);
    }

    void openingAMaterial_data()
    {
        QTest::addColumn<Json>("material");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("notice");

        QTest::newRow("a web address") << Json { { "download_url", "https://files.example/a.pdf" } }
                                       << "https://files.example/a.pdf" << QString();
        // A missing address and an empty one are treated alike and get a different notice from an
        // address of the wrong kind.
        QTest::newRow("no address")
            << Json { { "title", "Slides" } } << QString() << "This material is not ready to open.";
        QTest::newRow("an empty address") << Json { { "download_url", "" } } << QString()
                                          << "This material is not ready to open.";
        QTest::newRow("not a web address") << Json { { "download_url", "ftp://files.example/a" } }
                                           << QString() << "Could not open the material.";
    }

    void openingAMaterial()
    {
        QFETCH(Json, material);
        QFETCH(QString, opened);
        QFETCH(QString, notice);

        // Set up before the click, so that the address goes to this object and not to a real
        // browser.
        Browser browser;
        LiveClass live;
        live.serveFeed(feedReply({ { "materials", { material } } }));
        auto screen = live.enter();
        openAndSettle(*screen, LivePanelTab::materials);
        auto *panel = qobject_cast<LiveMaterialsPanel *>(
            screen->panelStrip()->panel(LivePanelTab::materials));
        clickRow(panel->list(), 0);
        QCOMPARE(noticeOf(*screen), notice);
        // Exactly one address may be opened, and none at all in the rows that expect a notice.
        QCOMPARE(browser.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) {
            QCOMPARE(browser.opened.first(), QUrl(opened));
        }
    }

    void materialAndPeopleLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        // The lines are worked out while the table is being filled, so each row already carries
        // its result and the test itself only compares two strings.
        const auto material = [](const char *json) {
            return LiveMaterialsPanel::detailOf(LiveMaterial::fromJson(Json::parse(json)));
        };
        const auto person = [](const char *json) {
            return LivePeoplePanel::detailOf(LiveParticipant::fromJson(Json::parse(json)));
        };
        // The original name wins over the type, and a fixed wording stands in when both are
        // missing.
        QTest::newRow("file name first")
            << material(R"({"original_name":"a.pdf","mime":"application/pdf"})") << "a.pdf";
        QTest::newRow("else the type") << material(R"({"mime":"text/csv"})") << "text/csv";
        QTest::newRow("else a word") << material("{}") << "Class material";
        // Being a guest replaces the role, so "student" does not appear; the breakout number is
        // added behind it as the room.
        QTest::newRow("a guest in room 2")
            << person(R"({"role":"student","is_guest":true,"breakout":2})") << "guest · room 2";
        QTest::newRow("a host") << person(R"({"role":"host"})") << "host";
    }

    void materialAndPeopleLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }
};

ZELQA_TEST(LiveClassPanelsTest);

} // namespace live_class_panels_test

#include "live_class_panels_test.moc"
