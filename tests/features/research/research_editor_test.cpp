/*
 * Plays an author working on draft 5 in the editor screen: clicks, menu items and prompts go in,
 * and the tests check the requests sent, the notices and the screen on top. Editor, from the
 * fixture, holds the app, its fake server, the navigator and the screen, and starts after one load
 * of the draft. A change that succeeds therefore takes loads() from 1 to 2, while a refused one
 * leaves it at 1. Replies have to be registered before the action that needs them, and a Gate
 * holds one back so that the time in between can be looked at. Requests run asynchronously, so the
 * QTRY_ checks wait for an effect and the plain checks after them rely on it.
 */
#include "core/json.h"
#include "data/member/research_repository.h"
#include "features/research/my_research_screen.h"
#include "features/research/research_details_screen.h"
#include "features/research/research_editor_screen.h"
#include "features/research/section_editor_screen.h"
#include "research_fixture.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/busy_line.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

namespace research_editor_test {

using namespace research_fixture;

// Builds the body of a validation error. The tests expect the first message of the named field as
// the notice, so the general message, the second message and the "other" field are there to be
// passed over.
Json field(const char *name, const char *message)
{
    return { { "message", "The given data was invalid." },
        { "errors", { { name, { message, "A second message." } }, { "other", { "Other." } } } } };
}

// The tests count on the layout of the fixture's draft: chapters 11, 12 and 13, with sections 21,
// 22 and 23 in the first, 24 in the second and none in the third. Menus and "addSection" buttons
// are indexed by chapter, while section rows and arrows are numbered through the whole draft, so
// section 24 is row 3.
class ResearchEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the author may do is the server's word: the controls follow the flags and status.
    void controlsFollowTheServersVerdict_data()
    {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("submit"); // -1 none, 0 disabled, 1 enabled
        QTest::addColumn<bool>("deletable");

        QTest::newRow("draft") << true << true << "draft" << true << 1 << true;
        // With nothing to submit the button stays in view but disabled (0), unlike a draft in
        // review, which has no button (-1).
        QTest::newRow("draft, nothing to submit") << true << false << "draft" << true << 0 << true;
        QTest::newRow("changes requested")
            << true << true << "changes_requested" << true << 1 << true;
        QTest::newRow("in review") << false << false << "pending" << false << -1 << false;
        // The status alone decides the hand-over's buttons, whatever the flags say.
        QTest::newRow("published, flags on") << true << true << "published" << true << -1 << false;
    }

    void controlsFollowTheServersVerdict()
    {
        QFETCH(bool, canEdit);
        QFETCH(bool, canSubmit);
        QFETCH(QString, status);
        QFETCH(bool, editing);
        QFETCH(int, submit);
        QFETCH(bool, deletable);

        // The bytes from toLatin1() are a temporary that lives until the end of this whole
        // statement, so the pointer is valid while draft() uses it. Keeping the pointer in a
        // variable first would leave it dangling.
        Editor e(draft(canEdit, canSubmit, status.toLatin1().constData()));
        // isVisibleTo() asks about the action relative to the screen, so the answer does not
        // depend on the window itself being shown.
        QCOMPARE(e.screen->importAction()->isVisibleTo(e.screen), editing);
        QCOMPARE(e.shown(QStringLiteral("addChapter")).size(), editing ? 1 : 0);
        // One button and one menu for each of the three chapters, and below one pair of arrows for
        // each of the four sections.
        QCOMPARE(e.shown(QStringLiteral("addSection")).size(), editing ? 3 : 0);
        QCOMPARE(e.shown(QStringLiteral("chapterMenu")).size(), editing ? 3 : 0);
        QCOMPARE(e.shown(QStringLiteral("sectionUp")).size(), editing ? 4 : 0);
        QCOMPARE(e.shown(QStringLiteral("sectionDown")).size(), editing ? 4 : 0);
        QCOMPARE(e.one<QuibCard>(QStringLiteral("draftHeader"))->isTappable(), editing);
        QCOMPARE(e.shown(QStringLiteral("editHint")).size(), editing ? 1 : 0);
        QCOMPARE(e.shown(QStringLiteral("withReviewers")).size(), editing ? 0 : 1);
        auto *button = e.one<QuibButton>(QStringLiteral("submitForReview"));
        // Folds two questions into one number: -1 when there is no button, else 0 or 1 for
        // disabled or enabled.
        QCOMPARE(button ? int(button->isEnabled()) : -1, submit);
        QCOMPARE(e.shown(QStringLiteral("deleteDraft")).size(), deletable ? 1 : 0);
        // Sections open whatever the flags; words are the server's count, "1 words" included.
        QCOMPARE(e.shown(QStringLiteral("sectionRow")).size(), 4);
        QCOMPARE(e.shown<QLabel>(QStringLiteral("sectionWords")).constFirst()->text(),
            QStringLiteral("1 words"));
    }

