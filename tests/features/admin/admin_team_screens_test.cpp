/*
 * Drives the admin team list and the member form against a scripted server, checking what they
 * show and the exact JSON they send. The constants stand for server records and pass through
 * teamData or TeamMember::fromJson, so the screens get them parsed as from a reply. The namespace
 * helpers work the form's widgets the way a user would. Tests that send something register the
 * reply first, act, wait for the request count, and only then read the last request, the notice
 * and the navigator's depth.
 */
#include "core/json.h"
#include "data/admin/admin_team_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/team/admin_team_screen.h"
#include "features/admin/team/team_member_card_delegate.h"
#include "features/admin/team/team_member_form_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/floating_action_button.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace admin_team_screens_test {

// The permission groups and roles the server sends along with the members. The key "old.key" is
// left out of the groups on purpose of the editing test: kHalima holds it, yet no group lists it.
const Json kMeta = {
    { "groups",
        { { { "group", "Customers" },
              { "permissions",
                  { { { "key", "users.view" }, { "label", "See users" } },
                      { { "key", "support.reply" }, { "label", "Answer support" } } } } },
            { { "group", "Money" },
                { "permissions",
                    { { { "key", "payments.review" }, { "label", "Payments" } } } } } } },
    { "roles",
        { { "support", "Support" }, { "admin", "Admin" }, { "super_admin", "Super admin" } } }
};

// The signed-in user's own record. It has no permission list, so its access line has to come from
// is_super_admin.
const Json kSelf
    = { { "id", 8 }, { "name", "Juma" }, { "email", "juma@example.com" }, { "role", "super_admin" },
          { "role_label", "Super admin" }, { "is_super_admin", true }, { "is_self", true } };
// An ordinary member with one key that kMeta lists (users.view) and one that it lacks (old.key).
const Json kHalima = { { "id", 13 }, { "name", "Halima" }, { "email", "halima@example.com" },
    { "role", "support" }, { "role_label", "Support" },
    { "permissions", { "old.key", "users.view" } } };

// Wraps members and meta in the shape of the server's reply, so a form built straight from this
// data sees the same parsing as one opened from the list. Pass members as an array, since it
// becomes "data" as it is.
TeamData teamData(Json members, Json meta = kMeta)
{
    return TeamData::fromJson(Json { { "data", std::move(members) }, { "meta", std::move(meta) } });
}

// Finds the box by its "permission" property, not by its label. A key without a box gives null,
// and the callers use the result at once, so they must name a key that the form's groups contain.
QCheckBox *permissionBox(TeamMemberFormScreen &form, const char *key)
{
    for (QCheckBox *box : form.permissionBoxes()) {
        if (box->property("permission").toString() == QLatin1String(key)) {
            return box;
        }
    }
    return nullptr;
}

/// Clicks the box of `key` where its mark is.
void tick(TeamMemberFormScreen &form, const char *key)
{
    QCheckBox *box = permissionBox(form, key);
    // QTest clicks the middle of a widget by default. In a box stretched wider than its label that
    // point can miss the clickable part, so the click goes 6 pixels from the left edge at half
    // height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Reads the texts as the user sees them, in order; the stored role keys are checked separately
// through value().
QStringList roleChoices(TeamMemberFormScreen &form)
{
    QStringList choices;
    for (int i = 0; i < form.roleBox()->count(); ++i) {
        choices << form.roleBox()->itemText(i);
    }
    return choices;
}

// Picks a role by its stored key. The key must be among the choices, because findData gives -1 for
// others and that would clear the selection.
void chooseRole(TeamMemberFormScreen &form, const QString &role)
{
    const int index = form.roleBox()->findData(role);
    form.roleBox()->setCurrentIndex(index);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so it is sent by
    // hand for a form that listens to it.
    Q_EMIT form.roleBox()->activated(index);
}

} // namespace admin_team_screens_test

using namespace admin_team_screens_test;

