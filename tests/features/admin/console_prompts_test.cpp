/*
 * Runs one test body over four admin prompts whose request the server refuses: a new group, a note
 * edit, an account archive and an admin revoke. console() registers the answers, opens the page
 * and returns a PromptedConsole, a set of callbacks that hide how the prompts differ. The test
 * then asks, types if the prompt has a text, answers, and counts the requests sent. The callbacks
 * look the prompt up in the window at every call, so after a refusal they act on the prompt that
 * is open by then.
 */
#include "core/json.h"
#include "data/admin/admin_team_repository.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/notes/admin_notes_screen.h"
#include "features/admin/notes/team_note_card.h"
#include "features/admin/notes/team_note_editor.h"
#include "features/admin/team/team_member_form_screen.h"
#include "features/admin/team_chat/team_chat_screen.h"
#include "features/admin/team_chat/team_group_dialog.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace console_prompts_test {

// Serves both as the message in the server's reply and as the notice expected on screen.
const QString kRefusal = QStringLiteral("Someone changed it meanwhile.");

/// The first shown widget of type T in the window, or null.
template <typename T> T *shownOf(const AppWindow &window)
{
    // The search goes through the whole tree below the navigator. A prompt that is closed but not
    // yet destroyed is hidden, so it is passed over.
    for (T *widget : window.navigator.findChildren<T *>()) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

/// One console's prompt that sends: the page it asks on, how it is started, filled and
/// answered, and the request it sends.
struct PromptedConsole
{
    // Compared with the top of the navigator at the end, to show that the prompt left its page
    // open.
    QWidget *page = nullptr;
    // Method and path name the request that is refused, and also the one the test counts.
    QString method;
    QString path;
    // Presses the button that opens the prompt, first waiting for it where the page has to load.
    std::function<void()> ask;
    /// The open prompt, or null.
    std::function<QWidget *()> prompt;
    /// Types into the open prompt (prompts with a text only).
    std::function<void()> type;
    /// What the open prompt holds (prompts with a text only).
    std::function<QString()> held;
    // Yes presses the prompt's sending button, no dismisses it. It needs an open prompt.
    std::function<void(bool yes)> answer;
};

// On a null prompt the QVERIFY records the failure and leaves this function alone; the calling
// test carries on.
void pressIn(QWidget *prompt, const char *button)
{
    QVERIFY(prompt);
    QTest::mouseClick(prompt->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
}

/// A page on `window` whose action the server refuses with kRefusal.
PromptedConsole console(const QString &name, TestApp &app, AppWindow &window)
{
    PromptedConsole c;
    const FakeReply refused = FakeReply::json({ { "message", kRefusal.toStdString() } }, 422);
    // Fills in the callbacks for prompts that only confirm. It leaves type and held empty, and the
    // test checks for an empty type before calling it. The window is captured by reference and so
    // must outlive the returned console.
    const auto yesNo = [&window](PromptedConsole &c) {
        c.prompt = [&window]() -> QWidget * { return shownOf<PromptDialog>(window); };
        c.answer = [&window](bool yes) {
            pressIn(shownOf<PromptDialog>(window), yes ? "promptConfirm" : "promptCancel");
        };
    };
    // The name has to be one of the four handled here. With another one the page stays null, and
    // method and path stay empty.
    if (name == QLatin1String("group")) {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/team-chat"),
            FakeReply::json({ { "data",
                { { "admins",
                      { { { "id", 1 }, { "name", "Ann" } }, { { "id", 3 }, { "name", "Cat" } } } },
                    { "can_manage_groups", true } } } }));
        auto *screen = new TeamChatScreen;
        // This assigns the whole struct and so clears every member not named. The other callbacks
        // have to be set after it.
        c = { .page = screen,
            .method = QStringLiteral("POST"),
            .path = QStringLiteral("/admin/team-chat/groups"),
            .ask = [screen] {
                // The button is polled for because the chat's answer arrives after the page has
                // opened.
                QTRY_VERIFY(screen->groupButton()->isVisible());
                QTest::mouseClick(screen->groupButton(), Qt::LeftButton);
            } };
        c.prompt = [&window]() -> QWidget * { return shownOf<TeamGroupDialog>(window); };
        c.type = [&window] {
            auto *dialog = shownOf<TeamGroupDialog>(window);
            // The spaces are deliberate: the prompt that asks again must hold the name as typed,
            // not a trimmed one.
            dialog->nameField()->setText(QStringLiteral(" Support "));
            // The boxes follow the order of the admins in the answer, Ann (1) and then Cat (3).
            // Ticking them in reverse gives the members 3,1, which shows that the order of the
            // clicks is kept.
            dialog->boxes().at(1)->click(); // Cat first
            dialog->boxes().at(0)->click();
        };
        // Joins name and member ids into one text to compare, here " Support |3,1".
        c.held = [&window] {
            auto *dialog = shownOf<TeamGroupDialog>(window);
            QStringList members;
            for (const qint64 id : dialog->members()) {
                members << QString::number(id);
            }
            return dialog->nameField()->text() + u'|' + members.join(u',');
        };
        c.answer = [&window](bool yes) {
            auto *dialog = shownOf<TeamGroupDialog>(window);
            if (yes) {
                QTest::mouseClick(
                    dialog->findChild<QWidget *>(QStringLiteral("createGroup")), Qt::LeftButton);
            } else {
                // Dismisses the dialog without pressing its button, so no request may follow.
                dialog->reject();
            }
        };
    } else if (name == QLatin1String("note")) {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/sticky-notes"),
            FakeReply::json(
                { { "data", { { { "id", 6 }, { "body", "Rota" }, { "can_change", true } } } } }));
        auto *board = new AdminNotesScreen;
        c = { .page = board,
            .method = QStringLiteral("PUT"),
            .path = QStringLiteral("/admin/sticky-notes/6"),
            .ask = [board] {
                // The card exists only once the notes have loaded.
                QTRY_VERIFY(board->findChild<TeamNoteCard *>());
                QTest::mouseClick(board->findChild<TeamNoteCard *>()->editButton(), Qt::LeftButton);
            } };
        // The note editor sits in a bottom sheet and not in a dialog of its own. With no sheet
        // open this gives null, which the test reads as "no prompt".
        const auto editor = [&window]() -> TeamNoteEditor * {
            BottomSheet *sheet = window.sheet();
            return sheet ? sheet->findChild<TeamNoteEditor *>() : nullptr;
        };
        c.prompt = editor;
        c.type = [editor] {
            editor()->bodyField()->setText(QStringLiteral("Rota at 9"));
            QTest::mouseClick(editor()->swatches().at(1), Qt::LeftButton); // green
        };
        // Text and colour together, here "Rota at 9|green"; losing either one after the refusal
        // fails the comparison.
        c.held = [editor] { return editor()->bodyField()->text() + u'|' + editor()->color(); };
        c.answer = [editor](bool yes) {
            if (yes) {
                QTest::mouseClick(editor()->submitButton(), Qt::LeftButton);
            } else {
                // Closes the sheet without a result, which stands for the admin dismissing it.
                BottomSheet::of(editor())->closeWith();
            }
        };
    } else if (name == QLatin1String("archive")) {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "data",
                { { "id", 5 }, { "name", "Studio shared" }, { "status", "available" } } } }));
        auto *screen = new AccountDetailScreen(5);
        c = { .page = screen,
            .method = QStringLiteral("POST"),
            .path = QStringLiteral("/admin/accounts/5/archive"),
            .ask = [screen] {
                // The archive button is null until the account has loaded.
                QTRY_VERIFY(screen->archiveButton());
                QTest::mouseClick(screen->archiveButton(), Qt::LeftButton);
            } };
        yesNo(c);
    } else if (name == QLatin1String("revoke")) {
        const Json halima = { { "id", 13 }, { "name", "Halima" }, { "role", "support" } };
        // This form is handed its data ready-made, so no GET is registered for it and ask can
        // click at once.
        auto *form = new TeamMemberFormScreen(
            TeamData::fromJson(Json { { "data", { halima } },
                { "meta",
                    { { "groups", Json::array() }, { "roles", { { "support", "Support" } } } } } }),
            TeamMember::fromJson(halima));
        c = { .page = form,
            .method = QStringLiteral("DELETE"),
            .path = QStringLiteral("/admin/team/13"),
            .ask = [form] { QTest::mouseClick(form->deleteButton(), Qt::LeftButton); } };
        yesNo(c);
    }
    // Done before the page opens, so the refusal is in place before any prompt can send.
    app.server.on(c.method, c.path, refused);
    window.navigator.open(c.page);
    return c;
}

} // namespace console_prompts_test

