/*
 * Tests the drawing board of a live class from the widgets down to the requests: mouse events,
 * clicks and side channel calls go in, and the fake server's counts and recorded bodies are
 * checked. Board enters the class with canned replies and waits for the first board read, so each
 * test starts from steady counts. The server's answers are fixed, so a change is judged by the
 * request it sends and the fresh read that follows, not by new strokes appearing.
 */
#include "features/learning/live/live_board_canvas.h"
#include "features/learning/live/live_board_panel.h"
#include "features/learning/live/live_side_channel.h"
#include "features/learning/live_class_fixture.h"
#include "support/test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace live_board_actions_test {

using namespace live_class_fixture;

const QString kFeed = roomPath("feed");
const QString kBoard = roomPath("board");
const QString kStrokes = roomPath("board/strokes");

// The member (user 7) and strokes 1 (by 8) and 2 (by 7).
Json boardFeed(bool manager, bool active = true)
{
    // User 7 is marked as the member, so strokes by 7 are their own and those by 8 are someone
    // else's.
    return feedReply({ { "is_manager", manager },
        { "participants", { { { "user_id", 7 }, { "is_me", true } }, { { "user_id", 8 } } } },
        { "board", { { "active", active } } } });
}

// Builds a board reply from pairs of stroke id and author, oldest first. The points in p are one
// flat list of x and y, so each stroke here has two points.
Json strokes(std::initializer_list<std::pair<int, int>> idAndAuthor)
{
    Json list = Json::array();
    for (const auto &[id, by] : idAndAuthor) {
        list.push_back({ { "id", id }, { "user_id", by }, { "p", { 0, 0, 100, 100 } } });
    }
    return { { "strokes", list } };
}

// Waits until no feed read is underway and the screen is not busy. Board reads are not covered,
// which is why tests wait for their count separately. Running out of time gives a warning here and
// leaves the failing to the checks that follow.
void settle(LiveClassScreen &screen)
{
    if (!QTest::qWaitFor([&] { return screen.feedReadsUnderway() == 0 && !screen.isBusy(); })) {
        qWarning("the class did not settle");
    }
}

