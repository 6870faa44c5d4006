/*
 * Drives the register screen through its two steps, first the member's details and then a 6-digit
 * code, against a test server whose replies each test scripts itself. A test builds a fresh
 * RegisterFixture, checks ok before touching the screen, registers replies with server.on, then
 * types and clicks as a user would. Results that depend on a reply are polled with the QTRY
 * macros, while busy states are read right after the click, before a delayed reply can land. What
 * fillStepOne types is what the tests later expect in the fields and in the request bodies.
 */
#include "account_fixture.h"
#include "features/auth/register_screen.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QLineEdit>
#include <QPushButton>

using namespace account_test;
using namespace std::chrono_literals;

namespace {

const Json kNewMember = { { "id", 9 }, { "name", "Baraka" }, { "email", "baraka@example.org" } };

// A signed-out app with the register screen open on a host. Members are built in declaration
// order, so app exists before host and outlives it.
struct RegisterFixture
{
    RegisterFixture()
    {
        // Kept in ok for the test function to QVERIFY: a QVERIFY placed here would only leave the
        // constructor and let the test run on.
        ok = host.ok && signedOut(app);
        screen = host.open(new RegisterScreen);
    }

    // Looks the field up by object name. A name that matches nothing gives null, which the callers
    // dereference unchecked.
    FormField *field(const char *name) const { return screen->findChild<FormField *>(name); }
    void type(const char *name, const QString &text) const
    {
        // Clearing first makes a second call replace the entry instead of adding to it, as the
        // loop over wrong codes needs.
        field(name)->input()->clear();
        QTest::keyClicks(field(name)->input(), text);
    }
    FormFrame *form() const { return screen->findChild<FormFrame *>(); }
    QuibButton *submit() const { return form()->submitButton(); }
    QPushButton *changeEmail() const
    {
        return screen->findChild<QPushButton *>(QStringLiteral("changeEmail"));
    }
    QString subtitle() const
    {
        return screen->findChild<QLabel *>(QStringLiteral("subtitle"))->text();
    }
    // The blanks matter: the fields are expected to keep them, while the request carries name and
    // email trimmed but the password with its leading blank intact.
    void fillStepOne() const
    {
        type("name", QStringLiteral("  Baraka "));
        type("email", QStringLiteral(" baraka@example.org "));
        type("password", QStringLiteral(" secret 1"));
        type("confirmation", QStringLiteral(" secret 1"));
    }
    int count(const char *path) const
    {
        return int(app.server.requests(QStringLiteral("POST"), QLatin1String(path)).size());
    }

    TestApp app;
    Host host;
    // Not reset when the screen is destroyed, so a test that signs in has to watch it through a
    // QPointer of its own.
    RegisterScreen *screen = nullptr;
    bool ok = false;
};

} // namespace

class RegisterScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds the four entries and the error expected at each field, in the same order; an
    // empty string means no error there.
    void stepOneRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors"); // name, email, password, confirmation

        // A name of blanks counts as missing, and both passwords have 7 characters, one too few,
        // and differ in the last. All four errors are expected at once, so checking must not stop
        // at the first.
        QTest::newRow("all wrong") << "   "
                                   << "a b@example.org"
                                   << "7chars!"
                                   << "7chars?"
                                   << QStringList { "Enter a name", "Enter a valid email",
                                          "At least 8 characters", "Passwords do not match" };
        // Eight characters is the shortest password accepted, so only the email is at fault here.
        QTest::newRow("no dot after @")
            << "Ann"
            << "ann@example"
            << "12345678"
            << "12345678" << QStringList { "", "Enter a valid email", "", "" };
        QTest::newRow("two @") << "Ann"
                               << "a@b@c.org"
                               << "12345678"
                               << "12345678" << QStringList { "", "Enter a valid email", "", "" };
        // Passwords are compared untrimmed: 8 characters against 9.
        QTest::newRow("confirmation differs by a blank")
            << "Ann"
            << "ann@example.org"
            << "12345678"
            << "12345678 " << QStringList { "", "", "", "Passwords do not match" };
    }

    void stepOneRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);

        RegisterFixture f;
        QVERIFY(f.ok);
        f.type("name", name);
        f.type("email", email);
        f.type("password", password);
        f.type("confirmation", confirmation);
        QTest::mouseClick(f.submit(), Qt::LeftButton);

        const char *fields[] = { "name", "email", "password", "confirmation" };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.field(fields[i])->error(), errors.at(i));
        }
        // Sending is asynchronous, so a request made by mistake gets 50 ms to reach the server
        // before the count is read.
        QTest::qWait(50);
        QCOMPARE(f.app.server.requestCount(), 0);
    }

    void refusalThenCodeStep()
    {
        RegisterFixture f;
        QVERIFY(f.ok);
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/register"),
            invalid(QStringLiteral("The email has already been taken."),
                { { "email", "The email has already been taken." } }));
        f.fillStepOne();
        // Return in the last field has to submit just as the button does.
        QTest::keyClick(f.field("confirmation")->input(), Qt::Key_Return);

        // Refused: the controller's words in the box, every entry kept, still step one.
        QTRY_COMPARE(f.form()->error(), QStringLiteral("The email has already been taken."));
        QCOMPARE(f.field("email")->text(), QStringLiteral(" baraka@example.org "));
        QCOMPARE(f.field("password")->text(), QStringLiteral(" secret 1"));
        QVERIFY(!f.screen->pendingEmail());

        // Registering the same method and path again replaces the refusal. The 300 ms delay leaves
        // time to see the button busy before the reply arrives.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/register"),
            FakeReply::json({ { "message", "Code sent." } }).after(300ms));
        QTest::mouseClick(f.submit(), Qt::LeftButton);
        QVERIFY(f.submit()->isBusy());
        QTRY_COMPARE(
            f.screen->pendingEmail().value_or(QString()), QStringLiteral("baraka@example.org"));
        QCOMPARE(
            f.subtitle(), QStringLiteral("Enter the 6-digit code sent to baraka@example.org."));
        QCOMPARE(notice(f.screen), QStringLiteral("Verification code sent to baraka@example.org."));
        QVERIFY(f.form()->error().isEmpty());
        const Json sent = f.app.server.lastRequest().json();
        // Comparing the dumped text also catches an extra key or a changed order. Name and email
        // arrive trimmed, the passwords as typed.
        QCOMPARE(QString::fromStdString(sent.dump()),
            QStringLiteral(R"({"name":"Baraka","email":"baraka@example.org",)"
                           R"("password":" secret 1","password_confirmation":" secret 1",)"
                           R"("device_name":"zelqa-app"})"));

        // The code rule: six digits, nothing sent otherwise.
        for (const QString &code : { QStringLiteral("12345"), QStringLiteral("12a456") }) {
            // The first code is one digit short; the second has six characters, but one is a
            // letter.
            f.type("code", code);
            QTest::mouseClick(f.submit(), Qt::LeftButton);
            QCOMPARE(f.field("code")->error(), QStringLiteral("Enter the 6-digit code"));
        }
        QCOMPARE(f.count("/register/verify"), 0);

        // Back to step one with everything but the code kept; a second request gets a new code.
        QTest::mouseClick(f.changeEmail(), Qt::LeftButton);
        QVERIFY(!f.screen->pendingEmail());
        QCOMPARE(f.field("name")->text(), QStringLiteral("  Baraka "));
        QCOMPARE(f.field("confirmation")->text(), QStringLiteral(" secret 1"));
        QVERIFY(f.field("code")->text().isEmpty());
        // Nothing is typed again: the entries kept from step one must pass the rules as they
        // stand.
        QTest::mouseClick(f.submit(), Qt::LeftButton);
        QTRY_VERIFY(f.screen->pendingEmail());
        // One refused, one accepted and one after going back make three.
        QCOMPARE(f.count("/register"), 3);
    }

    void wrongCodeThenSignedIn()
    {
        RegisterFixture f;
        QVERIFY(f.ok);
        // An empty object is enough to reach step two, so the screen must not depend on a message
        // in the reply.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/register"), FakeReply::json({}));
        f.fillStepOne();
        QTest::mouseClick(f.submit(), Qt::LeftButton);
        QTRY_VERIFY(f.screen->pendingEmail());

        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/register/verify"),
            invalid(
                QStringLiteral("The code is not valid."), { { "code", "This code has expired." } })
                .after(300ms));
        f.type("code", QStringLiteral("123456"));
        QTest::keyClick(f.field("code")->input(), Qt::Key_Return);
        // No way back to step one while the code is being checked.
        QVERIFY(f.submit()->isBusy());
        QVERIFY(!f.changeEmail()->isEnabled());
        // Qt ignores a click on a disabled button, so the pending email must still be set
        // afterwards.
        QTest::mouseClick(f.changeEmail(), Qt::LeftButton);
        QVERIFY(f.screen->pendingEmail());
        QTRY_COMPARE(f.form()->error(), QStringLiteral("The code is not valid."));
        QCOMPARE(f.field("code")->text(), QStringLiteral("123456"));
        QCOMPARE(auth(f.app).state().status, AuthStatus::unauthenticated);

        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/register/verify"),
            FakeReply::json({ { "token", "n3w" }, { "user", kNewMember } }));
        // Becomes null once the screen is deleted. Taken before the click, because f.screen would
        // dangle after a successful sign-in.
        QPointer<RegisterScreen> screen = f.screen;
        QTest::mouseClick(f.submit(), Qt::LeftButton);
        QTRY_COMPARE(auth(f.app).state().status, AuthStatus::authenticated);
        QTRY_VERIFY(!screen);
        QCOMPARE(f.host.navigator.depth(), 1);
        QCOMPARE(f.app.savedToken(), QStringLiteral("n3w"));
        // Two verify requests are recorded by now, the refused and the accepted one; the last is
        // the accepted one. It must repeat the trimmed email from step one next to the code.
        const Json sent
            = f.app.server.requests(QStringLiteral("POST"), QStringLiteral("/register/verify"))
                  .constLast()
                  .json();
        QCOMPARE(text(sent, "email"), QStringLiteral("baraka@example.org"));
        QCOMPARE(text(sent, "code"), QStringLiteral("123456"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below it
// for the class to link.
ZELQA_TEST(RegisterScreenTest);
#include "register_screen_test.moc"
