#include "core/media/engine/capture/capture_source_picker.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace media_engine;

namespace {

struct Answer
{
    bool done = false;
    std::optional<QString> chosen;
};

QCoro::Task<> ask(QWidget *parent, Answer *answer)
{
    answer->chosen = co_await CaptureSourcePicker::ask(parent);
    answer->done = true;
}

CaptureSourcePicker *openPicker(QWidget *window)
{
    return window->findChild<CaptureSourcePicker *>();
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
        QWidget window;
        window.show();
        Answer answer;
        auto asking = ask(&window, &answer);
        QTRY_VERIFY(openPicker(&window));
        CaptureSourcePicker *picker = openPicker(&window);
        auto *list = picker->findChild<QListWidget *>("captureSources");
        QCOMPARE(list->count(), QGuiApplication::screens().size());
        list->setCurrentRow(0);
        picker->reject();
        QTRY_VERIFY(answer.done);
        QVERIFY(!answer.chosen);
    }

    void sharingAnswersTheChosenScreen()
    {
        QWidget window;
        window.show();
        Answer answer;
        auto asking = ask(&window, &answer);
        QTRY_VERIFY(openPicker(&window));
        CaptureSourcePicker *picker = openPicker(&window);
        auto *share = picker->findChild<QPushButton *>("shareSource");
        QVERIFY(!share->isEnabled());
        picker->findChild<QListWidget *>("captureSources")->setCurrentRow(0);
        QVERIFY(share->isEnabled());
        share->click();
        QTRY_VERIFY(answer.done);
        QCOMPARE(answer.chosen, "screen:" + QGuiApplication::screens().front()->name());
    }
};

ZELQA_TEST(CaptureSourcePickerTest);
#include "capture_source_picker_test.moc"
