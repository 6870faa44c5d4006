/*
 * Drives the lesson form against a fake server and checks both what it sends and what the user
 * then sees. A new lesson with a file goes out in three stages: an upload is opened, its pieces
 * are posted under the returned token, and the lesson itself is posted last with that token.
 * Existing lessons post their fields straight to their own path. The server replies have to be
 * registered before the press that needs them, and because requests run in the background, the
 * tests poll for a recorded request, a closed form or a notice before they check the rest.
 */
#include "data/member/studio_repository.h"
#include "features/studio/lesson_form_screen.h"
#include "features/studio/studio_fixture.h"
#include "features/studio/studio_form_parts.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

namespace lesson_form_test {

using namespace studio_test;

// Passing no JSON gives the form for a new lesson; passing a lesson gives the form for editing it,
// with id 9, so the tests serve the paths of video 9.
struct LessonFormHost : FormHost<LessonFormScreen>
{
    LessonFormHost(TestApp &app, const std::optional<Json> &loaded)
        : FormHost(app, QStringLiteral("/studio/videos/9"), 9, loaded)
    { }
};

/// A video file of `size` bytes.
QString videoFile(const QTemporaryDir &dir, qint64 size)
{
    const QString path = dir.filePath(QStringLiteral("lesson.mp4"));
    QFile file(path);
    // A helper that returns a value cannot use QVERIFY, which leaves with a bare return, so a
    // failed write ends the whole run through qFatal. The write is compared with the full size,
    // because a short file would change the number of pieces the upload tests count on.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'v')) != size) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

/// Uploads open as "t1" with pieces of 65,536 bytes and end well.
void serveUploads(FakeServer &server)
{
    server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"),
        FakeReply::json({ { "token", "t1" }, { "chunk_bytes", 65536 } }));
    // The prefix catches every POST below the token, pieces included. A test that needs another
    // answer for the pieces registers the exact chunk path afterwards, and that reply is then the
    // one used.
    server.onPrefix(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/"),
        [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
}

class LessonFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The file card opens the shared chooser for videos; a cancelled choice keeps the file held.
    void theFileCardChoosesAVideo()
    {
        // Declared before the app and the form so that it is destroyed after them; the chosen file
        // exists for as long as the form may read it.
        QTemporaryDir dir;
        TestApp app;
        LessonFormHost host(app, std::nullopt);
        const QString path = videoFile(dir, 10);
        const auto choose = [&](bool accept) {
            QTest::mouseClick(host.find<QWidget>("videoFile"), Qt::LeftButton);
            QFileDialog *chooser = nullptr;
            // The dialog is looked up afresh on each poll, because it may not exist yet right
            // after the click.
            QTRY_VERIFY((chooser = host.form->window()->findChild<QFileDialog *>(
                             QStringLiteral("videoChooser")))
                && chooser->isVisible());
            QVERIFY(chooser->nameFilters().constFirst().startsWith(u"Video files"));
            if (accept) {
                // The line edit named fileNameEdit belongs to Qt's own file dialog and is missing
                // from a native one, so this step depends on the form showing the Qt dialog.
                chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
                // QFileDialog makes accept protected while QDialog has it public. The cast gets
                // past that, and since the call is virtual the file dialog's own accept still
                // runs.
                static_cast<QDialog *>(chooser)->accept();
            } else {
                chooser->reject();
            }
            // Waits for the old dialog to be gone; otherwise the next choose could find it in
            // place of the new one.
            QTRY_VERIFY(
                !host.form->window()->findChild<QFileDialog *>(QStringLiteral("videoChooser")));
        };
        choose(true);
        QCOMPARE(host.form->file(), std::optional<QString>(path));
        QCOMPARE(host.find<QLabel>("videoFileName")->text(), QStringLiteral("lesson.mp4"));
        choose(false);
        QCOMPARE(host.form->file(), std::optional<QString>(path));
    }

    void eachButtonSendsItsBody_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("extraKeys");
        QTest::addColumn<QString>("action");

        // The extra keys come after the six that every save sends. The upload token appears when a
        // file was chosen, and action and notify appear for new lessons; an existing lesson sends
        // none of the three, so its action column is empty.
        QTest::newRow("upload & publish")
            << false << true << "primary" << QStringList { "upload_token", "action", "notify" }
            << "publish";
        QTest::newRow("upload as draft")
            << false << true << "uploadDraft" << QStringList { "upload_token", "action", "notify" }
            << "draft";
        QTest::newRow("new without a file")
            << false << false << "primary" << QStringList { "action", "notify" } << "publish";
        QTest::newRow("save changes") << true << false << "primary" << QStringList {} << "";
    }

    void eachButtonSendsItsBody()
    {
        QFETCH(bool, existing);
        QFETCH(bool, withFile);
        QFETCH(QString, button);
        QFETCH(QStringList, extraKeys);
        QFETCH(QString, action);

        QTemporaryDir dir;
        TestApp app;
        serveUploads(app.server);
        const QString path
            = existing ? QStringLiteral("/studio/videos/9") : QStringLiteral("/studio/videos");
        app.server.on(
            QStringLiteral("POST"), path, FakeReply::json({ { "message", "Lesson saved." } }));
        LessonFormHost host(app, existing ? std::optional<Json>(video()) : std::nullopt);
        // The file card is there for a new lesson and missing, not merely hidden, for an existing
        // one.
        QCOMPARE(static_cast<bool>(host.find<QWidget>("videoFile")), !existing);
        if (withFile) {
            host.form->setFile(videoFile(dir, 1000));
            QCOMPARE(host.find<QLabel>("videoFileName")->text(), QStringLiteral("lesson.mp4"));
        }
        // The blanks around the title are deliberate: the body must carry it trimmed, as
        // "Sampling".
        host.find<FormField>("title")->setText(QStringLiteral(" Sampling "));

        host.press(qPrintable(button));
        QTRY_COMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 1);
        const Json body = app.server.requests(QStringLiteral("POST"), path).first().json();
        QStringList keys;
        for (const auto &[key, value] : body.items()) {
            keys << QString::fromStdString(key);
        }
        // Lists compare in order, so this fails for a key that is missing, added or moved.
        QCOMPARE(keys,
            QStringList({ "title", "description", "tags", "learning_category_id",
                "learning_course_id", "visibility" })
                + extraKeys);
        QCOMPARE(QString::fromStdString(body.at("title")), QStringLiteral("Sampling"));
        if (!action.isEmpty()) {
            QCOMPARE(QString::fromStdString(body.at("action")), action);
            QCOMPARE(body.at("notify").get<bool>(), action == u"publish");
        }
        // Without a file no upload may be opened at all. With the 1000 byte file there is one
        // upload, and it fits in a single piece.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/uploads")).size(),
            withFile ? 1 : 0);
        QTRY_VERIFY(!host.form);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Lesson saved."));
    }

    void anyCategoryClearsTheCourse()
    {
        TestApp app;
        LessonFormHost host(app,
            video({ { "learning_category_id", 1 }, { "learning_course_id", 10 },
                { "visibility", "public" } }));
        auto *course = host.find<FormChoice>("course");
        QCOMPARE(course->box()->currentText(), QStringLiteral("Python"));
        QCOMPARE(
            host.find<FormChoice>("visibility")->box()->currentText(), QStringLiteral("Everyone"));
        auto *category = host.find<FormChoice>("category")->box();
        category->setCurrentIndex(1); // the course's own category
        // Changing the index from code does not make Qt emit activated, which is kept for choices
        // by the user, so the signal is sent by hand to act as one.
        Q_EMIT category->activated(1);
        // Picking a category resets the course even when the course belongs to it. The room form
        // differs here: it keeps a course that fits the chosen category.
        QCOMPARE(course->box()->currentText(), QStringLiteral("Standalone lesson"));
        QVERIFY(!host.form->values().courseId);
    }

    void uploadingLine_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");

        QTest::newRow("half") << 0.5 << "Uploading 50%";
        QTest::newRow("a third") << 0.333 << "Uploading 33%";
        // The eighth settles the rounding: 12.5 percent becomes 13, whereas cutting off the
        // fraction would give 12.
        QTest::newRow("an eighth, rounded up") << 0.125 << "Uploading 13%";
        QTest::newRow("done") << 1.0 << "Uploading 100%";
    }

    void uploadingLine()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(studio_form::uploadingText(fraction), text);
    }

    void publishToggle_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canPublish");
        QTest::addColumn<QString>("label"); // empty: no button
        QTest::addColumn<QString>("path");

        QTest::newRow("published") << "published" << true << "Move back to drafts"
                                   << "/studio/videos/9/unpublish";
        QTest::newRow("draft") << "draft" << true << "Publish lesson"
                               << "/studio/videos/9/publish";
        QTest::newRow("may not publish") << "draft" << false << ""
                                         << "";
    }

    void publishToggle()
    {
        QFETCH(QString, status);
        QFETCH(bool, canPublish);
        QFETCH(QString, label);
        QFETCH(QString, path);

        TestApp app;
        // One handler answers both publish and unpublish, so it cannot tell a wrong choice apart;
        // the path of the last request is compared further down for that. The empty object carries
        // no message, which is why the notice falls back to "Saved."
        app.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/studio/videos/9/"),
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        LessonFormHost host(
            app, video({ { "status", status.toStdString() }, { "can_publish", canPublish } }));
        QuibButton *toggle = host.find<QuibButton>("togglePublish");
        // The button is expected to exist in every row and is merely hidden when the lesson may
        // not be published, so it can be read before the early return.
        QCOMPARE(toggle->isVisible(), !label.isEmpty());
        if (label.isEmpty()) {
            return;
        }
        QCOMPARE(toggle->text(), label);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY(!host.form);
        QCOMPARE(app.server.lastRequest().path, path);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Saved."));
    }

    void aFailedUploadKeepsTheBarAndTheNextPressStartsAnew()
    {
        QTemporaryDir dir;
        TestApp app;
        serveUploads(app.server);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/chunk"),
            [](const RecordedRequest &request) {
                // 150000 bytes make three pieces, of 65536, 65536 and 18928 bytes. Piece 0 is
                // taken and piece 1 refused, so progress stops at 65536 / 150000 = 0.437, shown as
                // 44%.
                return request.part(QStringLiteral("index"))->content == "1"
                    ? FakeReply::json({ { "message", "Disk full." } }, 422)
                    : FakeReply::json(Json::object());
            });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/videos"),
            FakeReply::json({ { "message", "Lesson published." } }));
        LessonFormHost host(app, std::nullopt);
        host.form->setFile(videoFile(dir, 150000));

        host.press("primary");
        QTRY_COMPARE(host.form->form()->error(), QStringLiteral("Disk full."));
        QVERIFY(!host.form->form()->isBusy());
        QCOMPARE(host.find<QLabel>("uploadText")->text(), QStringLiteral("Uploading 44%"));
        QVERIFY(host.find<QProgressBar>("uploadProgress")->isVisible());
        // The lesson is posted after its upload has finished, so a broken upload must leave no
        // lesson behind.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/videos")).size(),
            0);
        QCOMPARE(
            host.form->file(), std::optional<QString>(dir.filePath(QStringLiteral("lesson.mp4"))));

        // Registering the same method and path again replaces the failing reply, so the next
        // attempt can go through.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/chunk"),
            FakeReply::json(Json::object()));
        host.press("primary");
        QTRY_VERIFY(!host.form);
        // Two opened uploads show that the second press asked for a new one instead of resuming
        // the first. The lesson is still posted just once.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/uploads")).size(),
            2);
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/videos")).size(),
            1);
    }

    void closingTheFormMidUploadStillSavesTheLesson()
    {
        QTemporaryDir dir;
        TestApp app;
        serveUploads(app.server);
        // Holds back the answer to a piece until the form is gone. It is atomic so that the
        // handler can poll it while the test thread sets it. 500 waits of 10 ms cap the delay at
        // about 5 seconds, so a failed check cannot leave the handler waiting forever.
        std::atomic<bool> released = false;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/chunk"),
            [&](const RecordedRequest &) {
                for (int i = 0; i < 500 && !released; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return FakeReply::json(Json::object());
            });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/videos"),
            FakeReply::json({ { "message", "Lesson published." } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"), data(home()));
        int reloads = 0;
        const ProviderSubscription watch
            = app.container.listen(studioHomeProvider, [&] { ++reloads; });
        QTRY_VERIFY(app.container.read(studioHomeProvider).hasValue());
        // The first load of the studio home has already called the listener, so counting restarts
        // here; what is counted later comes from the save.
        reloads = 0;
        LessonFormHost host(app, std::nullopt);
        host.form->setFile(videoFile(dir, 100000));

        host.press("primary");
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/uploads")).size(),
            1);
        // The upload has been opened, but no piece can be answered before released is set, so the
        // form goes away while the transfer is certain to be unfinished.
        host.navigator.pop();
        QTRY_VERIFY(!host.form);
        released = true;

        QTRY_COMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/videos")).size(),
            1);
        QTRY_COMPARE(notice(&host.navigator), QStringLiteral("Lesson published."));
        QVERIFY(reloads > 0);
        // 100000 bytes make two pieces, of 65536 and 34464 bytes. Both must arrive although the
        // form closed before the first was answered.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/uploads/t1/chunk"))
                .size(),
            2);
    }
};

} // namespace lesson_form_test

using lesson_form_test::LessonFormTest;
ZELQA_TEST(LessonFormTest);
#include "lesson_form_test.moc"
