/*
 * Checks the drawing board of a live class at three levels: the geometry and permission functions
 * of live_board, the pixels LiveBoardPainter leaves on an off-screen image, and the mouse handling
 * of LiveBoardCanvas. A stroke's points are a flat list of integers, x then y, from 0 to 10000 in
 * each direction whatever the size of the board, so expected values are mostly pixels converted to
 * that scale or back. Most tests are tables: a _data slot fills the rows and the slot named
 * without that ending fetches them by column name. The drag test is the one that shows a widget
 * and needs a running event loop.
 */
#include "features/learning/live/live_board_canvas.h"
#include "features/learning/live/live_board_geometry.h"
#include "features/learning/live/live_board_painter.h"
#include "support/test_registry.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <nlohmann/json.hpp>

namespace live_board_test {

using Points = std::vector<qint64>;

// Colour, width and points come first because painting depends on them; id and author matter to
// the undo test alone and are 0 elsewhere.
LiveBoardStroke stroke(QString colour, qint64 width, Points points, qint64 id = 0, qint64 by = 0)
{
    LiveBoardStroke made;
    made.id = id;
    made.userId = by;
    made.colour = std::move(colour);
    made.width = width;
    made.points = std::move(points);
    return made;
}

/// The board of a 200 x 100 space (the whole space) with `strokes` painted on it.
QImage painted(std::vector<LiveBoardStroke> strokes, LiveBoardStroke inProgress = {})
{
    QImage image(200, 100, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it must be filled. Black also gives the white
    // expected beside a line a meaning: the painter has to lay down its own background.
    image.fill(Qt::black);
    QPainter painter(&image);
    LiveBoardPainter(std::make_shared<const std::vector<LiveBoardStroke>>(std::move(strokes)),
        std::move(inProgress))
        .paint(painter, image.size());
    return image;
}

LiveRoomFeed feedOf(const char *json)
{
    return LiveRoomFeed::fromJson(Json::parse(json));
}

// Sends a press at the first position, a move for each later one and a release at the last. The
// events are delivered synchronously, so the canvas has handled the whole drag on return. The list
// must not be empty, since its last position is read for the release.
void drag(QWidget *canvas, const QList<QPointF> &positions)
{
    for (int i = 0; i < positions.size(); ++i) {
        const QEvent::Type type = i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove;
        QMouseEvent event(type, positions[i], canvas->mapToGlobal(positions[i]), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, positions.last(),
        canvas->mapToGlobal(positions.last()), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &release);
}

// Qt Test runs each private slot as a test, once per row where a _data slot exists. The class is
// declared in a .cpp file, so the moc include at the end is needed for Q_OBJECT to link.
class LiveBoardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boardRect_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<QRectF>("board");

        // The board takes the full width and 9/16 of it as height, but no more than the space has.
        // 800 wide gives 450, and (900 - 450) / 2 = 225 centres it; 1600 wide would want 900, so a
        // height of 200 is filled and the width is kept.
        QTest::newRow("16:9") << QSizeF(1600, 900) << QRectF(0, 0, 1600, 900);
        QTest::newRow("tall, centred") << QSizeF(800, 900) << QRectF(0, 225, 800, 450);
        QTest::newRow("wide, stretched") << QSizeF(1600, 200) << QRectF(0, 0, 1600, 200);
        QTest::newRow("4:3") << QSizeF(800, 600) << QRectF(0, 75, 800, 450);
    }

    void boardRect()
    {
        QFETCH(QSizeF, space);
        QFETCH(QRectF, board);
        QCOMPARE(live_board::boardRect(space), board);
    }

    // On a 1000 x 500 space the board is the whole space: a pixel is 10 units across and 20
    // down.
    void takePoint_data()
    {
        QTest::addColumn<Points>("before");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<Points>("after");

        QTest::newRow("first point") << Points {} << QPointF(100, 250) << Points { 1000, 5000 };
        // 0.05 * 10 and 0.025 * 20 are both 0.5, which becomes 1.
        QTest::newRow("halves round away from zero")
            << Points {} << QPointF(0.05, 0.025) << Points { 1, 1 };
        QTest::newRow("below a half") << Points {} << QPointF(0.04, 0.02) << Points { 0, 0 };
        // -40 pixels would be -400 units and 900 pixels 18000; each is held to the nearest end of
        // 0 to 10000.
        QTest::newRow("held to the board past its edges")
            << Points {} << QPointF(-40, 900) << Points { 0, 10000 };
        // The distance is taken in board units, not pixels: (0.7, 0.15) is (7, 3), and 49 + 9 = 58
        // is too short a step. The next row is (6, 5), and 36 + 25 = 61 is enough, so the limit
        // lies between the two.
        QTest::newRow("squared step 58 left out")
            << Points { 0, 0 } << QPointF(0.7, 0.15) << Points { 0, 0 };
        QTest::newRow("squared step 61 kept")
            << Points { 0, 0 } << QPointF(0.6, 0.25) << Points { 0, 0, 6, 5 };
        // (50, 25) is exactly (500, 500), no step at all from the last point. Measured from the
        // first point it would be far enough to be added.
        QTest::newRow("measured from the last point")
            << Points { 0, 0, 500, 500 } << QPointF(50, 25) << Points { 0, 0, 500, 500 };
    }

    void takePoint()
    {
        QFETCH(Points, before);
        QFETCH(QPointF, pos);
        QFETCH(Points, after);

        Points points = before;
        // The return value tells whether the point was added, so it is derived from the two lists
        // and needs no column of its own.
        QCOMPARE(live_board::takePoint(pos, QSizeF(1000, 500), points), after != before);
        QCOMPARE(points, after);
    }

    void lineWidth_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qreal>("boardWidth");
        QTest::addColumn<qreal>("pixels");

        // A stroke's width counts thousandths of the board's width: 8 * 500 / 1000 = 4 pixels.
        // Results under one pixel are raised to one, as with 4 * 100 / 1000 = 0.4 and 4 * 200 /
        // 1000 = 0.8.
        QTest::newRow("8 on 1000") << qint64(8) << 1000.0 << 8.0;
        QTest::newRow("8 on 500") << qint64(8) << 500.0 << 4.0;
        QTest::newRow("0 is one pixel") << qint64(0) << 1000.0 << 1.0;
        QTest::newRow("4 on 100 raised to one") << qint64(4) << 100.0 << 1.0;
        QTest::newRow("4 on 200 raised to one") << qint64(4) << 200.0 << 1.0;
    }

