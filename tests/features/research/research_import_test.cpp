/*
 * Drives the draft editor's import against the fake server, from the choice sheet through the file
 * chooser or paste prompt to the POST, then checks the notice and whether the draft was fetched
 * again. Each test builds its own Editor, which has already loaded the draft, so load counts start
 * at 1. chooseImport() has to come before pick() or paste(), because those wait for the dialog
 * that the choice opens.
 */
#include "core/json.h"
#include "features/research/research_editor_screen.h"
#include "research_fixture.h"
#include "support/test_registry.h"
#include "widgets/busy_line.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace research_import_test {

using namespace research_fixture;

const QString kImport = QStringLiteral("/my-research/5/import");

// Where an import ends without a request. The first three are dismissals; blankText confirms the
// prompt, but with only whitespace in it.
enum class Stop { sheet, chooser, pasteCancel, blankText };

} // namespace research_import_test

// The macro specialises a Qt template, so it has to stand at global scope, and before the test
// data uses Stop; hence the namespace closes and reopens around it.
Q_DECLARE_METATYPE(research_import_test::Stop)

namespace research_import_test {

/// Answers the file chooser with `path`, or cancels it when empty.
bool pick(Editor &e, const QString &path)
{
    QFileDialog *chooser = nullptr;
    // The lambda assigns as it tests, so the pointer found by the last poll is the one used below.
    if (!QTest::qWaitFor([&] {
            return (chooser
                = e.navigator.findChild<QFileDialog *>(QStringLiteral("importFileChooser")));
        })) {
        return false;
    }
    if (path.isEmpty()) {
        chooser->reject();
        return true;
    }
    // Typed, as a member would: selectFile() leaves a focused name field alone.
    chooser->setDirectory(QFileInfo(path).absolutePath());
    chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
        ->setText(QFileInfo(path).fileName());
    // QFileDialog::accept() is protected, but QDialog's is public. The call is virtual, so the
    // file dialog's own version still runs and reads the name typed above.
    static_cast<QDialog *>(chooser)->accept();
    return true;
}

/// Pastes `text` and imports it, or cancels.
bool paste(Editor &e, const QString &text, bool import = true)
{
    PromptDialog *dialog = e.prompt();
    if (!dialog) {
        return false;
    }
    dialog->findChild<QPlainTextEdit *>()->setPlainText(text);
    // True means that a button was pressed, not that anything was imported.
    return e.answer(import);
}

class ResearchImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCancelSendsNothing_data()
    {
        QTest::addColumn<Stop>("stop");
        QTest::newRow("sheet dismissed") << Stop::sheet;
        QTest::newRow("chooser cancelled") << Stop::chooser;
        QTest::newRow("paste cancelled") << Stop::pasteCancel;
        QTest::newRow("blank text") << Stop::blankText;
    }

    void everyCancelSendsNothing()
    {
        QFETCH(Stop, stop);

        Editor e;
        switch (stop) {
        case Stop::sheet: {
            QTest::mouseClick(e.screen->importAction(), Qt::LeftButton);
            BottomSheet *sheet = nullptr;
            QTRY_VERIFY((sheet = e.navigator.findChild<BottomSheet *>()));
            sheet->closeWith();
            break;
        }
        case Stop::chooser:
            QVERIFY(e.chooseImport(QStringLiteral("file")));
            QVERIFY(pick(e, QString()));
            break;
        case Stop::pasteCancel:
            QVERIFY(e.chooseImport(QStringLiteral("text")));
            QVERIFY(paste(e, QStringLiteral("# One"), false));
            break;
        case Stop::blankText:
            QVERIFY(e.chooseImport(QStringLiteral("text")));
            // Confirmed, not cancelled: paste() presses the import button by default.
            QVERIFY(paste(e, QStringLiteral(" \n\n ")));
            break;
        }
        // The checks for no request and no notice would hold trivially while a dialog was still
        // open, so wait for all three kinds to go first.
        QTRY_VERIFY(!e.navigator.findChild<BottomSheet *>());
        QTRY_VERIFY(e.noDialog());
        QTRY_VERIFY(!e.navigator.findChild<QFileDialog *>(QStringLiteral("importFileChooser")));
        QVERIFY(!e.screen->isBusy());
        QCOMPARE(e.app.server.requests(QStringLiteral("POST"), kImport).size(), 0);
        QCOMPARE(e.notice(), QString());
    }

    // Pasted text goes as typed; the server's words are the notice and the draft reloads.
    void pastedText()
    {
        Editor e;
        e.app.server.on(QStringLiteral("POST"), kImport,
            FakeReply::json({ { "message", "Imported 1 chapter and 1 section." } }));
        // The blank lines at both ends would show up any trimming in the comparison below.
        const QString text = QStringLiteral("\n\n# One\n\n## Two\n\nText\n\n");
        QVERIFY(e.chooseImport(QStringLiteral("text")));
        QCOMPARE(e.prompt()->findChild<QPlainTextEdit *>()->placeholderText(),
            QStringLiteral("# Chapter title\n\n## Section title\n\nYour text..."));
        QVERIFY(paste(e, text));
        QTRY_COMPARE(e.notice(), QStringLiteral("Imported 1 chapter and 1 section."));
        // One load from Editor's constructor and one after the import.
        QTRY_COMPARE(e.loads(), 2);
        const auto posts = e.app.server.requests(QStringLiteral("POST"), kImport);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.constFirst().parts.size(), 1);
        QCOMPARE(QString::fromUtf8(posts.constFirst().part(QStringLiteral("text"))->content), text);
    }

    // The busy line follows the upload; a field error of the reply is the notice.
    void document()
    {
        Editor e;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("field notes.md")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# Notes\n\nText.\n");
        // Closing flushes the text to disk before the upload reads it.
        file.close();
        // Declared after the editor, so destroyed before it: a check that fails early still
        // releases the held reply before the server goes.
        Gate gate;
        e.app.server.on(QStringLiteral("POST"), kImport,
            gate.hold(FakeReply::json({ { "message", "The given data was invalid." },
                                          { "errors", { { "document", { "Too large." } } } } },
                422)));

        QVERIFY(e.chooseImport(QStringLiteral("file")));
        QVERIFY(pick(e, file.fileName()));
        // The held reply keeps the screen busy long enough to observe; fraction 1.0 is then
        // reached with the upload sent but unanswered.
        QTRY_VERIFY(e.screen->isBusy());
        QTRY_COMPARE(e.screen->busyLine()->fraction(), std::optional<double>(1.0));
        gate.open();
        // The document field's error is shown in place of the reply's general message.
        QTRY_COMPARE(e.notice(), QStringLiteral("Too large."));
        QTRY_VERIFY(!e.screen->isBusy());
        // Still the constructor's load alone: a refused import doesn't fetch the draft again.
        QCOMPARE(e.loads(), 1);
        const RecordedRequest sent
            = e.app.server.requests(QStringLiteral("POST"), kImport).constFirst();
        QCOMPARE(sent.parts.size(), 1);
        // The name goes without its directory, and its space survives.
        QCOMPARE(sent.part(QStringLiteral("document"))->fileName, QStringLiteral("field notes.md"));
    }
};

ZELQA_TEST(ResearchImportTest);

} // namespace research_import_test

#include "research_import_test.moc"
