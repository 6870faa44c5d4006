/*
 * Types and clicks through the login screen as a user would, and checks the field errors, the
 * error box, the busy button and the requests that reach the fake server. Most tests use Fixture,
 * which waits for the signed-out state and shows a bare LoginScreen; the last one opens the whole
 * ZelqaApp window, because it follows the keyboard focus. A submission passes from the form to the
 * controller and on to the server, and the reply comes back as state that the screen displays.
 * Replies are therefore registered before submitting, and results are polled.
 */
#include "app/zelqa_app.h"
#include "features/auth/auth_controller.h"
#include "features/auth/login_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// A screen on a signed-out controller, as the gate shows it.
struct Fixture
{
    Fixture()
    {
        // The start-up restore must have settled first, or the screen would be tested on a
        // controller that is still changing.
        QTRY_VERIFY_WITH_TIMEOUT(auth().state().status == AuthStatus::unauthenticated, 5000);
        screen.resize(800, 700);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }

    AuthController &auth() { return app.container.read(authControllerProvider); }
    // Looks the field up by its Qt object name, so renaming the objects in the screen breaks these
    // tests. The result is null when nothing matches.
    FormField *field(const char *name) { return screen.findChild<FormField *>(name); }
    QLineEdit *input(const char *name) { return field(name)->input(); }
    FormFrame *form() { return screen.findChild<FormFrame *>(); }
    QuibButton *signIn() { return form()->submitButton(); }
    QString errorBoxText() { return form()->error(); }
    // Sends real key events, which add to the text a field already holds rather than replace it.
    void type(const QString &email, const QString &password)
    {
        QTest::keyClicks(input("email"), email);
        QTest::keyClicks(input("password"), password);
    }
    QList<RecordedRequest> logins() const
    {
        return app.server.requests(QStringLiteral("POST"), QStringLiteral("/login"));
    }

    // Members are built in this order and destroyed in reverse, so the screen is created after the
    // app and is gone before it. Keep app first.
    TestApp app;
    LoginScreen screen;
};

} // namespace

class LoginScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validatesOnlyAtSubmission_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");

        const QString badEmail = QStringLiteral("Enter a valid email");
        const QString noPassword = QStringLiteral("Enter your password");
        // An empty text in an error column means that no error is expected for that field.
        QTest::newRow("both wrong") << "amina"
                                    << "" << badEmail << noPassword;
        QTest::newRow("no password") << "amina@example.org"
                                     << ""
                                     << "" << noPassword;
        QTest::newRow("no @") << "amina.example.org"
                              << "pw" << badEmail << "";
        QTest::newRow("empty email") << ""
                                     << "pw" << badEmail << "";
    }

    void validatesOnlyAtSubmission()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);

        Fixture f;
        f.type(email, password);
        QVERIFY(!f.field("email")->hasError()); // nothing before a submission
        QTest::mouseClick(f.signIn(), Qt::LeftButton);

        QCOMPARE(f.field("email")->error(), emailError);
        // The flag is checked apart from the text, so a field can neither show an error without
        // words nor hold words without being marked.
        QCOMPARE(f.field("email")->hasError(), !emailError.isEmpty());
        QCOMPARE(f.field("password")->error(), passwordError);
        QCOMPARE(f.field("password")->hasError(), !passwordError.isEmpty());
        // A sign-in would have made the controller busy at once.
        QVERIFY(!f.auth().state().busy);
        QVERIFY(!f.signIn()->isBusy());
        // With no saved token the restore sends nothing either, so the total must be zero and not
        // just the number of logins.
        QCOMPARE(f.app.server.requestCount(), 0);

        // Typing does not revalidate; the next submission does.
        QTest::keyClicks(f.input("password"), QStringLiteral("x"));
        // In the "no password" row the field now holds x, which would pass, yet "Enter your
        // password" is still shown.
        QCOMPARE(f.field("password")->error(), passwordError);
    }

    void sendsTrimmedEmailAndPasswordAsTypedOnEnter()
    {
        Fixture f;
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "message", "These credentials do not match." } }, 422));
        // The spaces around both values are there to show the difference: they are cut from the
        // address but kept in the password.
        f.type(QStringLiteral("  amina@example.org "), QStringLiteral(" secret "));
        QTest::keyClick(f.input("password"), Qt::Key_Return);

        // The request leaves through the event loop, so it may not have been recorded yet when the
        // key press returns.
        QTRY_COMPARE(f.logins().size(), 1);
        const Json sent = f.logins().first().json();
        QCOMPARE(QString::fromStdString(sent.at("email").get<std::string>()),
            QStringLiteral("amina@example.org"));
        QCOMPARE(QString::fromStdString(sent.at("password").get<std::string>()),
            QStringLiteral(" secret "));

        // A refused sign-in: the server's words in the red box, the fields as typed.
        QTRY_COMPARE(f.errorBoxText(), QStringLiteral("These credentials do not match."));
        QCOMPARE(f.input("email")->text(), QStringLiteral("  amina@example.org "));
        QCOMPARE(f.input("password")->text(), QStringLiteral(" secret "));
        QVERIFY(!f.signIn()->isBusy());
    }

    void busyWhileTheSignInRuns()
    {
        Fixture f;
        // The delay keeps the sign-in running long enough for the busy checks and the second
        // attempts below.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "message", "Too many attempts." } }, 429).after(600ms));
        f.type(QStringLiteral("amina@example.org"), QStringLiteral("pw"));
        QTest::mouseClick(f.signIn(), Qt::LeftButton);
        // Checked without polling: the button has to be busy as soon as the click returns, leaving
        // no gap for a double click.
        QVERIFY(f.signIn()->isBusy());
        QVERIFY(!f.signIn()->isEnabled());

        // Neither the button nor Enter starts a second sign-in meanwhile.
        QTest::mouseClick(f.signIn(), Qt::LeftButton);
        f.input("password")->setFocus();
        QTest::keyClick(f.input("password"), Qt::Key_Return);

        QTRY_VERIFY(!f.signIn()->isBusy());
        // Counted once the button is free again, so a second request started in the meantime would
        // appear here.
        QCOMPARE(f.logins().size(), 1);
        QCOMPARE(f.errorBoxText(), QStringLiteral("Too many attempts."));
    }

    void nextAttemptClearsTheErrorBox()
    {
        Fixture f;
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "message", "Nope." } }, 422));
        f.type(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTest::mouseClick(f.signIn(), Qt::LeftButton);
        QTRY_COMPARE(f.errorBoxText(), QStringLiteral("Nope."));

        // The same message comes back, but 400 ms later. That leaves a stretch in which the box
        // must be empty.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "message", "Nope." } }, 422).after(400ms));
        QTest::mouseClick(f.signIn(), Qt::LeftButton);
        QTRY_VERIFY(f.signIn()->isBusy());
        // Without this check the last comparison could pass on the old message, since both
        // attempts end with the same words.
        QVERIFY(f.errorBoxText().isEmpty());
        QTRY_COMPARE(f.errorBoxText(), QStringLiteral("Nope."));
    }

    void eyeButtonShowsAndHidesThePassword()
    {
        Fixture f;
        QLineEdit *password = f.input("password");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The tests drive the action itself, so they do not depend on where the eye is drawn in
        // the field.
        auto *eye = f.field("password")->eyeAction();
        QVERIFY(eye);
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void keyboardAloneSignsInFromTheStart()
    {
        TestApp app;
        // The shell that follows the sign-in may load anything; empty lists satisfy it.
        app.server.onPrefix(QStringLiteral("*"), QStringLiteral("/"), [](const RecordedRequest &) {
            return FakeReply::json({ { "data", Json::array() } });
        });
        // This exact route must win over the catch-all above, whose reply has no token and would
        // not sign anyone in.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "t0k3n" },
                { "user",
                    { { "id", 3 }, { "name", "Amina" }, { "email", "amina@example.org" } } } }));
        ZelqaApp window;
        window.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The login screen appears only after the restore has found no token, hence the polling.
        QTRY_VERIFY(window.findChild<LoginScreen *>());
        const auto *screen = window.findChild<LoginScreen *>();
        QLineEdit *email = screen->findChild<FormField *>(QStringLiteral("email"))->input();
        QTRY_COMPARE(QApplication::focusWidget(), email);

        // A dialog over the screen gives the keyboard back to the address when it closes.
        QTest::mouseClick(
            screen->findChild<QPushButton *>(QStringLiteral("forgotPassword")), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The assignment inside the condition looks the dialog up again on each try. The && keeps
        // isVisible() from being called while the pointer is still null.
        QTRY_VERIFY((dialog = screen->findChild<QDialog *>()) && dialog->isVisible());
        dialog->reject();
        QTRY_COMPARE(QApplication::focusWidget(), email);

        // From here keys go to whichever widget has the focus, not to a named field. A wrong
        // initial focus or tab order would put the texts in the wrong place and show up in the
        // body below.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("amina@example.org"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(
            app.container.read(authControllerProvider).state().status, AuthStatus::authenticated);
        const Json sent
            = app.server.requests(QStringLiteral("POST"), QStringLiteral("/login")).first().json();
        // Two adjacent raw literals are joined into one text. The comparison also fixes the key
        // order, which ordered_json preserves.
        QCOMPARE(QString::fromStdString(sent.dump()),
            QStringLiteral(R"({"email":"amina@example.org","password":"secret",)"
                           R"("device_name":"zelqa-app"})"));
    }
};

ZELQA_TEST(LoginScreenTest);
#include "login_screen_test.moc"