// Qt Test runs a slot once for each row of its _data partner, if it has one. Where a test needs
// both, TestApp is declared before ShownNavigator, so the navigator is destroyed first, while the
// app still exists.
class AdminTeamScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessLines_data()
    {
        QTest::addColumn<Json>("member");
        QTest::addColumn<QString>("line");

        // Full access replaces the count, even though this record has no permissions at all.
        QTest::newRow("super admin") << kSelf << "Super admin · full access";
        QTest::newRow("one permission stays plural")
            << Json { { "id", 1 }, { "permissions", { "a" } } } << "1 permissions";
        // A record without the permissions key must parse and count as zero.
        QTest::newRow("none") << Json { { "id", 1 } } << "0 permissions";
    }

    void accessLines()
    {
        QFETCH(Json, member);
        QFETCH(QString, line);
        QCOMPARE(TeamMemberCardDelegate::accessLine(TeamMember::fromJson(member)), line);
    }

    // The reply's order decides the rows: kSelf becomes row 0 and kHalima row 1.
    void listOpensOthersButNotOneself()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/team"),
            FakeReply::json({ { "data", { kSelf, kHalima } }, { "meta", kMeta } }));
        auto *screen = new AdminTeamScreen;
        shown.navigator.open(screen);
        // The button stays hidden until the reply has come, since a new member's form needs the
        // groups and roles from meta.
        QVERIFY(!screen->addButton()->isVisible());
        QTRY_VERIFY(screen->list());
        QVERIFY(screen->addButton()->isVisible());

        // Return acts on the current index, so the row has to be made current before the key
        // press.
        screen->list()->setCurrentIndex(screen->model()->index(0, 0));
        QTest::keyClick(screen->list(), Qt::Key_Return);
        QCOMPARE(shown.navigator.depth(), 2); // one's own card does nothing
        screen->list()->setCurrentIndex(screen->model()->index(1, 0));
        QTest::keyClick(screen->list(), Qt::Key_Return);
        // The cast gives null if another page is on top, and the check after it stops the test
        // before the title is read.
        auto *form = qobject_cast<TeamMemberFormScreen *>(shown.navigator.top());
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Halima"));
    }

    void failedListOffersNoAdd()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/team"),
            FakeReply::json({ { "data", Json::array() } })); // no meta
        auto *screen = new AdminTeamScreen;
        shown.navigator.open(screen);
        // A reply without meta ends in the error state even though its member list is a valid,
        // empty array.
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!screen->addButton()->isVisible());
    }

    void roleChoicesFollowTheServer()
    {
        TestApp app;
        TeamMemberFormScreen added(teamData(Json::array()), std::nullopt);
        // The choices are the role keys with a capital first letter, not the labels: "super_admin"
        // shows as "Super_admin" although its label is "Super admin".
        QCOMPARE(roleChoices(added), (QStringList { "Support", "Admin", "Super_admin" }));
        // A new member starts as admin, though Support comes first in the list.
        QCOMPARE(added.roleBox()->value(), QStringLiteral("admin"));

        // The role "owner" is not among the roles in kMeta. Opening such a member must not quietly
        // change the role that a later save would send.
        Json stranger = kHalima;
        stranger["role"] = "owner";
        TeamMemberFormScreen edited(teamData({ stranger }), TeamMember::fromJson(stranger));
        QCOMPARE(edited.roleBox()->value(), QStringLiteral("owner")); // kept, not replaced
        QCOMPARE(edited.role(), QStringLiteral("owner"));

        Json noRoles = kMeta;
        // With no roles from the server, Admin remains as the single choice, so the form still has
        // a role to send.
        noRoles["roles"] = Json::object();
        TeamMemberFormScreen bare(teamData(Json::array(), noRoles), std::nullopt);
        QCOMPARE(roleChoices(bare), QStringList { "Admin" });
    }

    void addingSendsPasswordsAsTyped()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/team"),
            FakeReply::json({ { "message", "Created" } }, 201));
        auto *form = new TeamMemberFormScreen(teamData(Json::array()), std::nullopt);
        shown.navigator.open(form);
        QCOMPARE(form->title(), QStringLiteral("Add admin"));
        QVERIFY(!form->deleteButton());
        // Name and email are typed with outer blanks to show that they are trimmed, while the
        // password below must keep its own.
        form->form().field(QStringLiteral("name"))->setText(QStringLiteral("  Neema "));
        form->form().field(QStringLiteral("email"))->setText(QStringLiteral(" n@example.com "));
        FormField *password = form->form().field(QStringLiteral("password"));
        QCOMPARE(password->input()->echoMode(), QLineEdit::Password);
        password->setText(QStringLiteral(" pass word "));
        form->form()
            .field(QStringLiteral("password_confirmation"))
            ->setText(QStringLiteral(" pass word "));
        // Ticked in the reverse of the group order. The result starts with payments.review, so it
        // does not follow the order of the groups.
        tick(*form, "payments.review");
        tick(*form, "users.view");
        QCOMPARE(form->permissions(), (QStringList { "payments.review", "users.view" }));

        // The two ticks stay behind when the role changes, but the boxes are hidden and the
        // request below must carry an empty permission list.
        chooseRole(*form, TeamMemberFormScreen::kSuperAdmin);
        QVERIFY(form->superAdminNote()->isVisible());
        QVERIFY(!permissionBox(*form, "users.view")->isVisible());

        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().json(),
            Json({ { "name", "Neema" }, { "email", "n@example.com" }, { "password", " pass word " },
                { "password_confirmation", " pass word " }, { "role", "super_admin" },
                { "permissions", Json::array() } }));
        // The notice is the form's own text, not the server's "Created".
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Admin added.")));
        // Depth 1 means that the form has closed itself and the first page is on top again.
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }

    void editingKeepsKeysTheGroupsLack()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/team/13"),
            FakeReply::json({ { "message", "Saved" } }));
        auto *form = new TeamMemberFormScreen(teamData({ kHalima }), TeamMember::fromJson(kHalima));
        shown.navigator.open(form);
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Save permissions"));
        // An existing member's form has no password field, and the lookup answers null for it.
        QVERIFY(!form->form().field(QStringLiteral("password")));
        QVERIFY(permissionBox(*form, "users.view")->isChecked());

        // Ticked before a switch to super admin and back: still ticked.
        tick(*form, "support.reply");
        chooseRole(*form, TeamMemberFormScreen::kSuperAdmin);
        chooseRole(*form, QStringLiteral("admin"));
        QVERIFY(permissionBox(*form, "support.reply")->isChecked());
        tick(*form, "users.view");

        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_COMPARE(app.server.requestCount(), 1);
        // Starts from old.key and users.view; ticking adds support.reply and the last click
        // removes users.view, which leaves old.key and support.reply. Dropping old.key would take
        // away a right the user never saw. Name and email are not sent.
        QCOMPARE(app.server.lastRequest().json(),
            Json({ { "role", "admin" }, { "permissions", { "old.key", "support.reply" } } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Saved.")));
    }

    void revokeAsksWithTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("revoked");

        QTest::newRow("kept") << "Halima" << QByteArray("promptCancel") << false;
        QTest::newRow("revoked") << "Halima" << QByteArray("promptConfirm") << true;
        QTest::newRow("without a name") << "" << QByteArray("promptConfirm") << true;
    }

    // Each row opens the form, presses the revoke button and answers the prompt; only a confirmed
    // prompt may reach the server.
    void revokeAsksWithTheName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, answer);
        QFETCH(bool, revoked);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("DELETE"), QStringLiteral("/admin/team/13"),
            FakeReply::json({ { "message", "Done" } }));
        Json member = kHalima;
        member["name"] = name.toStdString();
        auto *form = new TeamMemberFormScreen(teamData({ member }), TeamMember::fromJson(member));
        shown.navigator.open(form);
        QVERIFY(form->deleteButton());
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        // A dialog, as the revoke asks.
        QTRY_VERIFY(shown.navigator.findChild<PromptDialog *>());
        // The label texts are gathered first so that a failed check can print everything the
        // prompt showed.
        QStringList texts;
        for (QLabel *label : shown.prompt()->findChildren<QLabel *>()) {
            texts << label->text();
        }
        QVERIFY(texts.contains(QStringLiteral("Revoke admin access?")));
        QVERIFY2(texts.contains(name + QStringLiteral(" becomes a normal member.")),
            qPrintable(texts.join(u'|')));
        shown.answer(answer.constData());
        if (!revoked) {
            // After a cancel nothing is sent and the form stays open above the first page.
            QCOMPARE(app.server.requestCount(), 0);
            QCOMPARE(shown.navigator.depth(), 2);
            return;
        }
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().method, QStringLiteral("DELETE"));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Admin access revoked.")));
        // A confirmed revoke also closes the form, as the member is no longer on the team.
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output for it is included below, after the
// class is complete.
ZELQA_TEST(AdminTeamScreensTest);
#include "admin_team_screens_test.moc"
