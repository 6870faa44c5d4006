/*
 * Opens CaptureSourcePicker over a window and checks what its awaited answer is after sharing,
 * after cancelling, and with no sources at all. The coroutine ask() stores the outcome in an
 * Answer, while the test acts on the picker as a user would and then waits for done.
 */
#include "support/test_registry.h"
#include "widgets/capture_source_picker.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace capture_source_picker_test {

// done is kept apart from chosen because an empty choice is a valid outcome and must differ from
// no answer yet.
struct Answer
{
    bool done = false;
    std::optional<QString> chosen;
};

// Writes through the pointer after the wait, so the Answer has to outlive the picker.
QCoro::Task<> ask(QList<MediaCaptureSource> sources, QWidget *parent, Answer *answer)
{
    answer->chosen = co_await CaptureSourcePicker::ask(std::move(sources), parent);
    answer->done = true;
}

QList<MediaCaptureSource> twoSources()
{
    QImage thumbnail(240, 135, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkBlue);
    return { { QStringLiteral("screen:one"), QStringLiteral("Entire screen"), thumbnail },
        { QStringLiteral("window:7"), QStringLiteral("Notes"), thumbnail } };
}

class CaptureSourcePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingToShareAsksNothing()
    {
        m_window = std::make_unique<QWidget>();
        m_window->show();
        m_answer = Answer();
        m_asking = ask({}, m_window.get(), &m_answer);
        QTRY_VERIFY(m_answer.done);
        QVERIFY(!m_answer.chosen);
        QVERIFY(!m_window->findChild<CaptureSourcePicker *>());
    }

    void cancelAnswersNothing()
    {
        CaptureSourcePicker *picker = openPicker();
        QVERIFY(picker);
        auto *list = picker->findChild<QListWidget *>("captureSources");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Notes"));
        // A row is selected first, so the empty answer comes from cancelling and not from a
        // missing selection.
        list->setCurrentRow(0);
        picker->reject();
        QTRY_VERIFY(m_answer.done);
        QVERIFY(!m_answer.chosen);
    }

    void sharingAnswersTheChosenSource()
    {
        CaptureSourcePicker *picker = openPicker();
        QVERIFY(picker);
        auto *share = picker->findChild<QPushButton *>("shareSource");
        // Nothing is selected when the picker opens, so there is nothing to share yet.
        QVERIFY(!share->isEnabled());
        picker->findChild<QListWidget *>("captureSources")->setCurrentRow(1);
        QVERIFY(share->isEnabled());
        share->click();
        QTRY_VERIFY(m_answer.done);
        // The answer is the id of the second source, not its visible title "Notes".
        QCOMPARE(m_answer.chosen, QStringLiteral("window:7"));
    }

private:
    /// Asks over a fresh window and waits for the picker to open.
    CaptureSourcePicker *openPicker()
    {
        m_window = std::make_unique<QWidget>();
        m_window->show();
        m_answer = Answer();
        m_asking = ask(twoSources(), m_window.get(), &m_answer);
        QDeadlineTimer deadline(5000);
        // The loop ends after five seconds at the latest; the result is then null, which the
        // callers check.
        while (!m_window->findChild<CaptureSourcePicker *>() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return m_window->findChild<CaptureSourcePicker *>();
    }

    std::unique_ptr<QWidget> m_window;
    Answer m_answer;
    // Kept as a member because openPicker() returns while the question is still open.
    std::optional<QCoro::Task<>> m_asking;
};

ZELQA_TEST(CaptureSourcePickerTest);

} // namespace capture_source_picker_test

#include "capture_source_picker_test.moc"