    void lineWidth()
    {
        QFETCH(qint64, width);
        QFETCH(qreal, boardWidth);
        QFETCH(qreal, pixels);
        QCOMPARE(live_board::lineWidth(width, boardWidth), pixels);
    }

    void strokeColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");

        // Expected for whatever is not a hash followed by exactly six hex digits. QColor can read
        // "red" by itself, so that row shows that colour names are turned down before they get
        // that far.
        const QColor fallback(0x11, 0x18, 0x27);
        QTest::newRow("red") << "#dc2626" << QColor(0xdc, 0x26, 0x26);
        QTest::newRow("capitals") << "#ABCDEF" << QColor(0xab, 0xcd, 0xef);
        QTest::newRow("a name") << "red" << fallback;
        QTest::newRow("five digits") << "#12345" << fallback;
        QTest::newRow("seven digits") << "#1234567" << fallback;
        QTest::newRow("not hex") << "#12345g" << fallback;
        QTest::newRow("empty") << "" << fallback;
    }

    void strokeColour()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(live_board::strokeColour(text), colour);
    }

    // A 200 x 100 board: x units are 50 a pixel across, 100 down.
    void painting_data()
    {
        QTest::addColumn<LiveBoardStroke>("drawn");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("colour");

        const QColor red(0xdc, 0x26, 0x26);
        const QColor ink(0x11, 0x18, 0x27);
        // Runs from pixel (0, 0) to (200, 100), 20 * 200 / 1000 = 4 pixels wide. At x 100 the line
        // is at y 50, so (100, 10) is well clear of it.
        const LiveBoardStroke diagonal = stroke("#dc2626", 20, { 0, 0, 10000, 10000 });
        QTest::newRow("corner to corner, middle") << diagonal << QPoint(100, 50) << red;
        QTest::newRow("corner to corner, near the start") << diagonal << QPoint(2, 1) << red;
        QTest::newRow("corner to corner, off the line")
            << diagonal << QPoint(100, 10) << QColor(Qt::white);
        // A dot of this width would be 10 pixels across and cover the probed middle, so white
        // shows that nothing was drawn.
        QTest::newRow("one point is not drawn")
            << stroke("#dc2626", 50, { 5000, 5000 }) << QPoint(100, 50) << QColor(Qt::white);
        // The integers pair up as (0, 5000) and (10000, 5000), a level line at y 50. The unpaired
        // 3000 would be x 60, which is why that column is probed far below the line.
        const LiveBoardStroke five = stroke("#dc2626", 20, { 0, 5000, 10000, 5000, 3000 });
        QTest::newRow("five integers draw their first segment") << five << QPoint(150, 50) << red;
        QTest::newRow("and nothing for the fifth") << five << QPoint(60, 90) << QColor(Qt::white);
        QTest::newRow("a colour that is no colour")
            << stroke("blue", 20, { 0, 5000, 10000, 5000 }) << QPoint(100, 50) << ink;
    }

    void painting()
    {
        QFETCH(LiveBoardStroke, drawn);
        QFETCH(QPoint, pixel);
        QFETCH(QColor, colour);
        QCOMPARE(painted({ drawn }).pixelColor(pixel), colour);
    }

    void theStrokeInProgressIsDrawnOnTop()
    {
        // The finished stroke lies level at y 50 and the one in progress stands upright at x 100,
        // each 8 pixels wide. They cross at (100, 50), where the later colour must win; (20, 50)
        // is on the finished one alone.
        const QImage image = painted({ stroke("#dc2626", 40, { 0, 5000, 10000, 5000 }) },
            stroke("#2563eb", 40, { 5000, 0, 5000, 10000 }));
        QCOMPARE(image.pixelColor(100, 50), QColor(0x25, 0x63, 0xeb));
        QCOMPARE(image.pixelColor(20, 50), QColor(0xdc, 0x26, 0x26));
    }

    void repaintsOnlyForANewListOrAGrownStroke()
    {
        const auto strokes = std::make_shared<const std::vector<LiveBoardStroke>>();
        const LiveBoardPainter before(strokes, stroke("#111827", 8, { 1, 2 }));
        // Colour and width differ but the points are the same, and that does not call for a
        // repaint.
        QVERIFY(!LiveBoardPainter(strokes, stroke("#dc2626", 32, { 1, 2 })).shouldRepaint(before));
        QVERIFY(
            LiveBoardPainter(strokes, stroke("#111827", 8, { 1, 2, 3, 4 })).shouldRepaint(before));
        // Both lists are empty, so their contents are equal: it is the identity of the shared list
        // that counts. A change to the strokes has to arrive as a new list object.
        QVERIFY(LiveBoardPainter(
            std::make_shared<const std::vector<LiveBoardStroke>>(), stroke("#111827", 8, { 1, 2 }))
                    .shouldRepaint(before));
    }

    void whoMayDraw_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("mayDraw");

        // An open board is required first; after that either being a manager or all_can_draw is
        // enough. Fields left out of the feed, here the whole board, read as false.
        QTest::newRow("closed, manager") << QByteArray(R"({"is_manager":true})") << false;
        QTest::newRow("closed, all may")
            << QByteArray(R"({"board":{"all_can_draw":true}})") << false;
        QTest::newRow("open, manager")
            << QByteArray(R"({"is_manager":true,"board":{"active":true}})") << true;
        QTest::newRow("open, learner") << QByteArray(R"({"board":{"active":true}})") << false;
        QTest::newRow("open to all, learner")
            << QByteArray(R"({"board":{"active":true,"all_can_draw":true}})") << true;
    }

    void whoMayDraw()
    {
        QFETCH(QByteArray, feed);
        QFETCH(bool, mayDraw);
        QCOMPARE(live_board::mayDraw(feedOf(feed.constData())), mayDraw);
    }

    // Strokes 1 and 3 are by user 7, stroke 2 by user 8.
    void whatUndoTakesBack_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<qint64>("target");

        // Stands for no stroke to take back; it cannot be mistaken for a result because the ids
        // used here are 1 to 3.
        const qint64 none = -1;
        QTest::newRow("no feed") << QByteArray() << none;
        QTest::newRow("a learner's own last")
            << QByteArray(R"({"participants":[{"user_id":8},{"user_id":7,"is_me":true}]})")
            << qint64(3);
        QTest::newRow("a learner without strokes of their own")
            << QByteArray(R"({"participants":[{"user_id":9,"is_me":true}]})") << none;
        // User 7 has strokes, but no entry is marked is_me, so the member is unknown and nothing
        // may be taken back.
        QTest::newRow("a learner not in the list")
            << QByteArray(R"({"participants":[{"user_id":7}]})") << none;
        // The first marked entry, user 8, decides and gives stroke 2; the second would have given
        // 3.
        QTest::newRow("the first entry marked as the member") << QByteArray(
            R"({"participants":[{"user_id":8,"is_me":true},
                {"user_id":7,"is_me":true}]})") << qint64(2);
        // The member is user 8, yet the target is user 7's stroke 3: a manager takes back the
        // newest stroke of all.
        QTest::newRow("a manager, whoever drew it")
            << QByteArray(R"({"is_manager":true,"participants":[{"user_id":8,"is_me":true}]})")
            << qint64(3);
    }

    void whatUndoTakesBack()
    {
        QFETCH(QByteArray, feed);
        QFETCH(qint64, target);

        const std::vector<LiveBoardStroke> strokes { stroke("#111827", 8, {}, 1, 7),
            stroke("#111827", 8, {}, 2, 8), stroke("#111827", 8, {}, 3, 7) };
        // An empty text is not valid JSON and would throw when parsed, so it becomes a missing
        // feed and is passed on as a null pointer.
        const std::optional<LiveRoomFeed> known
            = feed.isEmpty() ? std::nullopt : std::optional(feedOf(feed.constData()));
        QCOMPARE(live_board::undoTarget(known ? &*known : nullptr, strokes).value_or(-1), target);
        // Even a manager has nothing to take back on an empty board.
        if (known && known->isManager) {
            QVERIFY(!live_board::undoTarget(&*known, {}));
        }
    }

    // A drag grows the stroke point by point, each shown at once, and hands it on at its end.
    void aDragDrawsAStroke()
    {
        LiveBoardCanvas canvas;
        canvas.resize(1000, 500);
        canvas.setDrawable(true);
        canvas.show();
        // Paint events reach the canvas only once its window is exposed, and the paint count below
        // depends on them.
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        std::vector<Points> finished;
        connect(&canvas, &LiveBoardCanvas::strokeFinished, this,
            [&finished](const Points &points) { finished.push_back(points); });

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &press);
        // At this size a pixel is 10 units across and 20 down, so (100, 100) becomes (1000, 2000).
        QCOMPARE(canvas.strokeInProgress(), (Points { 1000, 2000 }));
        const int paints = canvas.paintCount();
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), QPointF(200, 100), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &move);
        QCOMPARE(canvas.strokeInProgress(), (Points { 1000, 2000, 2000, 2000 }));
        // Painting happens when the event loop runs, so the count is waited for, while the points
        // above are there at once.
        QTRY_VERIFY(canvas.paintCount() > paints);

        // 0.2 pixels across and 0.1 down are 2 units each, a squared step of 8, which is too short
        // to add a point.
        QMouseEvent nudge(QEvent::MouseMove, QPointF(200.2, 100.1), QPointF(200.2, 100.1),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &nudge);
        QCOMPARE(canvas.strokeInProgress().size(), 4u);

        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(200, 100), QPointF(200, 100),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &release);
        QCOMPARE(finished, (std::vector<Points> { { 1000, 2000, 2000, 2000 } }));
        // The list was handed on with the signal and must be emptied, or the next drag would
        // continue this stroke.
        QVERIFY(canvas.strokeInProgress().empty());

        // A drag that never leaves its first point hands on that one point.
        drag(&canvas, { QPointF(500, 250), QPointF(500.3, 250.1) });
        // The move is 3 units across and 2 down, squared 13, and is left out. The single point is
        // still handed on, although the painter draws nothing for one.
        QCOMPARE(finished.back(), (Points { 5000, 5000 }));

        // Without the right to draw a drag does nothing.
        canvas.setDrawable(false);
        drag(&canvas, { QPointF(10, 10), QPointF(300, 300) });
        QCOMPARE(finished.size(), 2u);
    }
};

ZELQA_TEST(LiveBoardTest);

} // namespace live_board_test

#include "live_board_test.moc"
