/*
 * Checks which email texts the two form rules accept, and where each account form shows a refusal
 * from the server. In the second test a row names a form, its request, the reply and the expected
 * messages; openFilledForm brings that form to the point where submitting it sends the request.
 * shownMessages then flattens whatever the form shows into prefixed strings, so one comparison
 * proves both that the message is in its place and that the other places stay empty. The form
 * names are plain strings matched in the rows, in openFilledForm and in the test body, so a new
 * form needs a branch as well as a row.
 */
#include "account_fixture.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "features/profile/change_password_screen.h"
#include "features/profile/delete_account_screen.h"
#include "features/profile/edit_profile_screen.h"
#include "features/support/help_screen.h"
#include "support/test_registry.h"
#include "widgets/forms/form_frame.h"
#include "widgets/forms/form_rules.h"

using namespace account_test;

namespace {

/// Opens the form named `form` in the sign-in state it needs, with entries its rules accept;
/// the registration's code step has its first step done. Null when that could not be reached.
FormFrame *openFilledForm(const QString &form, TestApp &app, Host &host)
{
    // The prefix covers both "registration" and "registration code"; these and "sign-in" run
    // signed out, and any other name signs the sample member in first.
    const bool signedOutForm = form == u"sign-in" || form.startsWith(u"registration");
    if (signedOutForm ? !signedOut(app) : !signIn(app)) {
        return nullptr;
    }
    QWidget *screen = nullptr;
    if (form == u"sign-in") {
        screen = host.open(new LoginScreen);
    } else if (form.startsWith(u"registration")) {
        screen = host.open(new RegisterScreen);
    } else if (form == u"edit profile") {
        screen = host.open(new EditProfileScreen);
    } else if (form == u"change password") {
        screen = host.open(new ChangePasswordScreen);
    } else if (form == u"delete account") {
        screen = host.open(new DeleteAccountScreen);
    } else if (form == u"contact") {
        screen = host.open(new HelpScreen);
    }
    // An unknown form name leaves `screen` null, which ends in a null result and a failed QVERIFY
    // in the caller rather than a crash.
    auto *frame = screen ? screen->findChild<FormFrame *>() : nullptr;
    if (!frame) {
        return nullptr;
    }
    // Keyed by the fields' object names, one map for all the forms. The two new-password entries
    // must stay equal and long enough: "secret 12" has 9 characters, and the change-password form
    // asks for at least 8.
    const QMap<QString, QString> entries { { QStringLiteral("name"), QStringLiteral("Amina") },
        { QStringLiteral("email"), QStringLiteral("a@example.org") },
        { QStringLiteral("current"), QStringLiteral("old secret") },
        { QStringLiteral("password"), QStringLiteral("secret 12") },
        { QStringLiteral("confirmation"), QStringLiteral("secret 12") } };
    // Overwrites prefilled fields too. A field without an entry in the map, such as the contact
    // form's message, becomes empty because QMap::value falls back to an empty string.
    for (FormField *entry : frame->findChildren<FormField *>()) {
        entry->setText(entries.value(entry->objectName()));
    }
    // The code is only asked for after a successful first step, so that step is really submitted
    // here against an empty success reply.
    if (form == u"registration code") {
        app.server.on(QStringLiteral("POST"), QStringLiteral("/register"), FakeReply::json({}));
        frame->submit();
        // The cast holds because a name starting with "registration" created a RegisterScreen
        // above.
        const auto *registration = static_cast<RegisterScreen *>(screen);
        // The pending email is the sign that the first step went through; without this wait the
        // code would be entered and sent too early.
        if (!QTest::qWaitFor([&] { return registration->pendingEmail().has_value(); }, 5000)) {
            return nullptr;
        }
        // Set only now, since the loop above knows no entry for `code`.
        frame->field(QStringLiteral("code"))->setText(QStringLiteral("123456"));
    }
    return frame;
}

/// Every message the form shows: its error slot, its fields' errors, and a new notice.
QStringList shownMessages(FormFrame *frame, const QString &noticeBefore)
{
    // The order is fixed as form, fields, notice, and the caller compares the whole list, so a
    // second message anywhere makes a row fail.
    QStringList shown;
    if (!frame->error().isEmpty()) {
        shown << QStringLiteral("form: ") + frame->error();
    }
    for (const FormField *entry : frame->findChildren<FormField *>()) {
        if (entry->hasError()) {
            shown << entry->objectName() + QStringLiteral(": ") + entry->error();
        }
    }
    // Told apart by text alone: a new notice with the same words as the earlier one would not be
    // listed.
    if (const QString now = notice(frame); !now.isEmpty() && now != noticeBefore) {
        shown << QStringLiteral("notice: ") + now;
    }
    return shown;
}

} // namespace

class AccountFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emailRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("signIn"); // hasAtSign: sign-in, profile
        QTest::addColumn<bool>("registration"); // isWellFormedEmail

        QTest::newRow("plain") << "amina@example.org" << true << true;
        QTest::newRow("blanks around") << "  amina@example.org " << true << true;
        QTest::newRow("sub-domain") << "a@mail.example.org" << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("no @") << "amina.example.org" << false << false;
        // From here on the two rules part. These six texts all contain an @, which is enough for
        // sign-in and profile, but registration refuses their shape.
        QTest::newRow("blank inside") << "a b@example.org" << true << false;
        QTest::newRow("no dot after @") << "amina@example" << true << false;
        QTest::newRow("two @") << "a@b@example.org" << true << false;
        QTest::newRow("nothing before @") << "@example.org" << true << false;
        QTest::newRow("dot right after @") << "amina@.org" << true << false;
        QTest::newRow("nothing after the dot") << "amina@example." << true << false;
    }

    void emailRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, signIn);
        QFETCH(bool, registration);
        QCOMPARE(form_rules::hasAtSign(text), signIn);
        QCOMPARE(form_rules::isWellFormedEmail(text), registration);
    }

    // Within a row that has field errors, the general message and the field messages differ in
    // wording, so `shown` reveals which of them the form picked and not just that it showed
    // something.
    void refusalsShowWhereEachFormSaysSo_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("request"); // method and path
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");

        // The controller's error, in the box.
        QTest::newRow("sign-in") << "sign-in"
                                 << "POST /login" << 422
                                 << QByteArray(R"({"message":"These credentials do not match.",)"
                                               R"("errors":{"email":["Unknown address."]}})")
                                 << QStringList { "form: These credentials do not match." };
        QTest::newRow("registration")
            << "registration"
            << "POST /register" << 422
            << QByteArray(R"({"message":"The given data was invalid.",)"
                          R"("errors":{"email":["The email has already been taken."]}})")
            << QStringList { "form: The given data was invalid." };
        // The second of two requests: openFilledForm has already had POST /register accepted, and
        // the refusal is set for the verify path alone.
        QTest::newRow("registration code")
            << "registration code"
            << "POST /register/verify" << 422
            << QByteArray(R"({"message":"The code is not valid.",)"
                          R"("errors":{"code":["This code has expired."]}})")
            << QStringList { "form: The code is not valid." };
        // The message as a notice, nothing under the fields.
        QTest::newRow("edit profile")
            << "edit profile"
            << "PUT /profile" << 422
            << QByteArray(R"({"message":"The email has already been taken.",)"
                          R"("errors":{"email":["Taken by another account."]}})")
            << QStringList { "notice: The email has already been taken." };
        QTest::newRow("change password")
            << "change password"
            << "PUT /profile/password" << 422
            << QByteArray(R"({"message":"The password is incorrect.",)"
                          R"("errors":{"current_password":["Wrong password."]}})")
            << QStringList { "notice: The password is incorrect." };
        // Under the password: its own first message, else the message.
        QTest::newRow("delete account, password message")
            << "delete account"
            << "POST /account/deletion-request" << 422
            << QByteArray(R"({"message":"The given data was invalid.","errors":)"
                          R"({"reason":["Too long."],"password":["Incorrect.","Second."]}})")
            << QStringList { "password: Incorrect." };
        // There is no `password` key among the errors here, so the general message is used, yet it
        // still lands under the password field.
        QTest::newRow("delete account, no password message")
            << "delete account"
            << "POST /account/deletion-request" << 422
            << QByteArray(R"({"message":"The reason is too long.",)"
                          R"("errors":{"reason":["Too long."]}})")
            << QStringList { "password: The reason is too long." };
        // In red under the form: the first message of the first field in reply order, else
        // the message.
        QTest::newRow("contact, field messages")
            << "contact"
            << "POST /contact" << 422
            << QByteArray(R"({"message":"The message field is required and 2 more.",)"
                          R"("errors":{"message":["The message field is required."],)"
                          R"("email":["The email must be valid.","Required."]}})")
            << QStringList { "form: The message field is required." };
        // A reply without any `errors` object, and with a status other than 422, must still yield
        // its message.
        QTest::newRow("contact, no field messages")
            << "contact"
            << "POST /contact" << 429 << QByteArray(R"({"message":"Too many messages."})")
            << QStringList { "form: Too many messages." };
    }

    void refusalsShowWhereEachFormSaysSo()
    {
        QFETCH(QString, form);
        QFETCH(QString, request);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);

        // Locals are destroyed in reverse order, so the window goes before the application it was
        // built on. Being local, both also start afresh for each row.
        TestApp app;
        Host host;
        QVERIFY(host.ok);
        FormFrame *frame = openFilledForm(form, app, host);
        QVERIFY(frame);
        // "POST /login" splits into "POST" and "/login"; the second call has no end index and so
        // takes everything after the first space.
        const QString method = request.section(u' ', 0, 0);
        const QString path = request.section(u' ', 1);
        app.server.on(method, path, FakeReply::raw(reply, "application/json", status));

        // Taken before the click, so that a notice already on the window is not counted as this
        // refusal's.
        const QString noticeBefore = notice(frame);
        QTest::mouseClick(frame->submitButton(), Qt::LeftButton);
        // This form asks first and sends its request only once the dialog is accepted.
        if (form == u"delete account") {
            QVERIFY(answer(frame->window(), "confirmDeletion", true));
        }
        // Both halves are needed: the form is also idle before anything is sent, and the server
        // can have the request while the form still waits for the reply.
        QTRY_VERIFY(app.server.requests(method, path).size() == 1 && !frame->isBusy());
        QCOMPARE(shownMessages(frame, noticeBefore), shown);
    }
};

ZELQA_TEST(AccountFormsTest);
#include "account_forms_test.moc"
