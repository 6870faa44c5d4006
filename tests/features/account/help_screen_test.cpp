/*
 * Tests the help screen's links and contact form and the dialog that requests a password reset,
 * with a fake server in place of the real one. Links are caught by UrlCatcher before they reach a
 * browser, and contactSent reads back the last body the contact form posted. The contact test is
 * one continuous story on a single screen, so each stage relies on the entries left by the stage
 * before it, and each new reply must be set before the click that is to receive it.
 */
#include "account_fixture.h"
#include "core/config.h"
#include "features/auth/account_routes.h"
#include "features/profile/account_dialog.h"
#include "features/support/help_screen.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace account_test;
using namespace std::chrono_literals;

namespace {

/// Takes the addresses handed to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by the slot name given here, so `open` must remain a slot of that name.
    // Both schemes are taken because the links are built on the configured API base, which may use
    // either.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // URL handlers are registered for the whole application, so they are withdrawn with this
    // object and later tests get the default handling back.
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // In the order of opening; the test compares the entire list, so an extra or repeated opening
    // fails too.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// The body of the latest contact request. At least one must have been sent, since constLast needs
// a non-empty list. Keys keep the order in which they were sent, which lets callers compare the
// dumped text.
Json contactSent(TestApp &app)
{
    return app.server.requests(QStringLiteral("POST"), QStringLiteral("/contact"))
        .constLast()
        .json();
}

} // namespace

class HelpScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both origins must lead to the same addresses: with the trailing slash, joining "/faq" may
    // not produce "//faq".
    void linkAddresses_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::newRow("plain") << "https://orlavane.example";
        QTest::newRow("trailing slash") << "https://orlavane.example/";
    }

    void linkAddresses()
    {
        QFETCH(QString, origin);
        QStringList urls;
        for (const auto &link : HelpScreen::links()) {
            urls << HelpScreen::linkUrl(origin, link.path).toString();
        }
        // Comparing the full list also pins the number and order of the links.
        QCOMPARE(urls,
            QStringList({ "https://orlavane.example/faq", "https://orlavane.example/about",
                "https://orlavane.example/terms", "https://orlavane.example/privacy" }));
    }

    void linksOpenInTheBrowser()
    {
        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        auto *screen = host.open(new HelpScreen);
        // Has to exist before the first click, or the system's browser would be started.
        UrlCatcher browser;
        for (const char *path : { "/faq", "/privacy" }) {
            QTest::mouseClick(screen->findChild<QAbstractButton *>(
                                  QStringLiteral("helpLink:") + QLatin1String(path)),
                Qt::LeftButton);
        }
        QCOMPARE(browser.opened,
            QList<QUrl>({ QUrl(AppConfig::apiBase() + QStringLiteral("/faq")),
                QUrl(AppConfig::apiBase() + QStringLiteral("/privacy")) }));
    }

    void contactForm()
    {
        TestApp app;
        QVERIFY(signIn(app));
        Host host;
        QVERIFY(host.ok);
        auto *screen = host.open(new HelpScreen);
        FormField *message = field(screen, "message");
        FormFrame *form = screen->findChild<FormFrame *>();
        QuibButton *send = form->submitButton();
        // The fields start out with the signed-in member's name and email.
        QCOMPARE(field(screen, "name")->text(), QStringLiteral("Amina Okafor"));
        QCOMPARE(field(screen, "email")->text(), QStringLiteral("amina@example.org"));

        // Nothing is checked here: the server's first field message shows in red under the
        // form, none under the fields.
        field(screen, "name")->input()->clear();
        app.server.on(QStringLiteral("POST"), QStringLiteral("/contact"),
            invalid(QStringLiteral("The name field is required. (and 1 more error)"),
                { { "name", "The name field is required." },
                    { "message", "The message field is required." } }));
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(form->error(), QStringLiteral("The name field is required."));
        QVERIFY(!message->hasError());
        QVERIFY(!field(screen, "name")->hasError());
        // The empty name reached the server as it was, which shows that no local rule held the
        // form back. Untouched fields are sent as empty strings, not left out.
        QCOMPARE(QString::fromStdString(contactSent(app).dump()),
            QStringLiteral(R"({"name":"","email":"amina@example.org","subject":"",)"
                           R"("message":""})"));

        // Anything else shows in red under the form; the next send clears it first.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/contact"),
            FakeReply::json({ { "message", "Too many messages." } }, 429).after(200ms));
        // Typing adds to what a field holds; the name was cleared above, so it becomes just
        // "Amina".
        QTest::keyClicks(field(screen, "name")->input(), QStringLiteral("Amina"));
        QTest::keyClicks(field(screen, "subject")->input(), QStringLiteral(" Invoice "));
        QTest::keyClicks(message->textArea(), QStringLiteral("Line one"));
        QTest::keyClick(message->textArea(), Qt::Key_Return);
        QTest::keyClicks(message->textArea(), QStringLiteral("line two "));
        QTest::mouseClick(send, Qt::LeftButton);
        // The reply is held back for 200 ms, which leaves time to see the busy button and the
        // cleared error. Neither check waits, so both must take effect during the click itself.
        QVERIFY(send->isBusy());
        QVERIFY(form->error().isEmpty());
        QTRY_COMPARE(form->error(), QStringLiteral("Too many messages."));
        // A refusal leaves the entry exactly as typed, trailing blank included.
        QCOMPARE(message->text(), QStringLiteral("Line one\nline two "));

        app.server.on(QStringLiteral("POST"), QStringLiteral("/contact"), FakeReply::json({}));
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(notice(screen), QStringLiteral("Message sent."));
        QVERIFY(form->error().isEmpty());
        // Success empties what belongs to the one message and keeps the sender's name for another.
        QVERIFY(message->text().isEmpty());
        QVERIFY(field(screen, "subject")->text().isEmpty());
        QCOMPARE(field(screen, "name")->text(), QStringLiteral("Amina"));
        // Outer blanks are trimmed on sending, " Invoice " to "Invoice" and "line two " to "line
        // two", while the inner line break stays. The raw literal's \n is two characters, just as
        // the dump escapes it.
        QCOMPARE(QString::fromStdString(contactSent(app).dump()),
            QStringLiteral(R"({"name":"Amina","email":"amina@example.org",)"
                           R"("subject":"Invoice","message":"Line one\nline two"})"));
    }

    void resetDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // empty: nothing sent, nothing shown

        QTest::newRow("server's message")
            << "amina@example.org" << true << QByteArray(R"({"message":"Link sent."})") << 200
            << "Link sent.";
        // Without a `message` in the reply the dialog falls back to its own text.
        QTest::newRow("no message") << "amina@example.org" << true << QByteArray("{}") << 200
                                    << "Check your email for the reset link.";
        QTest::newRow("refused") << "amina@example.org" << true
                                 << QByteArray(R"({"message":"No account uses that address."})")
                                 << 422 << "No account uses that address.";
        // Accepting three blanks closes the dialog without a request; the reply in this row and
        // the next is there only to fill the columns.
        QTest::newRow("blank") << "   " << true << QByteArray("{}") << 200 << "";
        QTest::newRow("cancelled") << "amina@example.org" << false << QByteArray("{}") << 200 << "";
    }

    void resetDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, shown);

        TestApp app;
        QVERIFY(signedOut(app));
        QWidget screen;
        screen.resize(600, 500);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/forgot-password"),
            FakeReply::raw(reply, "application/json", status));

        showForgotPasswordDialog(&screen, QStringLiteral("first@example.org"));
        AccountDialog *dialog = nullptr;
        // The assignment inside the condition keeps the pointer from the successful try for use
        // below.
        QTRY_VERIFY((dialog = screen.findChild<AccountDialog *>()) && dialog->isVisible());
        FormField *email = dialog->findChild<FormField *>(QStringLiteral("email"));
        QCOMPARE(email->text(), QStringLiteral("first@example.org"));
        // The address passed in is prefilled, so it has to go before the row's text is typed.
        email->input()->clear();
        QTest::keyClicks(email->input(), typed);
        if (accept) {
            QTest::keyClick(email->input(), Qt::Key_Return);
        } else {
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("dialogCancel")),
                Qt::LeftButton);
        }

        if (shown.isEmpty()) {
            QTRY_VERIFY(!screen.findChild<AccountDialog *>());
            // A request sent by mistake could arrive after the dialog has gone; the pause gives it
            // time to be counted. The total may be compared with 0 because starting signed out
            // sends nothing either.
            QTest::qWait(100);
            QCOMPARE(app.server.requestCount(), 0);
            QVERIFY(notice(&screen).isEmpty());
        } else {
            // Waiting for the notice first guarantees that the request has been answered and
            // lastRequest has something to return.
            QTRY_COMPARE(notice(&screen), shown);
            QCOMPARE(text(app.server.lastRequest().json(), "email"), typed.trimmed());
        }
    }
};

ZELQA_TEST(HelpScreenTest);
#include "help_screen_test.moc"