using namespace console_prompts_test;

class ConsolePromptsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A refused prompt shows the server's words and asks again holding what was typed, until
    // the admin lets it go; a yes/no refused leaves its page as it was. Dismissed, none sends.
    void refusedPromptKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("held"); // empty: a yes/no prompt

        // The dismissed rows leave held empty because the test returns before it looks at that
        // column.
        QTest::newRow("new group dismissed") << "group" << false << "";
        QTest::newRow("new group refused") << "group" << true << " Support |3,1";
        QTest::newRow("note edit dismissed") << "note" << false << "";
        QTest::newRow("note edit refused") << "note" << true << "Rota at 9|green";
        // The two yes/no prompts hold no text, so held stays empty and the test expects them to
        // close after the refusal.
        QTest::newRow("account archive refused") << "archive" << true << "";
        QTest::newRow("admin revoke refused") << "revoke" << true << "";
    }

    // After a dismissal no request may go out. After a yes exactly one goes out and is refused; a
    // prompt with a text then opens again, while a yes/no prompt stays closed.
    void refusedPromptKeepsWhatWasTyped()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(QString, held);
        TestApp app;
        AppWindow window;
        const PromptedConsole c = console(name, app, window);
        const auto sent = [&] { return app.server.requests(c.method, c.path).size(); };

        c.ask();
        QTRY_VERIFY(c.prompt());
        if (c.type) {
            c.type();
        }
        // A plain pointer could match by chance if the second prompt were created at the first
        // one's freed address. The QPointer is null by then, so the two still differ.
        const QPointer<QWidget> asked = c.prompt();
        c.answer(yes);
        if (!yes) {
            QTRY_VERIFY(!c.prompt());
            // Lets a request sent by mistake reach the server before the count of 0 is checked.
            QTest::qWait(0);
            QCOMPARE(sent(), 0);
            QCOMPARE(window.navigator.top(), c.page);
            return;
        }
        QTRY_COMPARE(sent(), 1);
        QTRY_VERIFY(window.noticeShown(kRefusal));
        if (held.isEmpty()) {
            QTRY_VERIFY(!c.prompt());
        } else {
            // Waits for a prompt other than the first, since the first may still be open while the
            // refusal is on its way.
            QTRY_VERIFY(c.prompt() && c.prompt() != asked);
            QCOMPARE(c.held(), held);
            // Letting go of the second prompt must not send again; the count below is still 1.
            c.answer(false);
            QTRY_VERIFY(!c.prompt());
        }
        QCOMPARE(sent(), 1);
        QCOMPARE(window.navigator.top(), c.page);
    }
};

ZELQA_TEST(ConsolePromptsTest);
#include "console_prompts_test.moc"
