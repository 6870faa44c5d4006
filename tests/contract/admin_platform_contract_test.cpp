// The platform settings against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/admin/admin_platform_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_platform_contract {

/// The platform with an admin signed in.
struct PlatformSession
{
    // Declared before the repository reference, which is initialised from this platform's
    // container.
    DemoPlatform platform;
    AdminPlatformRepository &api = platform.container.read(adminPlatformApiProvider);

    /// The first recommendation of the latest scan in `status` that the server can run.
    OptimizationRecommendation runnable(const char *status)
    {
        // Held in a local because the list below is a reference into it. The match is returned by
        // copy, so it outlives this state.
        const OptimizationState state = runTask(api.optimization());
        const auto &all = state.scan.value().recommendations;
        const auto found = std::find_if(all.begin(), all.end(),
            [&](const auto &r) { return r.canRun && r.status.text == QLatin1String(status); });
        if (found == all.end()) {
            // Throws because QVERIFY expands to a plain return, which does not compile in a
            // function that returns a value.
            throw std::runtime_error("no such recommendation");
        }
        return *found;
    }

    // Reads the state again on each call, so it shows what the server holds after an action and
    // not what an earlier reply said. An id missing from the scan throws, which keeps it apart
    // from a wrong status.
    QString statusOf(const QString &id)
    {
        const OptimizationState state = runTask(api.optimization());
        for (const auto &r : state.scan.value().recommendations) {
            if (r.id == id) {
                return r.status.text;
            }
        }
        throw std::runtime_error("the recommendation is gone");
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<PlatformSession>;

// Turns the settings just read into a form that would save them unchanged. The secret stays empty
// because the reply tells only whether one is stored, and an empty secret leaves that one in
// place.
AlertsForm alertsFrom(const AlertSettings &settings)
{
    return { .emails = settings.emails,
        .phones = settings.phones,
        .beemApiKey = settings.beemApiKey,
        .beemSenderId = settings.beemSenderId,
        .beemSecret = {},
        .thresholds = settings.thresholds };
}

// Same idea as alertsFrom: every field is copied but the password, which starts empty, so a row
// has to fill it in when it wants to send a new one.
MailForm mailFrom(const MailSettings &settings)
{
    return { .mailer = settings.mailer,
        .encryption = settings.encryption,
        .host = settings.host,
        .port = settings.port,
        .username = settings.username,
        .password = {},
        .fromAddress = settings.fromAddress,
        .fromName = settings.fromName };
}

// Gives the name of the first field the server complained about, or an empty string when the error
// carries no field errors, so a comparison fails cleanly instead of reading an empty list. With
// one bad value in the form, such as port 70000, the result is that field's name, mail_port. Only
// the first name is seen, so the rows break one field at a time.
QString firstFieldOf(const ApiException &error)
{
    return error.errors() && !error.errors()->isEmpty() ? error.errors()->first().first : QString();
}

const Row kRows[] = {
    { "alerts: read, save with a secret, test, refuse a bad address",
        [](PlatformSession &s) {
            AlertSettings settings = runTask(s.api.alerts());
            // Fixes the list at four entries, which also makes index 2 below valid.
            QCOMPARE(settings.thresholds.size(), qsizetype(4));
            AlertsForm form = alertsFrom(settings);
            form.phones = QStringLiteral("+255712345678");
            form.beemApiKey = QStringLiteral("beem-key");
            form.beemSecret = QStringLiteral(" beem-secret ");
            form.thresholds[2] = QStringLiteral("4096");
            QVERIFY(runTask(s.api.saveAlerts(form)).text);
            // Reads back from the server, since the save's own answer shows only a notice.
            settings = runTask(s.api.alerts());
            QVERIFY(settings.hasBeemSecret && settings.smsConfigured);
            QCOMPARE(settings.thresholds[2], QStringLiteral("4096"));
            // A save without a secret keeps the stored one.
            QVERIFY(runTask(s.api.saveAlerts(alertsFrom(settings))).text);
            QVERIFY(runTask(s.api.alerts()).hasBeemSecret);
            QVERIFY(runTask(s.api.testAlert()).text);

            // The first address is good and the second is not; one bad entry must refuse the whole
            // list.
            form.emails = QStringLiteral("ops@example.com, not an address");
            const ApiException refused = apiError(s.api.saveAlerts(form));
            QCOMPARE(refused.statusCode(), 422);
            QCOMPARE(firstFieldOf(refused), QStringLiteral("alert_emails"));
        } },
    { "mail: read, log only and back, test, refuse a bad port and sender",
        [](PlatformSession &s) {
            MailSettings settings = runTask(s.api.mail());
            // The demo platform has to start with a stored password; the form built next does not
            // carry it.
            QVERIFY(settings.hasPassword);
            MailForm form = mailFrom(settings);
            form.mailer = QStringLiteral("log");
            QVERIFY(runTask(s.api.saveMail(form)).text);
            QCOMPARE(runTask(s.api.mail()).mailer, QStringLiteral("log"));
            // The test mail must also be answered while the mailer only logs.
            QVERIFY(runTask(s.api.testMail()).text);
            form.mailer = QStringLiteral("smtp");
            // An empty port is a valid choice: it is accepted and, as checked below, reads back
            // empty and not as some default number.
            form.port = QString();
            form.password = QStringLiteral(" with spaces ");
            QVERIFY(runTask(s.api.saveMail(form)).text);
            settings = runTask(s.api.mail());
            QCOMPARE(settings.mailer, QStringLiteral("smtp"));
            QCOMPARE(settings.port, QString());
            QVERIFY(settings.hasPassword);
            QVERIFY(runTask(s.api.testMail()).text);

            // Above 65535, the highest port number there is.
            form.port = QStringLiteral("70000");
            QCOMPARE(firstFieldOf(apiError(s.api.saveMail(form))), QStringLiteral("mail_port"));
            // Puts a good port back so that the sender address is the one field left to refuse;
            // otherwise mail_port could still be the first name reported.
            form.port = QStringLiteral("587");
            form.fromAddress = QStringLiteral("nobody");
            QCOMPARE(
                firstFieldOf(apiError(s.api.saveMail(form))), QStringLiteral("mail_from_address"));
        } },
    { "finance PIN: set, refusals, change",
        [](PlatformSession &s) {
            // Builds the form from plain literals in the order current, new, repeated, so each
            // case below fits on one line.
            const auto pin = [](const char *current, const char *next, const char *repeat) {
                return FinancePinForm { .current = QLatin1String(current),
                    .pin = QLatin1String(next),
                    .repeat = QLatin1String(repeat) };
            };
            // The demo platform starts with the finance gate's seeded PIN.
            const char *seeded = "246810";
            // Six characters, and both entries agree, so only the letters can be the reason for
            // the refusal.
            QCOMPARE(firstFieldOf(apiError(s.api.saveFinancePin(pin(seeded, "12ab56", "12ab56")))),
                QStringLiteral("pin"));
            // Two well-formed PINs that differ. The mismatch is reported on the new PIN's field,
            // not on the repeated one.
            QCOMPARE(firstFieldOf(apiError(s.api.saveFinancePin(pin(seeded, "123456", "654321")))),
                QStringLiteral("pin"));
            // Changing it asks for the current one.
            QCOMPARE(firstFieldOf(apiError(s.api.saveFinancePin(pin("", "123456", "123456")))),
                QStringLiteral("current_pin"));
            // The first save to go through; from here on the current PIN is 123456, which the next
            // call depends on.
            QVERIFY(runTask(s.api.saveFinancePin(pin(seeded, "123456", "123456"))).text);
            // The space before the current PIN must not matter. This leaves 222222 as the PIN on
            // the shared platform.
            QVERIFY(runTask(s.api.saveFinancePin(pin(" 123456", "222222", "222222"))).text);
        } },
    { "optimisation: scan, approve, run, reject, refusals",
        [](PlatformSession &s) {
            // Comes first so that the state read next holds a scan; the helpers on the session
            // need one too.
            QVERIFY(runTask(s.api.scan()).text);
            const OptimizationState state = runTask(s.api.optimization());
            QVERIFY(state.supported && state.scan);
            const auto &all = state.scan->recommendations;
            // One recommendation in each status has to be readable. The status is passed as the
            // failure message, so a miss names the one that was absent.
            for (const char *status : { "pending", "approved", "executed", "rejected" }) {
                QVERIFY2(std::any_of(all.begin(), all.end(),
                             [&](const auto &r) { return r.status.text == QLatin1String(status); }),
                    status);
            }
            // Some recommendations cannot be run, which is why runnable() filters on canRun before
            // picking one.
            QVERIFY(std::any_of(all.begin(), all.end(), [](const auto &r) { return !r.canRun; }));
            QVERIFY(std::any_of(all.begin(), all.end(),
                [](const auto &r) { return r.riskLevel == QStringLiteral("—"); }));

            const QString pending = s.runnable("pending").id;
            // Running needs an approval first. The refusal must also leave the recommendation
            // pending, or the approval on the next line would fail.
            QCOMPARE(apiError(s.api.execute(pending)).statusCode(), 422);
            QVERIFY(runTask(s.api.approve(pending)).text);
            QCOMPARE(s.statusOf(pending), QStringLiteral("approved"));
            QVERIFY(runTask(s.api.execute(pending)).text);
            // A new read, because the state fetched at the top still shows the recommendation as
            // pending.
            const OptimizationState after = runTask(s.api.optimization());
            const auto run = std::find_if(after.scan->recommendations.begin(),
                after.scan->recommendations.end(), [&](const auto &r) { return r.id == pending; });
            QCOMPARE(run->status.text, QStringLiteral("executed"));
            QVERIFY(run->executedCount);
            // Once executed, a recommendation cannot go back to approved.
            QCOMPARE(apiError(s.api.approve(pending)).statusCode(), 422);

            // The one used above is executed by now, so this finds a different recommendation; the
            // scan must therefore offer at least two that are pending and can run.
            const QString other = s.runnable("pending").id;
            // The reason is optional here: an empty one is accepted.
            QVERIFY(runTask(s.api.reject(other, QString())).text);
            QCOMPARE(s.statusOf(other), QStringLiteral("rejected"));
            // A reason is given this time, so the 422 comes from the recommendation being rejected
            // already.
            QCOMPARE(apiError(s.api.reject(other, QStringLiteral("again"))).statusCode(), 422);
            // An unknown id answers 404, unlike the 422 for a known one in the wrong status.
            QCOMPARE(apiError(s.api.approve(QStringLiteral("999999"))).statusCode(), 404);
        } },
};

} // namespace admin_platform_contract

// The session lives across all rows, so settings saved by one row, such as the new finance PIN,
// remain for the rest of the run.
class AdminPlatformContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_platform_contract::PlatformSession>();
            // Signing in happens once, before the first row; no row here changes the user.
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_platform_contract::kRows); }
    void calls() { contract_rows::runRow(admin_platform_contract::kRows, *m_session); }

private:
    // Created in initTestCase and released in cleanupTestCase; calls relies on it being set.
    std::unique_ptr<admin_platform_contract::PlatformSession> m_session;
};

ZELQA_TEST(AdminPlatformContractTest);
#include "admin_platform_contract_test.moc"