    void draftTexts()
    {
        // The last argument replaces fields of the fixture's draft. The status is plain "draft"
        // and the note still appears, so the note's label follows the review_note field and not
        // the status.
        Editor e(draft(true, true, "draft",
            { { "review_note", "Add a table." }, { "chapters", Json::array() },
                { "summary", "" } }));
        QCOMPARE(e.one<QLabel>(QStringLiteral("reviewNote"))->text(),
            QStringLiteral("Changes requested: Add a table."));
        QCOMPARE(
            e.one<QLabel>(QStringLiteral("draftCategory"))->text(), QStringLiteral("No category"));
        // An empty summary gets no label at all, while a missing category gets words of its own.
        QCOMPARE(e.shown(QStringLiteral("draftSummary")).size(), 0);
        QCOMPARE(e.one<QLabel>(QStringLiteral("noChapters"))->text(),
            QStringLiteral("No chapters yet. Add a chapter, or import a document."));
        QCOMPARE(e.screen->title(), QStringLiteral("Edit research"));
    }

    // The whole level goes in its new order; at either end nothing goes.
    void moves_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("section"); // -1 moves the chapter
        QTest::addColumn<int>("delta");
        QTest::addColumn<QByteArray>("sent");

        // An empty "sent" marks a move that must send nothing.
        QTest::newRow("first chapter up") << 0 << -1 << -1 << QByteArray();
        QTest::newRow("last chapter down") << 2 << -1 << 1 << QByteArray();
        // Chapters 11, 12, 13 with the second moved up become 12, 11, 13, and the ids of the whole
        // level are sent, not just the two that changed places.
        QTest::newRow("second chapter up")
            << 1 << -1 << -1 << QByteArray(R"({"type":"chapter","ids":[12,11,13]})");
        QTest::newRow("first section up") << 0 << 0 << -1 << QByteArray();
        QTest::newRow("last section down") << 0 << 2 << 1 << QByteArray();
        // The section is first and last in its chapter at once. Moving it down must not carry it
        // over into chapter 13.
        QTest::newRow("only section of a chapter") << 1 << 0 << 1 << QByteArray();
        // Sections 21, 22, 23 with index 1 moved down by one become 21, 23, 22. Section 24 belongs
        // to another chapter and is not sent.
        QTest::newRow("middle section down")
            << 0 << 1 << 1 << QByteArray(R"({"type":"section","ids":[21,23,22]})");
    }

    void moves()
    {
        QFETCH(int, chapter);
        QFETCH(int, section);
        QFETCH(int, delta);
        QFETCH(QByteArray, sent);

        Editor e;
        // Registered for the rows that send nothing as well, so that a stray request is answered
        // like a real one and is caught by the count.
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"),
            FakeReply::json(Json::object()));
        if (section < 0) {
            e.menuItem(chapter, delta < 0 ? QStringLiteral("Move up") : QStringLiteral("Move down"))
                ->trigger();
        } else {
            // Arrows are numbered through the whole draft and the first chapter has three
            // sections, so section 0 of chapter 1 is row 3 + 0 = 3.
            const int row = chapter == 0 ? section : 3 + section;
            QTest::mouseClick(e.arrow(row, delta < 0), Qt::LeftButton);
        }
        if (sent.isEmpty()) {
            // Lets pending events run first, so that a request set off by the click has a chance
            // to start before the count is taken.
            QTest::qWait(0);
            QVERIFY(!e.screen->isBusy());
            QCOMPARE(e.app.server
                         .requests(QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"))
                         .size(),
                0);
            QCOMPARE(e.notice(), QString());
            return;
        }
        // The second load is the editor fetching the draft again after the new order was stored.
        QTRY_COMPARE(e.loads(), 2);
        const auto posts = e.app.server.requests(
            QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.constFirst().json(), Json::parse(sent));
        QCOMPARE(e.notice(), QString());
    }

    // A move waits for the change before it and for the draft that change left; the other
    // controls do not.
    void movesWaitForTheChangeBefore()
    {
        Editor e;
        // Two gates split the move into stages that can be checked one by one: the order being
        // stored, the draft being fetched again, and done.
        Gate stored;
        Gate reloaded;
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"),
            stored.hold(FakeReply::json(Json::object())));
        // The editor has already loaded the draft with the fixture's reply, so this held reply
        // meets just the reload after the move.
        e.app.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/5"),
            reloaded.hold(FakeReply::json(draft())));
        const auto reorders = [&e] {
            return e.app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"))
                .size();
        };
        e.menuItem(1, QStringLiteral("Move up"))->trigger();
        QVERIFY(e.screen->isBusy());
        QVERIFY(e.screen->busyLine()->isVisible());
        // Both kinds of move are blocked, for chapters and for sections, although the change under
        // way concerns chapters.
        QVERIFY(!e.menuItem(0, QStringLiteral("Move down"))->isEnabled());
        QVERIFY(!e.arrow(1, true)->isEnabled());
        QVERIFY(e.menuItem(0, QStringLiteral("Rename"))->isEnabled());
        QVERIFY(e.shown<QPushButton>(QStringLiteral("addSection")).constFirst()->isEnabled());
        // Submitting and importing wait for the change as well, while deleting the draft stays
        // possible.
        QVERIFY(!e.one<QuibButton>(QStringLiteral("submitForReview"))->isEnabled());
        QVERIFY(!e.screen->importAction()->isEnabled());
        QVERIFY(e.one<QPushButton>(QStringLiteral("deleteDraft"))->isEnabled());
        // A disabled action ignores trigger() and a disabled button ignores the click. Should one
        // of them get through, the count of reorders at the end would show it.
        e.menuItem(0, QStringLiteral("Move down"))->trigger();
        QTest::mouseClick(e.arrow(1, true), Qt::LeftButton);

        // Stored, but the order on screen is the old one until the draft comes back.
        stored.open();
        QTRY_VERIFY(!e.screen->isBusy());
        // The request for the draft has reached the server, but its reply is still held, so
        // loads() is 2 before the screen has the new order.
        QTRY_COMPARE(e.loads(), 2);
        QVERIFY(!e.arrow(1, true)->isEnabled());
        // Calls move() directly, past the disabled controls, with the outdated draft the provider
        // still holds. The screen itself has to refuse it, as a new order worked out from the old
        // one would undo the move just stored.
        e.screen->move(
            *e.app.container.read(researchDraftProvider(5)).valueOrNull(), 1, nullptr, 0);
        // Submitting needs no order from the screen, so it is free again once the change is
        // stored, without waiting for the reload.
        QVERIFY(e.one<QuibButton>(QStringLiteral("submitForReview"))->isEnabled());

        reloaded.open();
        QTRY_VERIFY(e.arrow(1, true)->isEnabled());
        // Four moves were attempted, two by menu, one by arrow and one by direct call, and the
        // first alone was sent.
        QCOMPARE(reorders(), 1);
        QVERIFY(!e.screen->busyLine()->isVisible());
    }

    // Changes that overlap keep the editor busy until the last one ends, whichever ends first.
    void overlappingChangesStayBusyUntilTheLast()
    {
        Editor e;
        // Each change has its own gate, so the test decides which of the two ends first.
        Gate stored;
        Gate renamed;
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/reorder"),
            stored.hold(FakeReply::json(Json::object())));
        e.app.server.on(QStringLiteral("PUT"), QStringLiteral("/my-research/chapters/12"),
            renamed.hold(FakeReply::json(Json::object())));
        e.menuItem(1, QStringLiteral("Move up"))->trigger();
        // Renaming is allowed while a move is under way, which is what makes the overlap possible.
        e.menuItem(1, QStringLiteral("Rename"))->trigger();
        QVERIFY(e.type(QStringLiteral("Method")));
        // Waits until the rename has reached the server. Both changes are then under way, and
        // opening the first gate really leaves one of them pending.
        QTRY_COMPARE(
            e.app.server.requests(QStringLiteral("PUT"), QStringLiteral("/my-research/chapters/12"))
                .size(),
            1);

        stored.open();
        QTRY_COMPARE(e.loads(), 2);
        // The reorder is finished and its reload has been asked for, yet the rename is still held.
        // A plain on/off flag cleared by the first change to end would report idle here.
        QVERIFY(e.screen->isBusy());
        QVERIFY(e.screen->busyLine()->isVisible());
        QVERIFY(!e.screen->importAction()->isEnabled());

        renamed.open();
        QTRY_VERIFY(!e.screen->isBusy());
        QVERIFY(e.screen->importAction()->isEnabled());
    }

    void submit_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");

        QTest::newRow("server's words")
            << Json { { "message", "With the reviewers." } } << "With the reviewers.";
        QTest::newRow("no words") << Json::object() << "Submitted.";
    }

    void submit()
    {
        QFETCH(Json, reply);
        QFETCH(QString, notice);

        Editor e;
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/submit"),
            FakeReply::json(reply));
        QTest::mouseClick(e.one(QStringLiteral("submitForReview")), Qt::LeftButton);
        // The first round declines the question, and the count below shows that nothing was sent.
        QVERIFY(e.answer(false));
        QTRY_VERIFY(e.noDialog());
        QCOMPARE(
            e.app.server.requests(QStringLiteral("POST"), QStringLiteral("/my-research/5/submit"))
                .size(),
            0);

        QTest::mouseClick(e.one(QStringLiteral("submitForReview")), Qt::LeftButton);
        QCOMPARE(e.prompt()->windowTitle(), QStringLiteral("Submit for review?"));
        QVERIFY(e.answer(true));
        QTRY_COMPARE(e.notice(), notice);
        const auto posts = e.app.server.requests(
            QStringLiteral("POST"), QStringLiteral("/my-research/5/submit"));
        QCOMPARE(posts.size(), 1);
        // The draft is named by the path alone, so there is no body to send.
        QVERIFY(posts.constFirst().body.isEmpty());
        // Submitting loads the draft again for its new status but does not fetch the list at
        // /research/mine.
        QTRY_COMPARE(e.loads(), 2);
        QCOMPARE(
            e.app.server.requests(QStringLiteral("GET"), QStringLiteral("/research/mine")).size(),
            0);
    }

    // A failed change says why (a field's message first) and leaves the draft as shown; one
    // the client cannot read says something went wrong.
    void failedChangesAreNotices_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("notice");

        // The general message of the same reply, "The given data was invalid.", must lose to the
        // field's own.
        QTest::newRow("field error")
            << FakeReply::json(field("title", "Title taken."), 422) << "Title taken.";
        QTest::newRow("message only") << FakeReply::json({ { "message", "Too many chapters." } },
            403) << "Too many chapters.";
    }

    void failedChangesAreNotices()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, notice);

        Editor e;
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/5/chapters"), reply);
        QTest::mouseClick(e.one(QStringLiteral("addChapter")), Qt::LeftButton);
        QCOMPARE(e.prompt()->windowTitle(), QStringLiteral("New chapter"));
        // Typed with blanks around it; the request checked below carries "Results", so the title
        // is trimmed before it is sent.
        QVERIFY(e.type(QStringLiteral("  Results ")));
        QTRY_COMPARE(e.notice(), notice);
        QTRY_VERIFY(!e.screen->isBusy());
        QCOMPARE(e.app.server.lastRequest().json(), Json::parse(R"({"title":"Results"})"));
        // A refused change leaves the draft as it was, so there is no second load.
        QCOMPARE(e.loads(), 1);
        // Asked again; cancelled, it is gone.
        QVERIFY(e.answer(false));
        QTRY_VERIFY(e.noDialog());
        QCOMPARE(
            int(e.app.server
                    .requests(QStringLiteral("POST"), QStringLiteral("/my-research/5/chapters"))
                    .size()),
            1);
    }

    // The prompts close while their text is sent; a refused text comes back in the prompt as
    // typed, with the server's words, and nothing is lost.
    void refusedTextIsAskedForAgain_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");

        QTest::newRow("new chapter") << "New chapter"
                                     << "POST"
                                     << "/my-research/5/chapters"
                                     << " Results ";
        // Chapter 12 is the second one, which is why the test uses index 1 for its menu and its
        // "addSection" button.
        QTest::newRow("rename") << "Rename chapter"
                                << "PUT"
                                << "/my-research/chapters/12"
                                << "Method";
        QTest::newRow("new section") << "New section"
                                     << "POST"
                                     << "/my-research/chapters/12/sections"
                                     << "Ethics ";
        QTest::newRow("new research") << "New research"
                                      << "POST"
                                      << "/my-research"
                                      << "Maize yields";
        // The line breaks at both ends are part of the text and must come back in the prompt as
        // well.
        QTest::newRow("paste") << "Paste text"
                               << "POST"
                               << "/my-research/5/import"
                               << "\n# One\n\n## Two\n";
    }

    void refusedTextIsAskedForAgain()
    {
        QFETCH(QString, prompt);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, typed);

        Editor e;
        // The error names "title" in each row, even for the section and the pasted text, whose
        // requests have no such field. The message has to reach the author whatever key it stands
        // under.
        e.app.server.on(method, path, FakeReply::json(field("title", "Not this one."), 422));
        if (prompt == QStringLiteral("New chapter")) {
            QTest::mouseClick(e.one(QStringLiteral("addChapter")), Qt::LeftButton);
        } else if (prompt == QStringLiteral("Rename chapter")) {
            e.menuItem(1, QStringLiteral("Rename"))->trigger();
        } else if (prompt == QStringLiteral("New section")) {
            QTest::mouseClick(e.shown(QStringLiteral("addSection")).at(1), Qt::LeftButton);
        } else if (prompt == QStringLiteral("New research")) {
            // Called directly with the screen it is to work on, where the other rows go through
            // the editor's own controls.
            research_editor::startNewResearch(e.screen);
        } else {
            QVERIFY(e.chooseImport(QStringLiteral("text")));
        }
        // Guarded: the reopened prompt may take the address of the one it replaces.
        const QPointer<PromptDialog> asked(e.prompt());
        QVERIFY(asked);
        QCOMPARE(asked->windowTitle(), prompt);
        QVERIFY(e.type(typed));
        QTRY_COMPARE(int(e.app.server.requests(method, path).size()), 1);

        PromptDialog *again = nullptr;
        // Polls until a prompt other than the first is shown. The QPointer turns null once the
        // first is destroyed, so a new prompt at the same address still counts as different.
        QTRY_VERIFY((again = shownPrompt(*e.screen)) && again != asked.data());
        QCOMPARE(again->windowTitle(), prompt);
        // The text comes back with the outer blanks it was typed with, such as " Results ", and
        // not in the trimmed form that is sent.
        QCOMPARE(again->findChild<FormField *>(QStringLiteral("promptField"))->text(), typed);
        QTRY_COMPARE(e.notice(), QStringLiteral("Not this one."));
        QTRY_VERIFY(!e.screen->isBusy());
        QCOMPARE(e.loads(), 1);
        QVERIFY(e.answer(false));
        QTRY_VERIFY(e.noDialog());
        QCOMPARE(int(e.app.server.requests(method, path).size()), 1);
        // Still the editor on top: a refused new research opens no screen for a draft that does
        // not exist.
        QCOMPARE(e.navigator.top(), e.screen);
    }

    void chapterChanges()
    {
        Editor e;
        e.app.server.on(
            QStringLiteral("POST"), QStringLiteral("/my-research/5/chapters"), FakeReply::json({}));
        e.app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/my-research/chapters/12"), FakeReply::json({}));
        e.app.server.on(QStringLiteral("DELETE"), QStringLiteral("/my-research/chapters/13"),
            FakeReply::json({}));

        // Cancelled or left empty, a prompt sends nothing.
        QTest::mouseClick(e.one(QStringLiteral("addChapter")), Qt::LeftButton);
        // The false closes the prompt by cancelling, so the text typed into it is dropped.
        QVERIFY(e.type(QStringLiteral("Results"), false));
        QTest::mouseClick(e.one(QStringLiteral("addChapter")), Qt::LeftButton);
        // Blanks alone count as empty, even though the prompt is accepted.
        QVERIFY(e.type(QStringLiteral("   ")));
        QTRY_VERIFY(e.noDialog());
        // The one request is the editor's first load of the draft.
        QCOMPARE(e.app.server.requestCount(), 1);

        QTest::mouseClick(e.one(QStringLiteral("addChapter")), Qt::LeftButton);
        QVERIFY(e.type(QStringLiteral("Results")));
        QTRY_COMPARE(e.notice(), QStringLiteral("Chapter added."));
        // Waiting for the reload before going on matters, because the menus used next should be
        // those of the reloaded draft. The count goes up by one with each of the three changes.
        QTRY_COMPARE(e.loads(), 2);

        e.menuItem(1, QStringLiteral("Rename"))->trigger();
        PromptDialog *rename = e.prompt();
        // The prompt starts from the chapter's present title, so a small correction does not mean
        // typing it all again.
        QCOMPARE(rename->findChild<QLineEdit *>()->text(), QStringLiteral("Methods"));
        QVERIFY(e.type(QStringLiteral("Method")));
        QTRY_COMPARE(e.loads(), 3);
        QCOMPARE(
            e.app.server.requests(QStringLiteral("PUT"), QStringLiteral("/my-research/chapters/12"))
                .constFirst()
                .json(),
            Json::parse(R"({"title":"Method"})"));

        // Index 2 is chapter 13, the one the DELETE reply above is registered for.
        e.menuItem(2, QStringLiteral("Remove"))->trigger();
        QCOMPARE(e.prompt()->findChild<QLabel *>(QStringLiteral("promptMessage"))->text(),
            QStringLiteral("Its sections are removed too."));
        QVERIFY(e.answer(true));
        QTRY_COMPARE(e.notice(), QStringLiteral("Chapter removed."));
        QTRY_COMPARE(e.loads(), 4);
    }

    // A new section opens at once, editable; the draft loads again once it closes.
    void newSectionOpensItsEditor()
    {
        Editor e;
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/chapters/12/sections"),
            FakeReply::json({ { "data", { { "id", 31 }, { "heading", "Ethics" } } } }));
        // The section's own screen loads it by the new id, so a second reply is needed besides the
        // one that creates it.
        e.app.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/sections/31"),
            FakeReply::json({ { "data", { { "id", 31 }, { "heading", "Ethics" } } } }));
        QTest::mouseClick(e.shown(QStringLiteral("addSection")).at(1), Qt::LeftButton);
        PromptDialog *ask = e.prompt();
        QCOMPARE(ask->windowTitle(), QStringLiteral("New section"));
        QCOMPARE(ask->findChild<FormField *>()->captionLabel()->text(),
            QStringLiteral("Section heading"));
        QVERIFY(e.type(QStringLiteral(" Ethics ")));
        SectionEditorScreen *section = nullptr;
        // The assignment inside the condition keeps the screen for the checks below as soon as it
        // is on top.
        QTRY_VERIFY((section = e.top<SectionEditorScreen>()));
        QCOMPARE(section->sectionId(), 31);
        QTRY_VERIFY(section->isLoaded());
        // The save action exists because the draft may be edited; sectionsOpenAsTheDraftAllows
        // shows the opposite case.
        QVERIFY(section->saveAction());
        // The heading is trimmed, and the body goes along as an empty text and not as a missing
        // key.
        QCOMPARE(e.app.server
                     .requests(QStringLiteral("POST"),
                         QStringLiteral("/my-research/chapters/12/sections"))
                     .constFirst()
                     .json(),
            Json::parse(R"({"heading":"Ethics","body":""})"));
        // The draft is not loaded again while the section is open; that happens on leaving it,
        // when its text may have changed.
        QCOMPARE(e.loads(), 1);

        e.navigator.leave(section);
        QTRY_COMPARE(e.navigator.top(), e.screen);
        QTRY_COMPARE(e.loads(), 2);
    }

    void aSectionThatCannotBeMadeOpensNothing()
    {
        Editor e;
        // Not the reply the client knows: no record under "data".
        e.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research/chapters/11/sections"),
            FakeReply::json({ { "data", Json::array() } }));
        QTest::mouseClick(e.shown(QStringLiteral("addSection")).at(0), Qt::LeftButton);
        QVERIFY(e.type(QStringLiteral("Ethics")));
        // The reply counts as a success and carries no message, so there are no words of the
        // server to show and the general ones are used.
        QTRY_COMPARE(e.notice(), QStringLiteral("Something went wrong. Try again."));
        QCOMPARE(e.navigator.top(), e.screen);
    }

    // A section of a draft in review opens read-only; closing it unchanged reloads once.
    void sectionsOpenAsTheDraftAllows()
    {
        Editor e(draft(false, false, "pending"));
        e.app.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/sections/24"),
            FakeReply::json(
                { { "data", { { "id", 24 }, { "heading", "Sampling" }, { "body", "Text" } } } }));
        // Rows 0 to 2 are the first chapter's sections, so row 3 is section 24.
        QTest::mouseClick(e.shown(QStringLiteral("sectionRow")).at(3), Qt::LeftButton);
        SectionEditorScreen *section = e.top<SectionEditorScreen>();
        QVERIFY(section);
        QTRY_VERIFY(section->isLoaded());
        QVERIFY(section->headingInput()->isReadOnly());
        QVERIFY(!section->saveAction());
        e.navigator.leave(section);
        QTRY_COMPARE(e.loads(), 2);
        // Gives a second, unwanted reload the chance to start before the count is taken again.
        QTest::qWait(0);
        QCOMPARE(e.loads(), 2);
    }

    void deleteDraft()
    {
        Editor e;
        e.app.server.on(QStringLiteral("DELETE"), QStringLiteral("/my-research/5"),
            FakeReply::json({ { "message", "Not yours." } }, 403));
        QTest::mouseClick(e.one(QStringLiteral("deleteDraft")), Qt::LeftButton);
        QCOMPARE(e.prompt()->windowTitle(), QStringLiteral("Delete this research?"));
        QVERIFY(e.answer(true));
        QTRY_COMPARE(e.notice(), QStringLiteral("Not yours."));
        // The draft still exists after the refusal, so its editor has to stay open.
        QCOMPARE(e.navigator.top(), e.screen);

        // Registering the same route again replaces the refusal, so the second attempt succeeds.
        e.app.server.on(
            QStringLiteral("DELETE"), QStringLiteral("/my-research/5"), FakeReply::json({}));
        QTest::mouseClick(e.one(QStringLiteral("deleteDraft")), Qt::LeftButton);
        QVERIFY(e.answer(true));
        // With the draft gone its editor closes too, leaving the one screen below it.
        QTRY_COMPARE(e.navigator.depth(), 1);
        QCOMPARE(e.app.server.requests(QStringLiteral("DELETE"), QStringLiteral("/my-research/5"))
                     .size(),
            2);
    }

    // The area offered is what would be saved: the draft's own while the list loads or fails.
    void detailsOfferWhatTheyWouldSave_data()
    {
        QTest::addColumn<FakeReply>("categories");
        QTest::addColumn<QStringList>("offered");

        QTest::newRow("loaded") << FakeReply::json({ { "data",
            { { { "id", 2 }, { "name", "Education" } }, { { "id", 3 }, { "name", "Health" } } } } })
                                << QStringList { "None", "Education", "Health" };
        // Without the list the choice still holds "None" and the draft's own "Health". If that
        // were missing, saving the form untouched would drop the category.
        QTest::newRow("failed") << FakeReply::json({ { "message", "Down." } }, 500)
                                << QStringList { "None", "Health" };
        // The single row has no name, which makes the whole list unreadable, so the outcome is the
        // same as for a failed request.
        QTest::newRow("bad row") << FakeReply::json({ { "data", { { { "id", 2 } } } } })
                                 << QStringList { "None", "Health" };
    }

    void detailsOfferWhatTheyWouldSave()
    {
        QFETCH(FakeReply, categories);
        QFETCH(QStringList, offered);

        Editor e(draft(true, true, "draft",
            { { "category_id", 3 }, { "category", "Health" }, { "summary", "Old" } }));
        e.app.server.on(
            QStringLiteral("GET"), QStringLiteral("/my-research/categories"), categories);
        QTest::mouseClick(e.one(QStringLiteral("draftHeader")), Qt::LeftButton);
        auto *details = e.top<ResearchDetailsScreen>();
        QVERIFY(details);
        QCOMPARE(details->title(), QStringLiteral("Research details"));
        QComboBox *box = details->categoryChoice()->box();
        // The box may hold the two fallback entries before the list has been asked for, which
        // would satisfy the count in the failing rows at once. Waiting for the request first makes
        // sure it was made.
        QTRY_VERIFY(
            !e.app.server.requests(QStringLiteral("GET"), QStringLiteral("/my-research/categories"))
                 .isEmpty());
        QTRY_COMPARE(box->count(), offered.size());
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        QCOMPARE(items, offered);
        QCOMPARE(box->currentText(), QStringLiteral("Health"));
        // The id behind the selected text is what a save would send, so it is checked apart from
        // the text.
        QCOMPARE(details->category(), 3);
    }

    void detailsSave()
    {
        Editor e;
        e.app.server.on(QStringLiteral("GET"), QStringLiteral("/my-research/categories"),
            FakeReply::json({ { "data", { { { "id", 2 }, { "name", "Education" } } } } }));
        e.app.server.on(QStringLiteral("PUT"), QStringLiteral("/my-research/5"),
            FakeReply::json(field("title", "The title field is required."), 422));
        QTest::mouseClick(e.one(QStringLiteral("draftHeader")), Qt::LeftButton);
        auto *details = e.top<ResearchDetailsScreen>();
        FormFrame *form = details->form();
        // "None" and "Education": the fixture's draft has no category of its own to add to the
        // list.
        QTRY_COMPARE(details->categoryChoice()->box()->count(), 2);
        form->field(QStringLiteral("title"))->setText(QStringLiteral("  "));
        form->field(QStringLiteral("summary"))->setText(QStringLiteral("  A summary.\n"));
        QComboBox *box = details->categoryChoice()->box();
        box->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by
        // the user, so the test emits it to stand for one.
        Q_EMIT box->activated(1);

        // No check here: the server's field error is the notice, and the form stays.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(e.notice(), QStringLiteral("The title field is required."));
        QTRY_VERIFY(!form->isBusy());
        // The same screen object is still on top, so what was typed is not lost.
        QCOMPARE(e.top<ResearchDetailsScreen>(), details);
        // The title "  " is trimmed to an empty text, entry 1 stands for category id 2, and the
        // summary loses its outer blanks and the line break.
        QCOMPARE(e.app.server.lastRequest().json(),
            Json::parse(R"({"title":"","research_category_id":2,"summary":"A summary."})"));

        e.app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/my-research/5"), FakeReply::json(draft()));
        form->field(QStringLiteral("title"))->setText(QStringLiteral(" Maize "));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(e.navigator.top(), e.screen);
        // The editor loads the draft again once the details close, to show what was saved.
        QTRY_COMPARE(e.loads(), 2);
        // The last PUT is meant, since the first is the one refused above; " Maize " must have
        // been trimmed.
        QCOMPARE(e.app.server.requests(QStringLiteral("PUT"), QStringLiteral("/my-research/5"))
                     .constLast()
                     .json()["title"],
            Json("Maize"));
    }

    // A heading from the server is shown as it is; its "&" makes no keyboard shortcut.
    void anAmpersandInAHeadingIsNoShortcut()
    {
        Json reply = draft();
        // This is section 21, the first of chapter 11. In a Qt button text, "&D" would normally
        // mean the shortcut Alt+D.
        reply["data"]["chapters"][0]["sections"][0]["heading"] = "R&D";
        Editor e(reply);
        QAbstractButton *row = nullptr;
        for (auto *candidate : e.shown<QAbstractButton>(QStringLiteral("sectionRow"))) {
            // text() gives back the "&" whether or not it makes a shortcut, so finding the row
            // this way proves nothing yet; the key press below does.
            if (candidate->text() == u"R&D") {
                row = candidate;
            }
        }
        QVERIFY(row);
        QCOMPARE(row->accessibleName(), QStringLiteral("R&D"));
        e.navigator.activateWindow();
        // Shortcuts work in the active window, so without this wait the key press could go nowhere
        // and the test would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&e.navigator));
        QTest::keyClick(&e.navigator, Qt::Key_D, Qt::AltModifier);
        // A shortcut would have pressed the row at once (and clicked it soon after).
        QVERIFY(!row->isDown());
        QCOMPARE(e.navigator.top(), e.screen);
        // The section was not asked for either, so the row was not opened.
        QCOMPARE(
            e.app.server.requests(QStringLiteral("GET"), QStringLiteral("/my-research/sections/21"))
                .size(),
            0);
    }

    void summaryStopsAtItsLimit()
    {
        Editor e;
        QTest::mouseClick(e.one(QStringLiteral("draftHeader")), Qt::LeftButton);
        FormField *summary
            = e.top<ResearchDetailsScreen>()->form()->field(QStringLiteral("summary"));
        auto *input = qobject_cast<QPlainTextEdit *>(summary->editor());
        input->setFocus();
        input->moveCursor(QTextCursor::End);
        // Five characters more than the limit are inserted in one go, as a paste would do. The
        // surplus is cut off, leaving 1000, and the rest of the insertion is kept.
        input->insertPlainText(QString(ResearchDetailsScreen::kSummaryLimit + 5, u'a'));
        QCOMPARE(summary->text().size(), ResearchDetailsScreen::kSummaryLimit);
        QCOMPARE(summary->counterLabel()->text(), QStringLiteral("1000/1000"));
    }

    // A summary stored longer than the limit is shown and saved whole; only typing stops.
    void aLongStoredSummaryStaysWhole()
    {
        // 200 characters over the limit of 1000, as a summary that reached the server by another
        // way may be.
        const std::string stored(1200, 's');
        Editor e(draft(true, true, "draft", { { "summary", stored } }));
        QTest::mouseClick(e.one(QStringLiteral("draftHeader")), Qt::LeftButton);
        QTRY_VERIFY(e.top<ResearchDetailsScreen>());
        FormFrame *form = e.top<ResearchDetailsScreen>()->form();
        FormField *summary = form->field(QStringLiteral("summary"));
        QCOMPARE(summary->text().size(), 1200);
        // The counter tells the true length even above the limit.
        QCOMPARE(summary->counterLabel()->text(), QStringLiteral("1200/1000"));
        auto *input = qobject_cast<QPlainTextEdit *>(summary->editor());
        input->setFocus();
        input->moveCursor(QTextCursor::End);
        QTest::keyClicks(input, QStringLiteral("x"));
        // The typed "x" is refused, and refusing it must not cut the text back to 1000 either.
        QCOMPARE(summary->text().size(), 1200);

        e.app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/my-research/5"), FakeReply::json(draft()));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(e.navigator.top(), e.screen);
        // The editor reads the saved draft again before this test's server goes.
        QTRY_COMPARE(e.loads(), 2);
        // Saved without an accepted edit, the summary has to go back with its 1200 characters, or
        // opening and saving the form would shorten it.
        QCOMPARE(e.app.server.requests(QStringLiteral("PUT"), QStringLiteral("/my-research/5"))
                     .constLast()
                     .json()["summary"],
            Json(stored));
    }
};

ZELQA_TEST(ResearchEditorTest);

} // namespace research_editor_test

#include "research_editor_test.moc"
