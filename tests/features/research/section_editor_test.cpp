/*
 * Checks how a section of a paper is loaded, edited, saved and removed, and above all what becomes
 * of unsaved edits whenever the page may close. Most tests use the Section fixture, which
 * registers the reply and opens the editor over a base page; they wait for the load before they
 * type. Tests about an expired session or the whole window sign a user in and use the app's own
 * navigator instead. Where a test must act during a save, a gate holds back the server's reply
 * until the test lets it through.
 */
#include "app/zelqa_app.h"
#include "core/json.h"
#include "features/research/section_editor_screen.h"
#include "research_fixture.h"
#include "support/signed_in_window.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_button.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace section_editor_test {

using namespace research_fixture;

// The number at the end must match the id given to the editors below, or their requests miss the
// registered replies. Loading, saving and removing share this path and differ in the method.
const QString kSection = QStringLiteral("/my-research/sections/21");

// The body has two blanks between its words on purpose: the word count must still be 2, while the
// text itself must come back with both blanks.
FakeReply sectionReply()
{
    return FakeReply::json(
        { { "data", { { "id", 21 }, { "heading", "Sampling" }, { "body", "Two  words" } } } });
}

/// A section editor opened over a page of the test's navigator, loaded.
struct Section : Pages
{
    // The reply is registered before the editor opens, so the first load finds it. The load may
    // still be running when the constructor returns, so a test waits for isLoaded() or an error
    // before it uses the inputs.
    explicit Section(bool canEdit = true, FakeReply reply = sectionReply())
    {
        app.server.on(QStringLiteral("GET"), kSection, std::move(reply));
        screen = new SectionEditorScreen(21, canEdit);
        navigator.open(screen);
    }

    // The base page alone makes a depth of 1, and the open editor makes it 2. This doesn't touch
    // the editor, so it can still be asked after the page has been deleted.
    [[nodiscard]] bool gone() const { return navigator.depth() == 1; }

    // The button is found by its tool tip, so a change of that text makes this return null.
    [[nodiscard]] QToolButton *back() const
    {
        for (auto *button : screen->findChildren<QToolButton *>()) {
            if (button->toolTip() == u"Back") {
                return button;
            }
        }
        return nullptr;
    }

    // The navigator may delete the page while the test still runs; the pointer then turns null
    // instead of dangling.
    QPointer<SectionEditorScreen> screen;
};

class SectionEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");

        QTest::newRow("empty") << "" << 0;
        QTest::newRow("only white space") << " \n\t  \n" << 0;
        QTest::newRow("runs of spaces and a line break") << "  one   two\nthree " << 3;
        // Words are split at white space alone, so the dash, the bold word with its stars, the
        // angle bracket and the x make 4.
        QTest::newRow("Markdown marks count") << "- **bold** > x" << 4;
        // These two blanks lie outside ASCII but still separate words, so a, b and c count as 3.
        QTest::newRow("no-break and ideographic spaces") << QStringLiteral("a\u00A0b\u3000c") << 3;
    }

    void wordCount()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(SectionEditorScreen::wordCount(text), words);
    }

    void showsTheSection()
    {
        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        QCOMPARE(s.screen->title(), QStringLiteral("Section"));
        QCOMPARE(s.screen->headingInput()->text(), QStringLiteral("Sampling"));
        QCOMPARE(s.screen->wordsLabel()->text(), QStringLiteral("2 words"));
        // Filling the inputs from the reply must not count as an edit, or leaving an untouched
        // section would ask a question.
        QVERIFY(!s.screen->isChanged());
        // Without this the keys would go in at the start of the loaded text. At the end they make
        // "Two  words three", which counts as 3.
        s.screen->textInput()->moveCursor(QTextCursor::End);
        QTest::keyClicks(s.screen->textInput(), QStringLiteral(" three"));
        QCOMPARE(s.screen->wordsLabel()->text(), QStringLiteral("3 words"));
        QVERIFY(s.screen->isChanged());
        QCOMPARE(s.screen->removeAction()->toolTip(), QStringLiteral("Remove"));
        QCOMPARE(s.screen->saveAction()->toolTip(), QStringLiteral("Save"));
    }

    // Back and Escape ask about edits to the heading or the text; "Cancel" keeps them.
    void leavingWithEditsAsks_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("heading");

        QTest::newRow("back, heading only") << false << true;
        QTest::newRow("Escape, text") << true << false;
    }

    void leavingWithEditsAsks()
    {
        QFETCH(bool, escape);
        QFETCH(bool, heading);

        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        // The two inputs have different types, so one branch is cast to QWidget to give the
        // expression a common type.
        QWidget *input
            = heading ? static_cast<QWidget *>(s.screen->headingInput()) : s.screen->textInput();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("x"));
        // The same way out is used twice, once refused and once confirmed. Escape goes to the
        // input being edited, so the key must work from there and not just from the page.
        const auto leave = [&] {
            if (escape) {
                QTest::keyClick(input, Qt::Key_Escape);
            } else {
                QTest::mouseClick(s.back(), Qt::LeftButton);
            }
        };
        leave();
        QCOMPARE(s.prompt()->windowTitle(), QStringLiteral("Discard changes?"));
        QVERIFY(s.answer(false));
        // The first dialog has to be gone before the second attempt, or the next answer could
        // reach the old one.
        QTRY_VERIFY(s.noDialog());
        QVERIFY(!s.gone());
        QVERIFY(s.screen->isChanged());

        leave();
        QVERIFY(s.answer(true));
        QTRY_VERIFY(s.gone());
        // Discarding must not store anything on the way out, so no PUT may have been sent.
        QCOMPARE(s.app.server.requests(QStringLiteral("PUT"), kSection).size(), 0);
    }

    // Nothing to lose, nothing asked.
    void leavingWithoutEditsDoesNotAsk_data()
    {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<FakeReply>("reply");

        QTest::newRow("unchanged") << true << sectionReply();
        QTest::newRow("read-only") << false << sectionReply();
        QTest::newRow("failed to load")
            << true << FakeReply::json({ { "message", "Section not found." } }, 404);
    }

    void leavingWithoutEditsDoesNotAsk()
    {
        QFETCH(bool, canEdit);
        QFETCH(FakeReply, reply);

        Section s(canEdit, reply);
        // The row with the 404 reply never becomes loaded, so the wait accepts either outcome and
        // the branches below tell them apart.
        QTRY_VERIFY(s.screen->isLoaded() || !s.screen->error().isEmpty());
        if (s.screen->isLoaded()) {
            QCOMPARE(s.screen->headingInput()->isReadOnly(), !canEdit);
            QCOMPARE(s.screen->textInput()->isReadOnly(), !canEdit);
            // Without the right to edit, the save action and button don't exist at all; they are
            // not just disabled.
            QCOMPARE(s.screen->saveAction() != nullptr, canEdit);
            QCOMPARE(s.screen->saveButton() != nullptr, canEdit);
        } else {
            QCOMPARE(s.screen->error(), QStringLiteral("Section not found."));
            // This row has the right to edit, so the missing actions follow from the failed load
            // alone.
            QVERIFY(!s.screen->saveAction() && !s.screen->removeAction());
        }
        QTest::mouseClick(s.back(), Qt::LeftButton);
        // Checked without waiting: with nothing to lose, the page has to leave the navigator
        // within the click itself.
        QVERIFY(s.gone());
    }

    // Only the heading loses its surrounding blanks; the section closes once stored.
    void saving()
    {
        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        // With the reply held back, the save stays under way for as long as the checks below need
        // it.
        Gate gate;
        s.app.server.on(QStringLiteral("PUT"), kSection, gate.hold(FakeReply::json({})));
        s.screen->headingInput()->setText(QStringLiteral("  Sampling frame "));
        s.screen->textInput()->setPlainText(QStringLiteral("\n\nBody  \n\n"));
        QTest::mouseClick(s.screen->saveButton(), Qt::LeftButton);
        QVERIFY(s.screen->isSaving());
        QVERIFY(!s.screen->saveAction()->isEnabled());
        // Saving blocks a second save but not removal, so the two actions have to be enabled
        // separately.
        QVERIFY(s.screen->removeAction()->isEnabled());
        // A second press during the save must do nothing; the count of one PUT further down proves
        // it.
        QTest::mouseClick(s.screen->saveAction(), Qt::LeftButton);
        gate.open();
        QTRY_VERIFY(s.gone());
        QCOMPARE(s.notice(), QStringLiteral("Section saved."));
        const auto puts = s.app.server.requests(QStringLiteral("PUT"), kSection);
        QCOMPARE(puts.size(), 1);
        // The line breaks and blanks around the body must arrive unchanged, while "  Sampling
        // frame " is sent as "Sampling frame".
        QCOMPARE(puts.constFirst().json(),
            Json::parse(R"({"heading":"Sampling frame","body":"\n\nBody  \n\n"})"));
    }

    // What is typed after the press is not in the stored section: the page stays with it.
    void typedWhileSavingStays_data()
    {
        QTest::addColumn<bool>("heading");
        QTest::newRow("text") << false;
        QTest::newRow("heading") << true;
    }

    void typedWhileSavingStays()
    {
        QFETCH(bool, heading);
        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        Gate gate;
        s.app.server.on(QStringLiteral("PUT"), kSection, gate.hold(FakeReply::json({})));
        // Nothing has been edited yet, and the press still starts a save. What is sent is the text
        // as loaded, so whatever is typed below is newer than the stored section.
        QTest::mouseClick(s.screen->saveButton(), Qt::LeftButton);
        QVERIFY(s.screen->isSaving());
        QWidget *input
            = heading ? static_cast<QWidget *>(s.screen->headingInput()) : s.screen->textInput();
        input->setFocus();
        // End moves to the end of the line, which is also the end of the text because both inputs
        // hold a single line here.
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, QStringLiteral(" more"));
        gate.open();
        // The page is expected to stay, so the end of the save is the thing to wait for, not the
        // closing.
        QTRY_VERIFY(!s.screen->isSaving());
        QCOMPARE(s.notice(), QStringLiteral("Section saved."));
        QVERIFY(!s.gone());
        // The save succeeded, yet the page counts as changed: the text is compared with what was
        // sent, not with what is shown when the reply comes in.
        QVERIFY(s.screen->isChanged());
        QCOMPARE(heading ? s.screen->headingInput()->text() : s.screen->textInput()->toPlainText(),
            heading ? QStringLiteral("Sampling more") : QStringLiteral("Two  words more"));
    }

    // A session that expires closes the page; its edits wait in memory until the section is
    // opened again, and are offered once.
    void anExpiredSessionKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restored") << true;
        QTest::newRow("declined") << false;
    }

    void anExpiredSessionKeepsTheEdits()
    {
        QFETCH(bool, restore);
        TestApp app;
        SignedInWindow ui(app,
            { { "id", 3 }, { "name", "Amina" }, { "email", "amina@example.org" },
                { "can_write_research", true } });
        QVERIFY(ui.ok);
        app.server.on(QStringLiteral("GET"), kSection, sectionReply());
        // The 401 reply to the save stands for the expired session. The GET registered above stays
        // in place, so the section can be loaded again later.
        app.server.on(QStringLiteral("PUT"), kSection,
            FakeReply::json({ { "message", "Unauthenticated." } }, 401));
        QPointer<SectionEditorScreen> screen = new SectionEditorScreen(21, true);
        appNavigator().open(screen);
        QTRY_VERIFY(screen->isLoaded());
        screen->headingInput()->setText(QStringLiteral("Sampling frame"));
        screen->textInput()->setPlainText(QStringLiteral("Two words and more"));
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        // The page closes by itself, without a question, and is deleted; the pointer turning null
        // is the sign of that.
        QTRY_VERIFY(!screen);

        // Opens a new editor for the same id. Nothing of the old page is left, so restored text
        // can only come from what was kept outside it.
        const auto reopen = [&] {
            auto *again = new SectionEditorScreen(21, true);
            appNavigator().open(again);
            return QPointer<SectionEditorScreen>(again);
        };
        // Looks for a visible dialog by its title, since a closed one may still be a child of the
        // window and another question may be open. The lambda reads the current value of screen,
        // so it follows each reopening.
        const auto asking = [&](const QString &title) -> PromptDialog * {
            for (auto *dialog : screen->window()->findChildren<PromptDialog *>()) {
                if (dialog->isVisible() && dialog->windowTitle() == title) {
                    return dialog;
                }
            }
            return nullptr;
        };
        screen = reopen();
        PromptDialog *ask = nullptr;
        // The assignment is repeated on every try until a dialog turns up. The extra parentheses
        // mark it as intended.
        QTRY_VERIFY((ask = asking(QStringLiteral("Restore unsaved text?"))));
        QTest::mouseClick(ask->findChild<QWidget *>(restore ? QStringLiteral("promptConfirm")
                                                            : QStringLiteral("promptCancel")),
            Qt::LeftButton);
        // Declined, the heading must be the one from the server. The inputs may be filled after
        // the click, so the first check is polled.
        QTRY_COMPARE(screen->headingInput()->text(),
            restore ? QStringLiteral("Sampling frame") : QStringLiteral("Sampling"));
        QCOMPARE(screen->textInput()->toPlainText(),
            restore ? QStringLiteral("Two words and more") : QStringLiteral("Two  words"));
        // Restored text is not stored yet, so it counts as an edit; declined, the page is as
        // loaded.
        QCOMPARE(screen->isChanged(), restore);

        // Offered once: declined, or restored and then discarded, it is gone.
        screen->headingInput()->setText(QStringLiteral("x"));
        // The heading was just set to "x", so both rows have an edit here and must get the same
        // question on leaving.
        appNavigator().leave(screen);
        QTRY_VERIFY((ask = asking(QStringLiteral("Discard changes?"))));
        QTest::mouseClick(
            ask->findChild<QWidget *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        QTRY_VERIFY(!screen);
        screen = reopen();
        QTRY_VERIFY(screen->isLoaded());
        // Asked only after the load, because a question that is yet to come would be missed. The
        // heading check below confirms that no old text slipped in without one.
        QVERIFY(!asking(QStringLiteral("Restore unsaved text?")));
        QCOMPARE(screen->headingInput()->text(), QStringLiteral("Sampling"));
    }

    void aFailedSaveKeepsTheEdits()
    {
        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        s.app.server.on(QStringLiteral("PUT"), kSection,
            FakeReply::json({ { "message", "The given data was invalid." },
                                { "errors", { { "heading", { "The heading is too long." } } } } },
                422));
        s.screen->textInput()->moveCursor(QTextCursor::End);
        QTest::keyClicks(s.screen->textInput(), QStringLiteral(" more"));
        QTest::mouseClick(s.screen->saveAction(), Qt::LeftButton);
        // The notice shows the message for the field, not the general one that comes with it in
        // the same reply.
        QTRY_COMPARE(s.notice(), QStringLiteral("The heading is too long."));
        QTRY_VERIFY(!s.screen->isSaving());
        QVERIFY(!s.gone());
        QVERIFY(s.screen->isChanged());
        // After a failed save the text must be exactly what was typed, and the page stays open so
        // that the save can be tried again.
        QCOMPARE(s.screen->textInput()->toPlainText(), QStringLiteral("Two  words more"));
    }

    // Removed after "Yes", the section closes without asking about its edits.
    void removing()
    {
        Section s;
        QTRY_VERIFY(s.screen->isLoaded());
        s.app.server.on(QStringLiteral("DELETE"), kSection, FakeReply::json({}));
        // This leaves an edit behind, so that the closing below would have a reason to ask about
        // it.
        QTest::keyClicks(s.screen->textInput(), QStringLiteral(" more"));
        QTest::mouseClick(s.screen->removeAction(), Qt::LeftButton);
        PromptDialog *ask = s.prompt();
        QCOMPARE(ask->windowTitle(), QStringLiteral("Remove section?"));
        QVERIFY(s.answer(false));
        // Refusing must leave the server untouched, which the count of 0 checks before the second
        // attempt.
        QTRY_VERIFY(s.noDialog());
        QCOMPARE(s.app.server.requests(QStringLiteral("DELETE"), kSection).size(), 0);

        QTest::mouseClick(s.screen->removeAction(), Qt::LeftButton);
        QVERIFY(s.answer(true));
        QTRY_VERIFY(s.gone());
        // One "Yes" is enough: there must be no further question about the edit made above.
        QVERIFY(s.noDialog());
        QCOMPARE(s.app.server.requests(QStringLiteral("DELETE"), kSection).size(), 1);
    }

    // The window, another destination and signing out ask too; only after "Yes" do they go.
    void theWholeWindowAsks()
    {
        TestApp app;
        SignedInWindow ui(app,
            { { "id", 3 }, { "name", "Amina" }, { "email", "amina@example.org" },
                { "can_write_research", true } });
        QVERIFY(ui.ok);
        QTRY_VERIFY(ui.sidebar());
        app.server.on(QStringLiteral("GET"), kSection, sectionReply());
        auto *screen = new SectionEditorScreen(21, true);
        appNavigator().open(screen);
        QTRY_VERIFY(screen->isLoaded());
        QTest::keyClicks(screen->headingInput(), QStringLiteral("x"));

        // Waits for the question, checks its title and cancels it. It returns after the dialog is
        // gone, so the next attempt can't be mistaken for the previous one.
        const auto refuse = [&] {
            PromptDialog *ask = nullptr;
            QTRY_VERIFY((ask = research_fixture::shownPrompt(*screen)) && ask->isVisible());
            QCOMPARE(ask->windowTitle(), QStringLiteral("Discard changes?"));
            QTest::mouseClick(
                ask->findChild<QWidget *>(QStringLiteral("promptCancel")), Qt::LeftButton);
            QTRY_VERIFY(!research_fixture::shownPrompt(*screen));
        };
        // The close is turned down at once, while the question is still open, so the result is
        // false before any answer is given.
        QVERIFY(!ui.window().close());
        refuse();
        QVERIFY(ui.window().isVisible());
        QTest::mouseClick(ui.child(QStringLiteral("sideLink:My Orders")), Qt::LeftButton);
        refuse();
        QTest::mouseClick(ui.child(QStringLiteral("signOut")), Qt::LeftButton);
        refuse();
        // After three refusals nothing may have moved: the editor is on top, the sidebar entry is
        // the same and no sign-out was sent.
        QCOMPARE(appNavigator().top(), screen);
        QCOMPARE(ui.current(), QStringLiteral("Dashboard"));
        QVERIFY(app.server.requests(QStringLiteral("POST"), QStringLiteral("/logout")).isEmpty());

        // This first call is refused like the one above; the window goes away only after the
        // confirmation, so its visibility is polled at the end.
        ui.window().close();
        PromptDialog *ask = nullptr;
        QTRY_VERIFY((ask = research_fixture::shownPrompt(*screen)) && ask->isVisible());
        QTest::mouseClick(
            ask->findChild<QWidget *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        QTRY_VERIFY(!ui.window().isVisible());
    }
};

ZELQA_TEST(SectionEditorTest);

} // namespace section_editor_test

#include "section_editor_test.moc"
