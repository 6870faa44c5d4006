/*
 * Checks the image field from choosing a picture to the end of its upload, without a file dialog
 * or a server. A test hands the field a chooser that answers at once and an upload that pauses
 * until release() is called, which leaves time to look at the field while it is busy. The usual
 * course is to pick, wait for isBusy(), release, then wait until the field is free.
 */
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "features/admin/image_upload_field.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace image_upload_field_test {

/// Stands in for the caller's upload: records what it is given and waits until released.
class Uploads : public QObject
{
    Q_OBJECT

public:
    QStringList paths;
    QList<QSize> sizes;
    /// Thrown by the next release; none: the upload goes through.
    std::optional<std::exception_ptr> failure;

    // The action keeps a pointer to this object, so declare it before the field: locals are
    // destroyed in reverse order.
    ImageUploadField::Upload action()
    {
        // Not a coroutine itself: the path moves into run(), whose frame keeps it across the wait.
        return [this](QString path) { return run(std::move(path)); };
    }

    // Wakes the uploads waiting at that moment. Called before one waits it has no effect, so wait
    // for isBusy() first.
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> run(QString path)
    {
        paths << path;
        // Measured now, as the file is removed once the upload has ended.
        sizes << QImage(path).size();
        auto wait = awaitSignal(this, &Uploads::released);
        co_await std::move(wait);
        // Taken out before throwing, so one failure hits one upload and the next goes through.
        if (failure) {
            const std::exception_ptr error = *failure;
            failure.reset();
            std::rethrow_exception(error);
        }
    }
};

/// A chooser that answers with `answer` at once (empty: cancelled).
ImageUploadField::Chooser answering(QString answer)
{
    return [answer](QWidget *) -> QCoro::Task<QString> { co_return answer; };
}

} // namespace image_upload_field_test

using namespace image_upload_field_test;

class ImageUploadFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonNamesWhatItDoes()
    {
        ImageUploadField none(QStringLiteral("Picture"), std::nullopt, {});
        QCOMPARE(none.button()->text(), QStringLiteral("Upload image"));
        // Given an address, the button says Replace at once, without waiting for the picture to
        // load.
        ImageUploadField stored(
            QStringLiteral("Picture"), QStringLiteral("http://127.0.0.1:1/p.png"), {});
        QCOMPARE(stored.button()->text(), QStringLiteral("Replace image"));
    }

    void cancellingChangesNothing()
    {
        Uploads uploads;
        ImageUploadField field(QStringLiteral("Picture"), std::nullopt, uploads.action());
        field.setChooser(answering(QString()));
        field.show();
        QTest::mouseClick(field.button(), Qt::LeftButton);
        // Lets pending events run, so an upload started by mistake would be recorded by now.
        QTest::qWait(0);
        QVERIFY(uploads.paths.isEmpty());
        QVERIFY(field.chosen().isNull() && !field.isBusy() && field.error().isEmpty());
        QCOMPARE(field.button()->text(), QStringLiteral("Upload image"));
    }

    void uploadsAScaledCopyOnceAndRemovesIt()
    {
        QTemporaryDir dir;
        Uploads uploads;
        ImageUploadField field(QStringLiteral("Picture"), std::nullopt, uploads.action());
        field.setChooser(answering(writeImage(dir, QStringLiteral("wide.jpg"), 3200, 800)));
        field.show();
        QTest::mouseClick(field.button(), Qt::LeftButton);
        QTRY_VERIFY(field.isBusy());
        // The longer side is brought down to 1600 and the ratio kept: 3200 x 800 becomes 1600 x
        // 400.
        QCOMPARE(uploads.sizes, QList<QSize> { QSize(1600, 400) });
        QCOMPARE(field.chosen().size(), QSize(1600, 400)); // the preview at once
        QCOMPARE(field.button()->text(), QStringLiteral("Replace image"));
        QVERIFY(field.button()->isBusy());

        field.pick(); // a second press while it uploads
        QTest::mouseClick(field.button(), Qt::LeftButton);
        QTest::qWait(0);
        QCOMPARE(uploads.paths.size(), 1);

        uploads.release();
        QTRY_VERIFY(!field.isBusy());
        QVERIFY(field.error().isEmpty());
        QVERIFY(!QFileInfo::exists(uploads.paths.first())); // the copy is gone with the upload
    }

    void failureKeepsThePictureAndSays_data()
    {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << true << "The image must be smaller than 2 MB.";
        QTest::newRow("anything else") << false << "Something went wrong. Please try again.";
    }

    void failureKeepsThePictureAndSays()
    {
        QFETCH(bool, fromServer);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        Uploads uploads;
        ImageUploadField field(QStringLiteral("Picture"), std::nullopt, uploads.action());
        field.setChooser(answering(writeImage(dir, QStringLiteral("a.png"), 300, 200)));
        field.show();
        // The text of an ApiException reaches the user as it is; that of the other exception is
        // replaced by a general sentence.
        uploads.failure = fromServer ? std::make_exception_ptr(ApiException(shown, 422))
                                     : std::make_exception_ptr(std::runtime_error("disk on fire"));
        field.pick();
        QTRY_VERIFY(field.isBusy());
        uploads.release();
        QTRY_VERIFY(!field.isBusy());
        QCOMPARE(field.error(), shown);
        QVERIFY(field.findChild<QLabel *>(QStringLiteral("uploadError"))->isVisibleTo(&field));
        // At 300 x 200 the picture is not scaled, and the failed upload does not take the preview
        // away.
        QCOMPARE(field.chosen().size(), QSize(300, 200));

        // The next choice clears the message as its upload starts.
        field.setChooser(answering(writeImage(dir, QStringLiteral("b.png"), 100, 100)));
        field.pick();
        QTRY_VERIFY(field.isBusy());
        QVERIFY(field.error().isEmpty());
        QCOMPARE(field.chosen().size(), QSize(100, 100));
        uploads.release();
        QTRY_VERIFY(!field.isBusy());
    }

    void unreadablePictureUploadsNothing()
    {
        QTemporaryDir dir;
        Uploads uploads;
        ImageUploadField field(QStringLiteral("Picture"), std::nullopt, uploads.action());
        field.setChooser(answering(dir.filePath(QStringLiteral("missing.png"))));
        field.pick();
        // No release() is needed: the error comes from reading the file, before the upload action
        // is called.
        QTRY_VERIFY(!field.error().isEmpty());
        QVERIFY(uploads.paths.isEmpty() && !field.isBusy() && field.chosen().isNull());
    }
};

ZELQA_TEST(ImageUploadFieldTest);
#include "image_upload_field_test.moc"
