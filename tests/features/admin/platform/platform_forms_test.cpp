/*
 * Checks three admin forms, for alerts, mail settings and the finance PIN, against a fake server:
 * what they show after loading, what they send, and what becomes of typed secrets. A test
 * registers replies, opens the screen, waits until `isWaiting()` is false, types, submits, and
 * then reads the recorded request and the notice. `Opened` bundles app, navigator and screen for
 * tests about one screen type, while tests that run over several forms build the same pieces by
 * hand. Stored secrets are not put back into their fields; a help line says that one is kept. The
 * last test makes saves fail and searches the log for the typed secret.
 */
#include "features/admin/admin_form_fields.h"
#include "features/admin/platform/admin_alerts_screen.h"
#include "features/admin/platform/admin_finance_pin_screen.h"
#include "features/admin/platform/admin_mail_settings_screen.h"
#include "support/log_capture.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <chrono>

namespace platform_forms_test {

using namespace std::chrono_literals;

const QString kAlerts = QStringLiteral("/admin/alerts");
const QString kMail = QStringLiteral("/admin/settings/mail");
const QString kPin = QStringLiteral("/admin/settings/finance-pin");
// The help line expected under a blank secret field once the server holds a value for it.
const QString kKeep = QStringLiteral("Saved. Leave blank to keep it.");

/// The navigator with a screen of type S opened on it over a server that answers its load.
template <typename S> struct Opened
{
    // An empty path registers no load, which is how the PIN screen is opened. The constructor does
    // not wait for the reply, so a test of a form that loads must wait on `isWaiting()` before
    // touching the fields.
    explicit Opened(const QString &path, const Json &load)
    {
        if (!path.isEmpty()) {
            app.server.on(QStringLiteral("GET"), path, FakeReply::json(load));
        }
        screen = new S;
        shown.navigator.open(screen);
    }

    [[nodiscard]] QList<RecordedRequest> sent(const QString &method, const QString &path) const
    {
        return app.server.requests(method, path);
    }

    // Destroyed in reverse order, so the navigator with its screen goes before the app and its
    // server.
    TestApp app;
    ShownNavigator shown;
    // Turns null when the navigator destroys a closed screen; the PIN test uses this to see the
    // form go away.
    QPointer<S> screen;
};

using Alerts = Opened<AdminAlertsScreen>;
using Mail = Opened<AdminMailSettingsScreen>;

// Sends real key presses, so limits of the input, such as the six characters of a PIN, apply as
// they would for a user. An empty text just clears the field.
void type(FormField *field, const QString &text)
{
    field->input()->clear();
    QTest::keyClicks(field->input(), text);
}

// A missing label and a hidden one both count as no help, so text left in a hidden label does not
// mislead a test.
QString helpOf(FormField *field)
{
    return field->helpLabel() && !field->helpLabel()->isHidden() ? field->helpLabel()->text()
                                                                 : QString();
}

class PlatformFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows of stored flags with the badge and help line they lead to. An empty object stands for a
    // server that has nothing set up.
    void alertsShowWhatIsStored_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("secretLine");

