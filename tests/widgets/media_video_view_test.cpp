/*
 * Tests that a video view paints its track's frames with the chosen fit and follows the track it
 * was last given. StillTrack stands in for a real source: show() stores a frame of one colour and
 * emits frameChanged(), on which the view should repaint. The tests then read single pixels from a
 * grab, or count paint events.
 */
#include "support/test_registry.h"
#include "widgets/media/media_video_view.h"

#include <QTest>

// Lets VideoFit be a test data column; the macro has to stand at global scope, before the column
// is used.
Q_DECLARE_METATYPE(VideoFit)

namespace media_video_view_test {

/// A track whose frame the test sets.
class StillTrack : public MediaVideoTrack
{
    Q_OBJECT

public:
    [[nodiscard]] QString trackId() const override { return QStringLiteral("still"); }
    [[nodiscard]] QImage frame() const override { return m_frame; }
    void show(QSize size, QColor colour)
    {
        // The frame is stored before the signal goes out, so a listener that calls frame() at once
        // gets the new one.
        m_frame = QImage(size, QImage::Format_RGB32);
        m_frame.fill(colour);
        Q_EMIT frameChanged();
    }

private:
    QImage m_frame;
};

/// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // The event is passed on, so the watched widget still paints itself.
        return false;
    }
};

} // namespace media_video_view_test

using namespace media_video_view_test;

class MediaVideoViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A square frame in a 200 by 100 view: fitted, bars at the sides; covering, none.
    void paintsTheFrameFittedOrCovering_data()
    {
        QTest::addColumn<VideoFit>("fit");
        QTest::addColumn<bool>("sidesCovered");
        QTest::newRow("contain") << VideoFit::Contain << false;
        QTest::newRow("cover") << VideoFit::Cover << true;
    }

    void paintsTheFrameFittedOrCovering()
    {
        QFETCH(VideoFit, fit);
        QFETCH(bool, sidesCovered);
        QWidget ground;
        ground.resize(200, 100);
        auto *view = new MediaVideoView(&ground);
        view->resize(ground.size());
        view->setFit(fit);
        auto track = std::make_shared<StillTrack>();
        view->setTrack(track);
        // Taken before the first frame, this is the colour expected at the sides when the frame
        // does not cover them.
        const QColor blank = ground.grab().toImage().pixelColor(100, 50);
        QVERIFY(blank != QColor(Qt::red));
        track->show(QSize(50, 50), Qt::red);
        const QImage shown = ground.grab().toImage();
        QCOMPARE(shown.pixelColor(100, 50), QColor(Qt::red));
        // Fitted, the 50 by 50 frame grows to 100 by 100 and spans x 50 to 150, so x 10 lies in a
        // bar. Covering, it grows to 200 by 200 and reaches both sides.
        QCOMPARE(shown.pixelColor(10, 50), sidesCovered ? QColor(Qt::red) : blank);
    }

    // New frames are painted as they come, and only the shown track's.
    void repaintsAsTheShownTracksFramesCome()
    {
        MediaVideoView view;
        view.resize(80, 60);
        auto first = std::make_shared<StillTrack>();
        auto second = std::make_shared<StillTrack>();
        view.setTrack(first);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        PaintCounter counter;
        // Installed once the window is exposed, so the paint that first showed it is not what the
        // count relies on.
        view.installEventFilter(&counter);

        first->show(QSize(8, 6), Qt::green);
        QTRY_VERIFY(counter.paints > 0);
        QCOMPARE(view.grab().toImage().pixelColor(40, 30), QColor(Qt::green));

        view.setTrack(second);
        second->show(QSize(8, 6), Qt::blue);
        // The replaced track sends its frame last; if the view still listened to it, red would
        // show instead of blue.
        first->show(QSize(8, 6), Qt::red);
        QCOMPARE(view.grab().toImage().pixelColor(40, 30), QColor(Qt::blue));
        QCOMPARE(view.track(), second);
    }
};

ZELQA_TEST(MediaVideoViewTest);
#include "media_video_view_test.moc"
