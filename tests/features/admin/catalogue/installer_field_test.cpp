/*
 * Exercises the installer field by itself: showing, uploading and removing one product's file
 * through a fake server. The Shown helper puts the field on a page, stands in for the file chooser
 * and counts how often the field asks its owner to refetch. A typical test registers its reply,
 * builds the field, presses a button or calls pick, then waits for a notice before it checks the
 * count and the recorded requests.
 */
#include "catalogue_fixtures.h"
#include "features/admin/catalogue/installer_field.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/busy_line.h"
#include "widgets/quib/quib_button.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace installer_field_test {

/// The field on a page of the shown navigator, counting its owner's refetches.
struct Shown
{
    explicit Shown(ShownNavigator &shown, std::optional<QString> name)
    {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        // The callback captures this, so a Shown must stay where it was built: with a copy, the
        // field would still count on the original.
        field = new InstallerField(
            CatalogueKind::Products, 7, std::move(name), [this] { ++changes; });
        column->addWidget(field);
        column->addStretch();
        shown.navigator.open(page);
    }

    /// The chooser answers `path` (empty: cancelled).
    void answer(const QString &path)
    {
        // Replaces the file dialog with a coroutine that returns at once, so no test waits on a
        // window.
        field->setChooser([path](QWidget *) -> QCoro::Task<QString> { co_return path; });
    }

    InstallerField *field = nullptr;
    int changes = 0;
};

QString writeFile(const QTemporaryDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    // A file that can't be opened gives an empty path, which answer() passes on as a cancelled
    // choice, so no upload would start.
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The upload test expects these 4096 bytes to arrive; they are flushed and the file closed
    // when the QFile goes out of scope.
    file.write(QByteArray(4096, 'x'));
    return file.fileName();
}

int sent(TestApp &app, const char *method)
{
    return int(app.server.requests(QLatin1String(method), kFilePath).size());
}

} // namespace installer_field_test

using namespace installer_field_test;

class InstallerFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsWhetherAFileIsStored_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("removable");
        QTest::newRow("none") << std::optional<QString>()
                              << QStringLiteral("No file yet. Buyers get it after paying.")
                              << QStringLiteral("Upload") << false;
        QTest::newRow("stored") << std::optional(QStringLiteral("writer.zip"))
                                << QStringLiteral("writer.zip") << QStringLiteral("Replace")
                                << true;
    }
    void showsWhetherAFileIsStored()
    {
        QFETCH(std::optional<QString>, name);
        TestApp app;
        ShownNavigator shown;
        // Built without a name, so in the stored row the texts below can only come from
        // setInstallerName.
        Shown row(shown, std::nullopt);
        row.field->setInstallerName(name); // as a refetched record gives it
        QTEST(row.field->nameLabel()->text(), "text");
        QTEST(row.field->uploadButton()->text(), "button");
        // isHidden reports whether the button itself was hidden, whatever its parents do.
        QTEST(!row.field->removeButton()->isHidden(), "removable");
        QVERIFY(row.field->progressLine()->isHidden());
    }

    void uploadsTheChosenFile()
    {
        TestApp app;
        ShownNavigator shown;
        QTemporaryDir dir;
        // The 300 ms delay keeps the upload running long enough for the busy state to be seen.
        app.server.on(
            QStringLiteral("POST"), kFilePath, written().after(std::chrono::milliseconds(300)));
        Shown row(shown, QStringLiteral("old.zip"));
        row.answer(writeFile(dir, QStringLiteral("writer.zip")));
        QTest::mouseClick(row.field->uploadButton(), Qt::LeftButton);
        QTRY_VERIFY(row.field->isBusy());
        // Nothing to press while it runs.
        QVERIFY(row.field->uploadButton()->isHidden() && row.field->removeButton()->isHidden());
        QVERIFY(!row.field->progressLine()->isHidden());
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Installer uploaded.")));
        QVERIFY(!row.field->isBusy());
        // A finished upload calls the owner's refetch exactly once.
        QCOMPARE(row.changes, 1);
        const RecordedRequest request
            = app.server.requests(QStringLiteral("POST"), kFilePath).first();
        // The upload is multipart with a single part named file, which carries the bare file name
        // and not the full path.
        QCOMPARE(request.parts.size(), 1);
        QCOMPARE(request.part(QStringLiteral("file"))->fileName, QStringLiteral("writer.zip"));
        QCOMPARE(request.part(QStringLiteral("file"))->content.size(), 4096);
        // The row keeps its look until the owner's record comes back.
        QCOMPARE(row.field->nameLabel()->text(), QStringLiteral("old.zip"));
    }

    void refusalShowsTheFileFieldFirst_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");
        // The error for file wins over the general message and over the name error listed before
        // it, and of its two texts the first is shown.
        QTest::newRow("file error") << Json { { "message", "The given data was invalid." },
            { "errors",
                { { "name", { "Name first." } },
                    { "file", { "The file is too large.", "Second." } } } } }
                                    << QStringLiteral("The file is too large.");
        // Without an errors entry, the general message becomes the notice.
        QTest::newRow("message only")
            << Json { { "message", "Storage is full." } } << QStringLiteral("Storage is full.");
    }
    void refusalShowsTheFileFieldFirst()
    {
        QFETCH(Json, reply);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        QTemporaryDir dir;
        app.server.on(QStringLiteral("POST"), kFilePath, FakeReply::json(reply, 422));
        Shown row(shown, std::nullopt);
        row.answer(writeFile(dir, QStringLiteral("big.zip")));
        row.field->pick();
        QTRY_VERIFY(shown.noticeShown(notice));
        QVERIFY(!row.field->isBusy());
        // After a refusal the button is back for another try, and the owner isn't asked to
        // refetch.
        QVERIFY(!row.field->uploadButton()->isHidden());
        QCOMPARE(row.changes, 0);
    }

    void removalNeedsNoPrompt()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("DELETE"), kFilePath, written());
        Shown row(shown, QStringLiteral("writer.zip"));
        QTest::mouseClick(row.field->removeButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Installer removed.")));
        // No sheet asks for confirmation: the single click was enough to send the request.
        QVERIFY(!shown.sheet());
        QCOMPARE(sent(app, "DELETE"), 1);
        QVERIFY(app.server.requests(QStringLiteral("DELETE"), kFilePath).first().body.isEmpty());
        QCOMPARE(row.changes, 1);
    }

    void cancellingTheChooserDoesNothing()
    {
        TestApp app;
        ShownNavigator shown;
        Shown row(shown, std::nullopt);
        row.answer(QString());
        row.field->pick();
        // Lets queued events run, so a request started by mistake would be counted below.
        QTest::qWait(0);
        QVERIFY(!row.field->isBusy());
        QCOMPARE(app.server.requestCount(), 0);
        row.answer(QString()); // a second pick is not held back by the first
        row.field->pick();
        QTest::qWait(0);
        QCOMPARE(app.server.requestCount(), 0);
        QCOMPARE(row.changes, 0);
    }
};

ZELQA_TEST(InstallerFieldTest);
#include "installer_field_test.moc"
