/*
 * Tests the profile screen and the screens opened for editing the profile, changing the password
 * and deleting the account. The form tests share a pattern: an attempt stopped locally or by the
 * user, then refusals by the server that leave the screen open, then in some a success that closes
 * it. Screens that close themselves are held in a QPointer, which turns null once the page is
 * destroyed and so doubles as the signal to wait for. What is sent is compared as dumped JSON
 * text, which pins key order and the trimming of blanks.
 */
#include "account_fixture.h"
#include "features/profile/account_dialog.h"
#include "features/profile/change_password_screen.h"
#include "features/profile/delete_account_screen.h"
#include "features/profile/edit_profile_screen.h"
#include "features/profile/profile_screen.h"
#include "support/run_task.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace account_test;
using namespace std::chrono_literals;

namespace {

// Sends key events to the line edit, so the field reacts as it would to a user, and clears first
// because typed text is added to what is there. It suits single-line fields only; the deletion
// reason is typed into its text area instead.
void retype(QWidget *screen, const char *name, const QString &text)
{
    QLineEdit *input = field(screen, name)->input();
    input->clear();
    QTest::keyClicks(input, text);
}

// Null when no such button exists, which callers don't check before using it.
QuibButton *button(QWidget *screen, const char *name)
{
    return screen->findChild<QuibButton *>(QLatin1String(name));
}

} // namespace

class ProfileScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void avatarInitial_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("lower case") << "amina"
                                    << "A";
        QTest::newRow("accented") << QStringLiteral("élodie") << QStringLiteral("É");
        // Here the accented letter is two code units, e followed by a combining accent. The
        // initial must keep both, so taking only the first unit would wrongly give a bare E.
        QTest::newRow("decomposed accent")
            << QStringLiteral("e\u0301lodie") << QStringLiteral("E\u0301");
        // An empty name has no first letter, so a question mark takes its place.
        QTest::newRow("empty") << ""
                               << "?";
    }

    void avatarInitial()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(ProfileScreen::initialOf(name), initial);
    }

    // Keeps one profile screen open through a sign-in as administrator, a changed user and a
    // sign-out, to show that it follows the controller's state without being reopened.
    void showsTheUserAndFollowsChanges()
    {
        TestApp app;
        // A copy, so the flag doesn't leak into the sample member that other tests use.
        Json admin = kMember;
        admin["is_admin"] = true;
        QVERIFY(signIn(app, admin));
        Host host;
        QVERIFY(host.ok);
        auto *screen = host.open(new ProfileScreen);
        auto *badge = screen->findChild<QuibBadge *>(QStringLiteral("roleBadge"));
        QCOMPARE(badge->text(), QStringLiteral("Administrator"));
        QCOMPARE(badge->appearance(), QuibAppearance::info);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("name"))->text(),
            QStringLiteral("Amina Okafor"));

        // This reply leaves out `is_admin`, so the badge's change to "Member" below also shows
        // that a missing flag counts as no administrator.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"),
            FakeReply::json(
                { { "id", 3 }, { "name", "amani" }, { "email", "amani@example.org" } }));
        runTask(auth(app).refreshUser());
        // Compared without waiting: the labels must have followed by the time the refresh has
        // finished.
        QCOMPARE(
            screen->findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("amani"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("email"))->text(),
            QStringLiteral("amani@example.org"));
        QCOMPARE(badge->text(), QStringLiteral("Member"));

        // Sign out: at once, and not twice while it runs.
        app.server.on(
            QStringLiteral("POST"), QStringLiteral("/logout"), FakeReply::json({}).after(300ms));
        auto *signOut = screen->findChild<QAbstractButton *>(QStringLiteral("signOut"));
        QTest::mouseClick(signOut, Qt::LeftButton);
        // The logout reply takes 300 ms, and the button has to be disabled within that time for
        // the second click to have no effect.
        QTRY_VERIFY(!signOut->isEnabled());
        QTest::mouseClick(signOut, Qt::LeftButton);
        QVERIFY(signedOut(app));
        // The count is taken after the sign-out is complete, when a second request from the
        // repeated click would have shown up.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), QStringLiteral("/logout")).size(), 1);
        // With no user left, the open screen shows a dash rather than the last name.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("—"));
    }

    void editProfile()
    {
        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        auto *profile = host.open(new ProfileScreen);
        QTest::mouseClick(
            profile->findChild<QAbstractButton *>(QStringLiteral("editProfile")), Qt::LeftButton);
        // The cast gives null if the click opened some other page or none, which the next check
        // catches.
        QPointer<EditProfileScreen> screen
            = qobject_cast<EditProfileScreen *>(host.navigator.top());
        QVERIFY(screen);
        QCOMPARE(field(screen, "name")->text(), QStringLiteral("Amina Okafor"));
        QCOMPARE(field(screen, "email")->text(), QStringLiteral("amina@example.org"));

        // Three blanks count as an empty name, and the address lacks an @, so both fields fail
        // their local rules at once.
        retype(screen, "name", QStringLiteral("   "));
        retype(screen, "email", QStringLiteral("amina.example.org"));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QCOMPARE(field(screen, "name")->error(), QStringLiteral("Required"));
        QCOMPARE(field(screen, "email")->error(), QStringLiteral("Enter a valid email"));
        // Gives a request sent by mistake time to reach the server before the count is taken.
        QTest::qWait(50);
        QCOMPARE(app.server.requests(QStringLiteral("PUT"), QStringLiteral("/profile")).size(), 0);

        // A refused address: the server's message as a notice, not under the fields; the
        // screen stays with the entries as typed.
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/profile"),
            invalid(QStringLiteral("The email has already been taken."),
                { { "email", "The email is taken by another account." } }));
        retype(screen, "name", QStringLiteral(" Amina O. "));
        retype(screen, "email", QStringLiteral(" taken@example.org "));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QTRY_COMPARE(notice(screen), QStringLiteral("The email has already been taken."));
        QVERIFY(!field(screen, "email")->hasError());
        QVERIFY(!button(screen, "submit")->isBusy());
        // The blanks are trimmed only for sending; the field itself keeps what was typed.
        QCOMPARE(field(screen, "email")->text(), QStringLiteral(" taken@example.org "));
        QCOMPARE(host.navigator.top(), screen.data());

        // The save answers with an empty object, so the new name seen at the end can come only
        // from the user request that follows it.
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/profile"), FakeReply::json({}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"),
            FakeReply::json(
                { { "id", 3 }, { "name", "Amina O." }, { "email", "ao@example.org" } }));
        retype(screen, "email", QStringLiteral(" ao@example.org "));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        // Turns null when the saved page has closed and been destroyed; the notice therefore has
        // to be read through the profile page, which shares the window.
        QTRY_VERIFY(!screen);
        QCOMPARE(notice(profile), QStringLiteral("Profile updated."));
        // Reloaded after the save (the first request was the restore's).
        QCOMPARE(app.server.requests(QStringLiteral("GET"), QStringLiteral("/user")).size(), 2);
        const Json sent = app.server.requests(QStringLiteral("PUT"), QStringLiteral("/profile"))
                              .constLast()
                              .json();
        // The last request is the accepted one, after the refused attempt. " Amina O. " was typed
        // for that earlier attempt and is still in the field, and it goes out trimmed.
        QCOMPARE(QString::fromStdString(sent.dump()),
            QStringLiteral(R"({"name":"Amina O.","email":"ao@example.org"})"));
        QCOMPARE(profile->findChild<QLabel *>(QStringLiteral("name"))->text(),
            QStringLiteral("Amina O."));
    }

    // Passwords, unlike names and addresses, are taken literally: each blank counts toward the
    // length, the comparison and the body sent.
    void changePassword()
    {
        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        QPointer<ChangePasswordScreen> screen = host.open(new ChangePasswordScreen);

        // "1234567" has 7 characters, one short of the minimum of 8. The confirmation differs by a
        // trailing blank alone, so the mismatch shows that nothing is trimmed before comparing.
        // The current password is left empty.
        retype(screen, "password", QStringLiteral("1234567"));
        retype(screen, "confirmation", QStringLiteral("1234567 "));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QCOMPARE(field(screen, "current")->error(), QStringLiteral("Required"));
        QCOMPARE(field(screen, "password")->error(), QStringLiteral("At least 8 characters"));
        QCOMPARE(field(screen, "confirmation")->error(), QStringLiteral("Passwords do not match"));

        app.server.on(QStringLiteral("PUT"), QStringLiteral("/profile/password"),
            invalid(QStringLiteral("The password is incorrect."),
                { { "current_password", "The current password is wrong." } }));
        // A single blank is enough for the current password, and " 2345678" reaches 8 characters
        // only with its leading blank, so trimming either would be reported as a local error.
        retype(screen, "current", QStringLiteral(" "));
        retype(screen, "password", QStringLiteral(" 2345678"));
        retype(screen, "confirmation", QStringLiteral(" 2345678"));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QTRY_COMPARE(notice(screen), QStringLiteral("The password is incorrect."));
        // The reply does carry an error for `current_password`, but this form shows just the
        // general message as a notice.
        QVERIFY(!field(screen, "current")->hasError());
        QCOMPARE(field(screen, "confirmation")->text(), QStringLiteral(" 2345678"));
        QCOMPARE(host.navigator.top(), screen.data());

        app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/profile/password"), FakeReply::json({}));
        // Nothing is retyped: the refusal kept the entries, and the same ones now succeed.
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QTRY_VERIFY(!screen);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Password updated."));
        const Json sent
            = app.server.requests(QStringLiteral("PUT"), QStringLiteral("/profile/password"))
                  .constLast()
                  .json();
        QCOMPARE(QString::fromStdString(sent.dump()),
            QStringLiteral(R"({"current_password":" ","password":" 2345678",)"
                           R"("password_confirmation":" 2345678"})"));
        // Changing the password must leave the session alone, so the user stays signed in and the
        // saved token is the same.
        QCOMPARE(auth(app).state().status, AuthStatus::authenticated);
        QCOMPARE(app.savedToken(), QStringLiteral("t0k3n"));
    }

    // Goes through a cancelled confirmation and two refusals on one screen, with both fields empty
    // throughout, since the password is not checked locally.
    void deletionAsksAndShowsPasswordErrors()
    {
        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        auto *screen = host.open(new DeleteAccountScreen);
        const QString path = QStringLiteral("/account/deletion-request");

        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QVERIFY(answer(screen, "confirmDeletion", false));
        // The closed dialog has to be gone before the next attempt, or `answer` could find it
        // again by the same name.
        QTRY_VERIFY(!screen->findChild<AccountDialog *>());
        QCOMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 0);

        app.server.on(QStringLiteral("POST"), path,
            invalid(QStringLiteral("The given data was invalid."),
                { { "password", "The password is incorrect." } }));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QVERIFY(answer(screen, "confirmDeletion", true));
        QTRY_COMPARE(
            field(screen, "password")->error(), QStringLiteral("The password is incorrect."));
        const Json sent = app.server.requests(QStringLiteral("POST"), path).constLast().json();
        // Empty entries are sent as empty strings; it is the server that refuses them.
        QCOMPARE(
            QString::fromStdString(sent.dump()), QStringLiteral(R"({"password":"","reason":""})"));

        app.server.on(QStringLiteral("POST"), path,
            FakeReply::json({ { "message", "Deletion requests are paused." } }, 403));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QVERIFY(answer(screen, "confirmDeletion", true));
        // This text differs from the previous error, so the wait can't be satisfied by the message
        // left from the attempt before.
        QTRY_COMPARE(
            field(screen, "password")->error(), QStringLiteral("Deletion requests are paused."));
        // After a refusal the form can be used again and the user is still signed in.
        QVERIFY(!button(screen, "submit")->isBusy());
        QCOMPARE(auth(app).state().status, AuthStatus::authenticated);
    }

    void deletionSignsOut_data()
    {
        QTest::addColumn<bool>("closedMeanwhile");
        QTest::addColumn<bool>("dismiss");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("OK") << false << false << QByteArray(R"({"message":"We got it."})")
                            << "We got it.";
        // Combines two variations: the dialog is dismissed instead of accepted, and the reply has
        // no message, which brings up the built-in text.
        QTest::newRow("dismissed, no message")
            << false << true << QByteArray("{}") << "Your account will be deleted within 30 days.";
        // `dismiss` has no effect here, because the screen is closed before the reply could open a
        // dialog on it.
        QTest::newRow("closed meanwhile")
            << true << false << QByteArray(R"({"message":"We got it."})") << "We got it.";
    }

    // An accepted deletion request must end in a sign-out by any of three routes: accepting the
    // final dialog, dismissing it, or having left the screen while the request was running.
    void deletionSignsOut()
    {
        QFETCH(bool, closedMeanwhile);
        QFETCH(bool, dismiss);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);

        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        host.open(new QWidget); // a screen between, as the profile would be
        QPointer<DeleteAccountScreen> screen = host.open(new DeleteAccountScreen);
        const QString path = QStringLiteral("/account/deletion-request");
        // The delay of 400 ms keeps the request open long enough to see the busy button and to
        // close the screen before the reply.
        app.server.on(
            QStringLiteral("POST"), path, FakeReply::raw(reply, "application/json").after(400ms));
        retype(screen, "password", QStringLiteral(" pw "));
        QTest::keyClicks(field(screen, "reason")->textArea(), QStringLiteral("  moving on  "));
        QTest::mouseClick(button(screen, "submit"), Qt::LeftButton);
        QVERIFY(answer(screen, "confirmDeletion", true));
        // The request must be on its way before the page is removed, otherwise the closing could
        // be tested with nothing pending.
        QTRY_COMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 1);
        QVERIFY(button(screen, "submit")->isBusy());

        // The request outlives its screen: the reply still signs the user out, and its message
        // appears as a notice on the window instead of in a dialog.
        if (closedMeanwhile) {
            host.navigator.popPage(screen);
            QTRY_VERIFY(!screen);
            QVERIFY(signedOut(app));
            QTRY_COMPARE(notice(&host.navigator), message);
        } else {
            AccountDialog *dialog = nullptr;
            // Looked up by name, so the earlier confirmation dialog can't be mistaken for this
            // one.
            QTRY_VERIFY(
                (dialog = screen->findChild<AccountDialog *>(QStringLiteral("requestReceived"))));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(), message);
            // Leaves room for a premature sign-out to happen, so that the next check would notice
            // it.
            QTest::qWait(50);
            QCOMPARE(auth(app).state().status, AuthStatus::authenticated); // not before it closes
            QVERIFY(answer(screen, "requestReceived", !dismiss));
            QVERIFY(signedOut(app));
            QTRY_VERIFY(!screen);
            // The root, the page between and this screen made a depth of 3; only the root is left,
            // so the page between is dropped as well.
            QCOMPARE(host.navigator.depth(), 1);
        }
        // On each route the sign-out is sent exactly once and the saved token is removed.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), QStringLiteral("/logout")).size(), 1);
        QVERIFY(app.savedToken().isEmpty());
        const Json sent = app.server.requests(QStringLiteral("POST"), path).constFirst().json();
        // The password " pw " goes out with its blanks, while the reason is trimmed from "  moving
        // on  " to "moving on".
        QCOMPARE(QString::fromStdString(sent.dump()),
            QStringLiteral(R"({"password":" pw ","reason":"moving on"})"));
    }
};

ZELQA_TEST(ProfileScreensTest);
#include "profile_screens_test.moc"