        QTest::newRow("nothing stored") << Json::object() << "SMS not set up"
                                        << "";
        QTest::newRow("a stored secret")
            << Json { { "has_beem_secret", true }, { "sms_configured", true } }
            << "SMS ready (Beem)" << kKeep;
        // The flags must be JSON `true`; the number 1 reads as not set.
        QTest::newRow("1 is not true")
            << Json { { "has_beem_secret", 1 }, { "sms_configured", 1 } } << "SMS not set up"
            << "";
    }

    void alertsShowWhatIsStored()
    {
        QFETCH(Json, data);
        QFETCH(QString, badge);
        QFETCH(QString, secretLine);

        Alerts alerts(kAlerts, { { "data", data } });
        QTRY_VERIFY(!alerts.screen->isWaiting());
        QCOMPARE(alerts.screen->badge()->text(), badge);
        // The expected colour is derived from the row's text: a badge starting with "SMS ready" is
        // a success, anything else a warning.
        QCOMPARE(alerts.screen->badge()->appearance(),
            badge.startsWith(QLatin1String("SMS ready")) ? QuibAppearance::success
                                                         : QuibAppearance::warning);
        FormField *secret = alerts.screen->field(QStringLiteral("beem_secret_key"));
        QCOMPARE(helpOf(secret), secretLine);
        // Empty even when a secret is stored: the help line is the one sign of it.
        QCOMPARE(secret->text(), QString());
        QCOMPARE(secret->input()->echoMode(), QLineEdit::Password);
        QCOMPARE(alerts.screen->field(QStringLiteral("beem_api_key"))->input()->echoMode(),
            QLineEdit::Password);
        // No row sends this threshold, so a missing number opens as 0.
        QCOMPARE(
            alerts.screen->field(QStringLiteral("alert_storage_mb"))->text(), QStringLiteral("0"));
    }

    // Combines the form, whether a secret was stored before, and the reply to the save. The field
    // is cleared exactly in the rows with status 200.
    void aSavedSecretLeavesItsField_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("stored"); // the server held one at opening
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cleared");

        QTest::newRow("alerts, saved") << false << true << 200 << true;
        QTest::newRow("alerts, refused") << false << true << 422 << false;
        QTest::newRow("mail, saved") << true << true << 200 << true;
        QTest::newRow("mail, refused") << true << true << 422 << false;
        // A blank field after the first save says the secret was kept.
        QTest::newRow("alerts, the first secret saved") << false << false << 200 << true;
        QTest::newRow("mail, the first password saved") << true << false << 200 << true;
        QTest::newRow("mail, the first password refused") << true << false << 422 << false;
    }

    // After a save the typed secret must leave the screen, while after a refusal it must stay so
    // the user can try again. The help line has to follow the new state without the form being
    // opened again.
    void aSavedSecretLeavesItsField()
    {
        QFETCH(bool, mail);
        QFETCH(bool, stored);
        QFETCH(int, status);
        QFETCH(bool, cleared);

        const QString path = mail ? kMail : kAlerts;
        const char *key = mail ? "mail_password" : "beem_secret_key";
        // Carries the flag of both forms, so one body serves either: `has_beem_secret` belongs to
        // alerts and `has_password` to mail.
        const Json load
            = { { "data", { { "has_beem_secret", stored }, { "has_password", stored } } } };
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), path, FakeReply::json(load));
        app.server.on(
            QStringLiteral("PUT"), path, FakeReply::json({ { "message", "Refused." } }, status));
        FormFrame *form = nullptr;
        FormField *secret = nullptr;
        // The branches differ in the type of the screen alone; what follows works on the form and
        // the secret field they leave behind.
        if (mail) {
            auto *screen = new AdminMailSettingsScreen;
            shown.navigator.open(screen);
            QTRY_VERIFY(!screen->isWaiting());
            form = &screen->form();
            secret = screen->field(QLatin1String(key));
        } else {
            auto *screen = new AdminAlertsScreen;
            shown.navigator.open(screen);
            QTRY_VERIFY(!screen->isWaiting());
            form = &screen->form();
            secret = screen->field(QLatin1String(key));
        }
        type(secret, QStringLiteral("n3w-secret"));
        form->submit();
        QTRY_COMPARE(app.server.requests(QStringLiteral("PUT"), path).size(), 1);
        QCOMPARE(app.server.lastRequest().json()[key], Json("n3w-secret"));
        // The field and its help line are settled once the form is idle, so they are read after
        // this wait.
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(secret->text(), cleared ? QString() : QStringLiteral("n3w-secret"));
        // The line is due when a secret was there before or has just been saved. A first password
        // that is refused has neither, so `stored || cleared` is false and no help is expected.
        QCOMPARE(helpOf(secret), stored || cleared ? kKeep : QString());
    }

    // Order of preference for the notice: after a success the server's message if it is text,
    // otherwise "Saved."; after a refusal the first field error, otherwise the message.
    void theOutcomeIsANotice_data()
    {
        QTest::addColumn<bool>("test");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");

        QTest::newRow("message") << false << 200 << Json { { "message", "Alerts saved." } }
                                 << "Alerts saved.";
        QTest::newRow("no message") << false << 200 << Json::object() << "Saved.";
        // A number in place of the message is treated like no message at all.
        QTest::newRow("a message that is no text")
            << false << 200 << Json { { "message", 5 } } << "Saved.";
        // `alert_emails` has an empty list and so nothing to show; the search goes on to "Bad
        // phone." and does not fall back to "Invalid."
        QTest::newRow("first field error") << false << 422
                                           << Json { { "message", "Invalid." },
                                                  { "errors",
                                                      { { "alert_emails", Json::array() },
                                                          { "alert_phones", { "Bad phone." } } } } }
                                           << "Bad phone.";
        QTest::newRow("refused without fields")
            << false << 403 << Json { { "message", "Not allowed." } } << "Not allowed.";
        QTest::newRow("test alert") << true << 200 << Json::object() << "Saved.";
        QTest::newRow("test alert refused")
            << true << 422 << Json { { "message", "Add one first." } } << "Add one first.";
    }

    // Covers both buttons of the alerts form, save by PUT and test by POST, as both report their
    // outcome in the same way.
    void theOutcomeIsANotice()
    {
        QFETCH(bool, test);
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, notice);

        Alerts alerts(kAlerts, { { "data", Json::object() } });
        alerts.app.server.on(test ? QStringLiteral("POST") : QStringLiteral("PUT"),
            test ? kAlerts + QStringLiteral("/test") : kAlerts, FakeReply::json(reply, status));
        QTRY_VERIFY(!alerts.screen->isWaiting());
        // Typed before either action so the end of the test can check that an ordinary field keeps
        // its text, whether the request succeeded or not.
        type(alerts.screen->field(QStringLiteral("alert_emails")), QStringLiteral("x@y.z"));
        if (test) {
            QTest::mouseClick(alerts.screen->testButton(), Qt::LeftButton);
        } else {
            alerts.screen->form().submit();
        }
        QTRY_VERIFY(alerts.shown.noticeShown(notice));
        QVERIFY(!alerts.screen->form().isBusy());
        QCOMPARE(
            alerts.screen->field(QStringLiteral("alert_emails"))->text(), QStringLiteral("x@y.z"));
    }

    void aLoadWithoutDataShowsItsErrorWithoutRetry_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::newRow("alerts") << false;
        QTest::newRow("mail") << true;
    }

    void aLoadWithoutDataShowsItsErrorWithoutRetry()
    {
        QFETCH(bool, mail);
        TestApp app;
        ShownNavigator shown;
        // The values lie at the top level and not under "data", so the reply arrives with status
        // 200 yet has nothing the form can read.
        app.server.on(QStringLiteral("GET"), mail ? kMail : kAlerts,
            FakeReply::json({ { "alert_emails", "a@b.c" } }));
        // The two screens are different types, so one operand is cast to `QWidget *` to give the
        // conditional a common type.
        QWidget *screen
            = mail ? static_cast<QWidget *>(new AdminMailSettingsScreen) : new AdminAlertsScreen;
        shown.navigator.open(screen);
        AsyncValueViewBase *view = screen->findChild<AsyncValueViewBase *>();
        QTRY_COMPARE(view->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!view->hasRefresh());
        // A Retry button may exist as long as it is hidden, so the loop accepts either case.
        for (QuibButton *button : screen->findChildren<QuibButton *>()) {
            QVERIFY(button->text() != QStringLiteral("Retry") || button->isHidden());
        }
    }

    // A blank number is allowed and a mistyped one is not: "ten", "1.5" and "5x7" must stop the
    // save before any request.
    void aNumberTypoStopsTheSave_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");

        QTest::newRow("threshold word") << false << "alert_errors_min"
                                        << "ten" << false;
        QTest::newRow("threshold fraction") << false << "alert_storage_mb"
                                            << "1.5" << false;
        QTest::newRow("blank threshold") << false << "alert_storage_mb"
                                         << "" << true;
        QTest::newRow("port typo") << true << "mail_port"
                                   << "5x7" << false;
        QTest::newRow("blank port") << true << "mail_port"
                                    << "" << true;
    }

    void aNumberTypoStopsTheSave()
    {
        QFETCH(bool, mail);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(bool, sent);

        const QString path = mail ? kMail : kAlerts;
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), path, FakeReply::json({ { "data", Json::object() } }));
        app.server.on(QStringLiteral("PUT"), path, FakeReply::json(Json::object()));
        QWidget *screen
            = mail ? static_cast<QWidget *>(new AdminMailSettingsScreen) : new AdminAlertsScreen;
        shown.navigator.open(screen);
        // `AdminFormScaffold` is the base both screens share, so the wait needs no branch on the
        // type.
        QTRY_VERIFY(!qobject_cast<AdminFormScaffold *>(screen)->isWaiting());
        auto *form = screen->findChild<FormFrame *>();
        type(form->field(key), typed);
        form->submit();
        // The error is set within `submit()` and can be read at once. The single turn of the event
        // loop then gives a wrongly sent request time to be recorded.
        if (!sent) {
            QCOMPARE(form->field(key)->error(), QStringLiteral("Enter a whole number."));
            QTest::qWait(0);
            QCOMPARE(app.server.requests(QStringLiteral("PUT"), path).size(), 0);
            return;
        }
        QTRY_COMPARE(app.server.requests(QStringLiteral("PUT"), path).size(), 1);
        // Blank means something different in each form: the mail port is sent as null, an alert
        // threshold as 0.
        QCOMPARE(
            app.server.lastRequest().json()[key.toStdString()], mail ? Json(nullptr) : Json(0));
    }

    // While a save runs, the test button is disabled but shows no spinner of its own; the spinner
    // belongs to the submit button alone. Afterwards the test button works again.
    void oneActionAtATimeAndOnlySaveSpins()
    {
        Alerts alerts(kAlerts, { { "data", Json::object() } });
        // Long enough for the checks below to run while the save is still under way.
        alerts.app.server.on(QStringLiteral("PUT"), kAlerts, FakeReply::json({}).after(400ms));
        QTRY_VERIFY(!alerts.screen->isWaiting());
        FormFrame *form = &alerts.screen->form();
        form->submit();
        QTRY_VERIFY(form->isBusy());
        QVERIFY(form->submitButton()->isBusy());
        QVERIFY(!alerts.screen->testButton()->isBusy());
        QVERIFY(!alerts.screen->testButton()->isEnabled());
        QTest::mouseClick(alerts.screen->testButton(), Qt::LeftButton);
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(alerts.screen->testButton()->isEnabled());
        // Asked after the save has ended, so a click that had merely been queued would show up
        // here as a POST.
        QVERIFY(alerts.sent(QStringLiteral("POST"), kAlerts + QStringLiteral("/test")).isEmpty());
    }

    // The dropdowns know some values by name. One they do not know is shown with a capital first
    // letter and must be sent back unchanged: "starttls" appears as "Starttls" and goes out as
    // "starttls". Otherwise saving an unrelated field would alter the setting.
    void mailChoicesKeepWhatTheyCannotName_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("mailerShown");
        QTest::addColumn<QString>("encryptionShown");
        QTest::addColumn<QString>("mailerSent");
        QTest::addColumn<QString>("encryptionSent");

        // With nothing stored the form starts at SMTP without encryption, and "None" is sent as an
        // empty string, not as the word.
        QTest::newRow("defaults") << Json::object() << "SMTP (real emails)"
                                  << "None"
                                  << "smtp"
                                  << "";
        QTest::newRow("log and ssl")
            << Json { { "mail_mailer", "log" }, { "mail_encryption", "ssl" } }
            << "Log only (no emails sent)"
            << "SSL"
            << "log"
            << "ssl";
        QTest::newRow("words of another server")
            << Json { { "mail_mailer", "sendmail" }, { "mail_encryption", "starttls" } }
            << "Sendmail"
            << "Starttls"
            << "sendmail"
            << "starttls";
    }

    void mailChoicesKeepWhatTheyCannotName()
    {
        QFETCH(Json, data);
        QFETCH(QString, mailerShown);
        QFETCH(QString, encryptionShown);
        QFETCH(QString, mailerSent);
        QFETCH(QString, encryptionSent);

        Mail mail(kMail, { { "data", data } });
        mail.app.server.on(QStringLiteral("PUT"), kMail, FakeReply::json({}));
        QTRY_VERIFY(!mail.screen->isWaiting());
        QCOMPARE(mail.screen->mailerChoice()->currentText(), mailerShown);
        QCOMPARE(mail.screen->encryptionChoice()->currentText(), encryptionShown);
        mail.screen->form().submit();
        QTRY_COMPARE(mail.sent(QStringLiteral("PUT"), kMail).size(), 1);
        const Json body = mail.app.server.lastRequest().json();
        QCOMPARE(body["mail_mailer"], Json(mailerSent.toStdString()));
        QCOMPARE(body["mail_encryption"], Json(encryptionSent.toStdString()));
        // The password was left blank, so its key is missing from the body altogether; an empty
        // string could be taken for a new password.
        QVERIFY(!body.contains("mail_password"));
    }

    // Choosing to log mails must neither hide nor drop the SMTP values, so that switching back
    // later finds them still stored.
    void logOnlyKeepsTheSmtpFields()
    {
        Mail mail(
            kMail, { { "data", { { "mail_host", "smtp.example.org" }, { "mail_port", 465 } } } });
        mail.app.server.on(QStringLiteral("PUT"), kMail, FakeReply::json({}));
        QTRY_VERIFY(!mail.screen->isWaiting());
        QCOMPARE(mail.screen->field(QStringLiteral("mail_port"))->text(), QStringLiteral("465"));
        StatusDropdown *mailer = mail.screen->mailerChoice();
        mailer->setCurrentIndex(mailer->findData(QStringLiteral("log")));
        // `setCurrentIndex` does not emit `activated`, which Qt sends for choices made by the
        // user, so the test emits it to imitate one.
        Q_EMIT mailer->activated(mailer->currentIndex());
        QVERIFY(mail.screen->field(QStringLiteral("mail_host"))->isVisible());
        mail.screen->form().submit();
        QTRY_COMPARE(mail.sent(QStringLiteral("PUT"), kMail).size(), 1);
        const Json body = mail.app.server.lastRequest().json();
        QCOMPARE(body["mail_mailer"], Json("log"));
        QCOMPARE(body["mail_host"], Json("smtp.example.org"));
        // Sent as a number again, although the field holds it as text.
        QCOMPARE(body["mail_port"], Json(465));
    }

    // Seven digits are typed and the last one is dropped, so "1234567" leaves "123456". No counter
    // is shown beside the hidden characters.
    void aPinFieldTakesSixCharacters()
    {
        Opened<AdminFinancePinScreen> pin(QString(), {});
        for (FormField *field :
            { pin.screen->currentField(), pin.screen->pinField(), pin.screen->repeatField() }) {
            QTest::keyClicks(field->input(), QStringLiteral("1234567"));
            QCOMPARE(field->text(), QStringLiteral("123456"));
            QCOMPARE(field->input()->echoMode(), QLineEdit::Password);
            QVERIFY(!field->counterLabel());
        }
    }

    // A success shows the server's message, or "Saved." without one; the refusal shows the error
    // given for `pin`.
    void aPinSavedClosesAndARefusalKeepsTheFields_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("notice");

        QTest::newRow("set") << 200 << Json::object() << "Saved.";
        QTest::newRow("changed") << 200 << Json { { "message", "Finance PIN changed." } }
                                 << "Finance PIN changed.";
        QTest::newRow("refused")
            << 422
            << Json { { "message", "Invalid." },
                   { "errors", { { "pin", { "The PIN confirmation does not match." } } } } }
            << "The PIN confirmation does not match.";
    }

    // The two PINs differ on purpose and are sent all the same: comparing them is left to the
    // server, whose refusal the last row plays.
    void aPinSavedClosesAndARefusalKeepsTheFields()
    {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, notice);

        Opened<AdminFinancePinScreen> pin(QString(), {});
        pin.app.server.on(QStringLiteral("POST"), kPin, FakeReply::json(reply, status));
        // Blank and five digits make six characters, so the field takes them whole. The request
        // carries the trimmed "12345", while after a refusal the field still holds the blank.
        QTest::keyClicks(pin.screen->pinField()->input(), QStringLiteral(" 12345"));
        QTest::keyClicks(pin.screen->repeatField()->input(), QStringLiteral("654321"));
        pin.screen->form().submit();
        QTRY_VERIFY(pin.shown.noticeShown(notice));
        // The current PIN is not filled in and goes out as an empty string, with its key present.
        QCOMPARE(pin.sent(QStringLiteral("POST"), kPin).first().json(),
            (Json { { "current_pin", "" }, { "pin", "12345" }, { "pin_confirmation", "654321" } }));
        if (status == 200) {
            QTRY_VERIFY(!pin.screen);
            // Depth 1 is the navigator without the form; while the form is open the depth is 2, as
            // the refused row checks.
            QCOMPARE(pin.shown.navigator.depth(), 1);
            return;
        }
        QTRY_VERIFY(!pin.screen->form().isBusy());
        QCOMPARE(pin.shown.navigator.depth(), 2);
        QCOMPARE(pin.screen->pinField()->text(), QStringLiteral(" 12345"));
        QCOMPARE(pin.screen->repeatField()->text(), QStringLiteral("654321"));
    }

    void noLogLineCarriesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("alerts") << "alerts";
        QTest::newRow("mail") << "mail";
        QTest::newRow("pin") << "pin";
    }

    // Types one secret into each secret field the form has, lets the save fail, and searches all
    // captured lines for it.
    void noLogLineCarriesWhatWasTyped()
    {
        QFETCH(QString, which);
        // Six characters, so that a PIN field takes it whole; a shortened value in the log would
        // slip past the search.
        const QString secret = QStringLiteral("742913");
        TestApp app;
        ShownNavigator shown;
        app.server.on(
            QStringLiteral("GET"), kAlerts, FakeReply::json({ { "data", Json::object() } }));
        app.server.on(
            QStringLiteral("GET"), kMail, FakeReply::json({ { "data", Json::object() } }));
        // A failing save is where a careless client would log what it sent.
        app.server.onPrefix(
            QStringLiteral("*"), QStringLiteral("/admin/"), [](const RecordedRequest &request) {
                // Loads must still succeed, or the form would stay without its fields; requests by
                // other methods fail with 500.
                return request.method == QLatin1String("GET")
                    ? FakeReply::json({ { "data", Json::object() } })
                    : FakeReply::json({ { "message", "Boom" } }, 500);
            });
        // Started before the screen is created, so lines written while it opens and loads are
        // searched too.
        LogCapture log;
        QWidget *screen = nullptr;
        if (which == QLatin1String("alerts")) {
            screen = new AdminAlertsScreen;
        } else if (which == QLatin1String("mail")) {
            screen = new AdminMailSettingsScreen;
        } else {
            screen = new AdminFinancePinScreen;
        }
        shown.navigator.open(screen);
        QTRY_VERIFY(!qobject_cast<AdminFormScaffold *>(screen)->isWaiting());
        auto *form = screen->findChild<FormFrame *>();
        for (const char *key : { "beem_secret_key", "beem_api_key", "mail_password", "pin",
                 "current_pin", "pin_confirmation" }) {
            // The keys are those of all three forms together, and `field` returns null for the
            // ones this form does not have.
            if (FormField *field = form->field(QLatin1String(key))) {
                type(field, secret);
            }
        }
        form->submit();
        // Alerts and mail have already sent a GET for their load, so a count of 1 is not enough;
        // the latest request must be the save. The PIN form loads nothing, and the count keeps
        // `lastRequest()` from being asked too early.
        QTRY_VERIFY(app.server.requestCount() >= 1
            && app.server.lastRequest().method != QLatin1String("GET"));
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(!LogCapture::lines().isEmpty()); // the failure was logged
        for (const QString &line : std::as_const(LogCapture::lines())) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }
};

ZELQA_TEST(PlatformFormsTest);

} // namespace platform_forms_test
#include "platform_forms_test.moc"
