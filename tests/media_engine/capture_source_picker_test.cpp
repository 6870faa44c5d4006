/*
 * Checks the listing and grabbing of screens, then the picker that lets a user choose one. Each
 * picker test calls openPicker(), which starts a coroutine awaiting the choice and pumps events
 * until the picker exists; the test then operates its widgets and waits for the coroutine to fill
 * m_answer.
 */
#include "core/media/engine/capture/capture_source_picker.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace media_engine;

namespace {

struct Answer
{
    // Kept apart from the choice because cancelling also leaves `chosen` empty; only this flag
    // tells a cancelled picker from one still open.
    bool done = false;
    std::optional<QString> chosen;
};

QCoro::Task<> ask(QWidget *parent, Answer *answer)
{
    answer->chosen = co_await CaptureSourcePicker::ask(parent);
    answer->done = true;
}

} // namespace

class CaptureSourcePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheScreensWithThumbnails()
    {
        const QList<CaptureSource> sources = listCaptureSources(QSize(240, 135));
        QCOMPARE(sources.size(), QGuiApplication::screens().size());
        for (const CaptureSource &source : sources) {
            QVERIFY(source.id.startsWith("screen:"));
            QVERIFY(!source.title.isEmpty());
            QVERIFY(!source.thumbnail.isNull());
            QVERIFY(source.thumbnail.width() <= 240 && source.thumbnail.height() <= 135);
            QVERIFY(!grabCaptureSource(source.id).isNull());
        }
        QVERIFY(grabCaptureSource("screen:no such screen").isNull());
        QVERIFY(grabCaptureSource("window:0").isNull());
        QVERIFY(grabCaptureSource("elsewhere").isNull());
    }

    void cancelAnswersNothing()
    {
        CaptureSourcePicker *picker = openPicker();
        QVERIFY(picker);
        auto *list = picker->findChild<QListWidget *>("captureSources");
        QCOMPARE(list->count(), QGuiApplication::screens().size());
        // A row is selected before rejecting, to show that the selection does not leak into the
        // answer.
        list->setCurrentRow(0);
        picker->reject();
        QTRY_VERIFY(m_answer.done);
        QVERIFY(!m_answer.chosen);
    }

    void sharingAnswersTheChosenScreen()
    {
        CaptureSourcePicker *picker = openPicker();
        QVERIFY(picker);
        auto *share = picker->findChild<QPushButton *>("shareSource");
        // Nothing is selected at first, so sharing is possible only after a row is chosen.
        QVERIFY(!share->isEnabled());
        picker->findChild<QListWidget *>("captureSources")->setCurrentRow(0);
        QVERIFY(share->isEnabled());
        share->click();
        QTRY_VERIFY(m_answer.done);
        QCOMPARE(m_answer.chosen, "screen:" + QGuiApplication::screens().front()->name());
    }

private:
    /// Asks over a fresh window and waits for the picker to open.
    CaptureSourcePicker *openPicker()
    {
        m_window = std::make_unique<QWidget>();
        m_window->show();
        // Cleared before the new question, since the coroutine writes to it through a pointer.
        m_answer = Answer();
        m_asking = ask(m_window.get(), &m_answer);
        QDeadlineTimer deadline(5000);
        // Returns null after 5 seconds without a picker, so callers must check the result before
        // using it.
        while (!m_window->findChild<CaptureSourcePicker *>() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return m_window->findChild<CaptureSourcePicker *>();
    }

    std::unique_ptr<QWidget> m_window;
    Answer m_answer;
    std::optional<QCoro::Task<>> m_asking;
};

ZELQA_TEST(CaptureSourcePickerTest);
#include "capture_source_picker_test.moc"