void mouse(QWidget *canvas, QEvent::Type type, QPointF at)
{
    // Follows Qt's rule for mouse events: a move names no button but has the left one held, and a
    // release names the left button with none held any more.
    const bool release = type == QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, canvas->mapToGlobal(at),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

struct Board
{
    explicit Board(bool manager, Json board = strokes({ { 1, 8 }, { 2, 7 } }))
    {
        // The replies must be in place before enter(), since entering the class and opening the
        // board start reading at once.
        live.serveFeed(boardFeed(manager));
        live.app.server.on(QStringLiteral("GET"), kBoard, FakeReply::json(board));
        live.app.server.on(QStringLiteral("POST"), kBoard, FakeReply::json(Json::object()));
        live.app.server.on(QStringLiteral("POST"), kStrokes, FakeReply::json(Json::object()));
        // Answers the deletion of any stroke, whatever its id.
        live.app.server.onPrefix(QStringLiteral("DELETE"), kStrokes + u'/',
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        screen = live.enter();
        screen->openPanel(LivePanelTab::board);
        panel = qobject_cast<LiveBoardPanel *>(screen->panelStrip()->panel(LivePanelTab::board));
        // Waits for the strokes to arrive and the feed to go quiet. Otherwise a late first read
        // could be counted as the result of a test's own action.
        if (!QTest::qWaitFor([&] {
                return screen->boardStrokes().size() == board["strokes"].size()
                    && screen->feedReadsUnderway() == 0;
            })) {
            qWarning("the board was not read");
        }
    }

    // Declared before the screen so that it is destroyed after it: the screen uses the server
    // until the end.
    LiveClass live;
    std::unique_ptr<LiveClassScreen> screen;
    // Not owned here; it goes away with the screen.
    LiveBoardPanel *panel = nullptr;
};

class LiveBoardActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stroke goes out with the pen of the moment and is read back from the board.
    void drawingAStroke()
    {
        Board board(true);
        QWidget *canvas = board.panel->canvas();
        QVERIFY(board.panel->canvas()->isDrawable());
        board.screen->sideChannel()->setPenColour(QStringLiteral("#dc2626"));
        board.screen->sideChannel()->setPenWidth(16);
        // Counted after the setup reads, so the test looks for one more and not for a fixed total.
        const int reads = board.live.count("GET", kBoard);

        // A tap is never sent.
        mouse(canvas, QEvent::MouseButtonPress, QPointF(10, 10));
        mouse(canvas, QEvent::MouseButtonRelease, QPointF(10, 10));
        QCOMPARE(board.live.count("POST", kStrokes), 0);

        mouse(canvas, QEvent::MouseButtonPress, QPointF(0, 0));
        // Dragging to the far corner makes the expected numbers independent of the size of the
        // canvas.
        mouse(canvas, QEvent::MouseMove, QPointF(canvas->width(), canvas->height()));
        mouse(canvas, QEvent::MouseButtonRelease, QPointF(canvas->width(), canvas->height()));
        // The board is read again after the stroke is posted, so once this count goes up the
        // posted body can be looked at.
        QTRY_COMPARE(board.live.count("GET", kBoard), reads + 1);
        const Json sent = board.live.lastBody("POST", kStrokes);
        QCOMPARE(sent["c"], Json("#dc2626"));
        QCOMPARE(sent["w"], Json(16));
        QCOMPARE(sent["p"].size(), 4u);
        // The x of the second point. Coordinates are sent on a scale where the full width is
        // 10,000, not in pixels.
        QCOMPARE(sent["p"][2], Json(10000));
        // The uid travels as text; get<std::string>() would throw on a JSON number.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17,21}$"))
                    .match(QString::fromStdString(sent["uid"].get<std::string>()))
                    .hasMatch());
    }

    // The stroke being drawn stays through feed and board reads; another panel drops it.
    void theStrokeInProgress()
    {
        Board board(true);
        QWidget *canvas = board.panel->canvas();
        mouse(canvas, QEvent::MouseButtonPress, QPointF(10, 10));
        mouse(canvas, QEvent::MouseMove, QPointF(80, 60));
        board.screen->sideChannel()->loadFeed(true);
        board.screen->sideChannel()->loadBoard();
        settle(*board.screen);
        // Two points, the press and the move, as four numbers.
        QCOMPARE(board.panel->canvas()->strokeInProgress().size(), 4u);

        board.screen->openPanel(LivePanelTab::chat);
        QVERIFY(board.panel->canvas()->strokeInProgress().empty());
        // The button comes up after the stroke was dropped, so there is nothing to send.
        mouse(canvas, QEvent::MouseButtonRelease, QPointF(80, 60));
        settle(*board.screen);
        QCOMPARE(board.live.count("POST", kStrokes), 0);
    }

    // An empty deleted means that no stroke may be removed. With stroke 1 by the member and 2 by
    // another, a learner's undo passes over 2 and takes 1, while a manager's takes 2, the latest.
    void undo_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<Json>("onBoard");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("notice");

        QTest::newRow("a learner takes back their own")
            << false << strokes({ { 1, 7 }, { 2, 8 } }) << "1" << QString();
        QTest::newRow("a learner with nothing of their own")
            << false << strokes({ { 2, 8 } }) << QString() << "Nothing to undo on the board.";
        QTest::newRow("a manager takes back anyone's")
            << true << strokes({ { 1, 7 }, { 2, 8 } }) << "2" << QString();
    }

    void undo()
    {
        QFETCH(bool, manager);
        QFETCH(Json, onBoard);
        QFETCH(QString, deleted);
        QFETCH(QString, notice);

        Board board(manager, onBoard);
        auto *undo = board.panel->findChild<QToolButton *>(QStringLiteral("liveBoardUndo"));
        QCOMPARE(undo->isEnabled(), !deleted.isEmpty());
        const int reads = board.live.count("GET", kBoard);
        // Calls the side channel directly, because a click on the disabled button would do nothing
        // and the notice would never be reached.
        board.screen->sideChannel()->undoBoardStroke();
        settle(*board.screen);
        QCOMPARE(noticeOf(*board.screen), notice);
        if (deleted.isEmpty()) {
            // Stroke 2 is the one on the board in this row, so it is the one that could be deleted
            // by mistake.
            QCOMPARE(board.live.app.server
                         .requests(QStringLiteral("DELETE"), kStrokes + QStringLiteral("/2"))
                         .size(),
                0);
            return;
        }
        QCOMPARE(board.live.count("DELETE", kStrokes + u'/' + deleted), 1);
        QTRY_COMPARE(board.live.count("GET", kBoard), reads + 1);
    }

    // The active column is the state before the click. Opening and closing share one button, which
    // sends the opposite of that state.
    void theManagersSwitches_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("open") << false << "liveBoardOpenClose" << QByteArray(R"({"active":true})");
        QTest::newRow("close") << true << "liveBoardOpenClose" << QByteArray(R"({"active":false})");
        QTest::newRow("clear") << true << "liveBoardClear" << QByteArray(R"({"clear":true})");
        QTest::newRow("all draw") << true << "liveBoardAllDraw"
                                  << QByteArray(R"({"all_can_draw":true})");
    }

    void theManagersSwitches()
    {
        QFETCH(bool, active);
        QFETCH(QString, control);
        QFETCH(QByteArray, body);

        Board board(true);
        // Board starts with an active board, so the row's state needs a second feed, which takes
        // effect once loadFeed() has read it.
        board.live.serveFeed(boardFeed(true, active));
        board.screen->sideChannel()->loadFeed(true);
        settle(*board.screen);
        QCOMPARE(board.panel->canvas()->isClosed(), !active);
        // A closed board takes no strokes, not even from a manager.
        QCOMPARE(board.panel->canvas()->isDrawable(), active);
        const int feeds = board.live.count("GET", kFeed);
        const int boards = board.live.count("GET", kBoard);
        board.panel->findChild<QAbstractButton *>(control)->click();
        settle(*board.screen);
        QCOMPARE(board.live.lastBody("POST", kBoard), Json::parse(body.constData()));
        // A switch is followed by one feed read and one board read. The feed is covered by
        // settle(), while the board read may still be on its way and is waited for.
        QCOMPARE(board.live.count("GET", kFeed), feeds + 1);
        QTRY_COMPARE(board.live.count("GET", kBoard), boards + 1);
        QCOMPARE(noticeOf(*board.screen), QString());
    }

    void aLearnerSeesNoSwitches()
    {
        Board board(false);
        QVERIFY(!board.panel->findChild<QWidget *>(QStringLiteral("liveBoardClear"))
                     ->isVisibleTo(board.panel));
        // The board is active in this feed, so it is the member's role that stops the drawing.
        QVERIFY(!board.panel->canvas()->isDrawable());
    }

    // The pen stays for the visit, across panels.
    void thePen()
    {
        Board board(false);
        auto *width = board.panel->findChild<QComboBox *>(QStringLiteral("liveBoardWidth"));
        board.panel->findChild<QAbstractButton *>(QStringLiteral("liveBoardEraser"))->click();
        width->setCurrentIndex(3);
        // Changing the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is sent by hand.
        Q_EMIT width->activated(3);
        // The eraser is a pen in white, so choosing it changes the pen's colour.
        QCOMPARE(board.screen->sideChannel()->penColour(), QStringLiteral("#ffffff"));
        QCOMPARE(board.screen->sideChannel()->penWidth(), 32);
        board.screen->openPanel(LivePanelTab::chat);
        board.screen->openPanel(LivePanelTab::board);
        const auto discs
            = board.panel->findChildren<QAbstractButton *>(QStringLiteral("liveBoardColour"));
        // Picking a colour ends the erasing but leaves the width at 32, which also has to outlast
        // the visit to the chat panel.
        discs.at(1)->click();
        QCOMPARE(board.screen->sideChannel()->penColour(), QStringLiteral("#dc2626"));
        QCOMPARE(board.screen->sideChannel()->penWidth(), 32);
        QCOMPARE(width->currentText(), QStringLiteral("32 px"));
    }
};

ZELQA_TEST(LiveBoardActionsTest);

} // namespace live_board_actions_test

#include "live_board_actions_test.moc"
