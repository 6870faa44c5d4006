/*
 * Checks the admin platform settings in both directions and the requests around them. Forms filled
 * with stray blanks go through the body builders and are compared with clean JSON, and replies are
 * loaded into settings whose fields are mostly text. The last tests run the repository against the
 * fake server of a TestApp, to see the exact path and body sent and to see that bad ids send
 * nothing. In the tables of the alert and mail bodies, a null expected value means the form must
 * be refused with NotAWholeNumber.
 */
#include "core/api_exception.h"
#include "data/admin/admin_platform_repository.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

namespace admin_platform_data_test {

using admin_platform::alertsBody;
using admin_platform::financePinBody;
using admin_platform::mailBody;

// The fixed fields carry blanks and a tab around their text, so each row that expects a body also
// checks trimming. Only the secret and the thresholds vary.
AlertsForm alertsForm(const QString &secret, const QStringList &thresholds)
{
    return { .emails = QStringLiteral(" ops@example.com, b@example.com "),
        .phones = QStringLiteral("+255712345678 "),
        .beemApiKey = QStringLiteral(" key-1 "),
        .beemSenderId = QStringLiteral("\tORLA "),
        .beemSecret = secret,
        .thresholds = thresholds };
}

// The four numbers follow the order of the form's threshold list: expired, expiring, storage,
// errors. They are JSON numbers, although the form holds them as text.
Json alertsExpected(
    const std::optional<std::string> &secret, qint64 a, qint64 b, qint64 c, qint64 d)
{
    Json body = { { "alert_emails", "ops@example.com, b@example.com" },
        { "alert_phones", "+255712345678" }, { "beem_api_key", "key-1" },
        { "beem_sender_id", "ORLA" } };
    // Without a secret the key is missing altogether; a null or empty value would not match.
    if (secret) {
        body["beem_secret_key"] = *secret;
    }
    body["alert_expired_min"] = a;
    body["alert_expiring_min"] = b;
    body["alert_storage_mb"] = c;
    body["alert_errors_min"] = d;
    return body;
}

// Port and password are passed on exactly as the row gives them, while host, user name and sender
// have blanks that must be gone from the body.
MailForm mailForm(const QString &mailer, const QString &port, const QString &password)
{
    return { .mailer = mailer,
        .encryption = QStringLiteral("tls"),
        .host = QStringLiteral(" smtp.example.org "),
        .port = port,
        .username = QStringLiteral(" user "),
        .password = password,
        .fromAddress = QStringLiteral(" a@example.org"),
        .fromName = QStringLiteral("Orlavane ") };
}

// The port is a Json value so that a row can expect either a number or null. A password of nullopt
// means the key must not be there.
Json mailExpected(
    const std::string &mailer, const Json &port, const std::optional<std::string> &password)
{
    Json body = { { "mail_mailer", mailer }, { "mail_encryption", "tls" }, { "mail_port", port },
        { "mail_host", "smtp.example.org" }, { "mail_username", "user" },
        { "mail_from_address", "a@example.org" }, { "mail_from_name", "Orlavane" } };
    if (password) {
        body["mail_password"] = *password;
    }
    return body;
}

/// One request of the api against the fake server.
using Call = std::function<QCoro::Task<ServerMessage>(AdminPlatformRepository &)>;

// This class sits inside the namespace, and so does its registration. The .moc file is included
// after the namespace closes, because moc writes the class with its full namespace.
class AdminPlatformDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alertsBodyFollowsTheForm_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QStringList>("thresholds");
        QTest::addColumn<Json>("expected"); // null: refused

        // Zeros are valid thresholds, so the rows about the secret depend on nothing else.
        const QStringList zeros { "0", "0", "0", "0" };
        QTest::newRow("no secret") << "" << zeros << alertsExpected({}, 0, 0, 0, 0);
        // Blanks alone count as no secret, because the secret is trimmed first. The mail password
        // below follows another rule.
        QTest::newRow("secret of spaces") << "   " << zeros << alertsExpected({}, 0, 0, 0, 0);
        QTest::newRow("secret trimmed")
            << " s3cr3t " << zeros << alertsExpected("s3cr3t", 0, 0, 0, 0);
        // Blanks around a number are ignored, an empty threshold counts as 0, and a negative
        // number passes: the list gives 12, -3, 0 and 2048.
        QTest::newRow("thresholds read") << "" << QStringList { "12 ", "-3", "", " 2048" }
                                         << alertsExpected({}, 12, -3, 0, 2048);
        // One threshold that is not a number refuses the whole form, wherever it stands in the
        // list.
        QTest::newRow("a word") << "" << QStringList { "0", "abc", "0", "0" } << Json();
        // A fraction is refused and not rounded, so "1.5" becomes neither 1 nor 2.
        QTest::newRow("a fraction") << "" << QStringList { "0", "0", "0", "1.5" } << Json();
    }

    void alertsBodyFollowsTheForm()
    {
        QFETCH(QString, secret);
        QFETCH(QStringList, thresholds);
        QFETCH(Json, expected);

        // Returns after the check, because the comparison below would call the builder again and
        // let the exception escape.
        if (expected.is_null()) {
            QVERIFY_THROWS_EXCEPTION(NotAWholeNumber, alertsBody(alertsForm(secret, thresholds)));
            return;
        }
        QCOMPARE(alertsBody(alertsForm(secret, thresholds)), expected);
    }

    // Thresholds are loaded as text in a fixed order, with "0" for each one the reply does not
    // give.
    void alertSettingsLoadAsText_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("thresholds");
        QTest::addColumn<QString>("senderId");

        // The sender id arrives as a number and must become the text "15555". Without a
        // "thresholds" object all four places are "0".
        QTest::newRow("no thresholds") << Json { { "beem_sender_id", 15555 } }
                                       << QStringList { "0", "0", "0", "0" } << "15555";
        // The place in the list comes from the key and not from the order of the reply: storage is
        // sent first but ends up third. A null and a missing threshold both give "0", and the text
        // "7" is kept.
        QTest::newRow("some thresholds") << Json { { "thresholds",
            { { "alert_storage_mb", 2048 }, { "alert_expired_min", nullptr },
                { "alert_errors_min", "7" } } } }
                                         << QStringList { "0", "0", "2048", "7" } << "";
    }

    void alertSettingsLoadAsText()
    {
        QFETCH(Json, data);
        QFETCH(QStringList, thresholds);
        QFETCH(QString, senderId);

        const AlertSettings settings = AlertSettings::fromJson(data);
        QCOMPARE(settings.thresholds, thresholds);
        QCOMPARE(settings.beemSenderId, senderId);
        // Saved back unchanged: text stays text, "0" goes as 0.
        const Json body = alertsBody({ .emails = settings.emails,
            .phones = settings.phones,
            .beemApiKey = settings.beemApiKey,
            .beemSenderId = settings.beemSenderId,
            .beemSecret = {},
            .thresholds = settings.thresholds });
        // A sender id that came as the number 15555 goes back as the text "15555"; the type of the
        // reply is not restored.
        QCOMPARE(body["beem_sender_id"], Json(senderId.toStdString()));
        // Holds for both rows, since neither reply gives a value for this threshold: it loads as
        // "0" and is saved as the number 0.
        QCOMPARE(body["alert_expired_min"], Json(0));
    }

    void mailBodyFollowsTheForm_data()
    {
        QTest::addColumn<QString>("mailer");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Json>("expected"); // null: refused

        QTest::newRow("port") << "smtp"
                              << "587"
                              << "" << mailExpected("smtp", 587, {});
        // A blank port is sent as null; the key stays in the body, unlike that of an empty
        // password.
        QTest::newRow("blank port") << "log"
                                    << " "
                                    << "" << mailExpected("log", nullptr, {});
        QTest::newRow("port with blanks") << "smtp"
                                          << " 25 "
                                          << "" << mailExpected("smtp", 25, {});
        // The text must be a number as a whole; "5x7" is not cut down to 5.
        QTest::newRow("port typo") << "smtp"
                                   << "5x7"
                                   << "" << Json();
        // Only an empty password counts as none. Three blanks are a password and are sent as they
        // are.
        QTest::newRow("password of spaces") << "smtp"
                                            << "587"
                                            << "   " << mailExpected("smtp", 587, "   ");
        QTest::newRow("password untrimmed") << "smtp"
                                            << "587"
                                            << " pw " << mailExpected("smtp", 587, " pw ");
        // The mailer is not checked against a list, so an unknown name reaches the body unchanged.
        QTest::newRow("unknown mailer") << "sendmail"
                                        << ""
                                        << "" << mailExpected("sendmail", nullptr, {});
    }

    void mailBodyFollowsTheForm()
    {
        QFETCH(QString, mailer);
        QFETCH(QString, port);
        QFETCH(QString, password);
        QFETCH(Json, expected);

        if (expected.is_null()) {
            QVERIFY_THROWS_EXCEPTION(NotAWholeNumber, mailBody(mailForm(mailer, port, password)));
            return;
        }
        QCOMPARE(mailBody(mailForm(mailer, port, password)), expected);
    }

    void mailSettingsDefaults()
    {
        // Without any data the mailer falls back to "smtp", but the encryption stays empty and
        // gets no default.
        const MailSettings empty = MailSettings::fromJson(Json::object());
        QCOMPARE(empty.mailer, QStringLiteral("smtp"));
        QCOMPARE(empty.encryption, QString());
        QVERIFY(!empty.hasPassword);
        // A null mailer is treated like a missing one, and the port number becomes text for the
        // form.
        const MailSettings loaded = MailSettings::fromJson(
            Json { { "mail_mailer", nullptr }, { "mail_port", 465 }, { "has_password", 1 } });
        QCOMPARE(loaded.mailer, QStringLiteral("smtp"));
        QCOMPARE(loaded.port, QStringLiteral("465"));
        QVERIFY(!loaded.hasPassword); // only JSON true
    }

    void pinBodyIsThreeTrimmedTexts_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<Json>("expected");

        // The new pin and its repeat differ on purpose: the builder trims and copies them but does
        // not compare them.
        QTest::newRow("trimmed") << " 111111"
                                 << " 123456 "
                                 << "654321 "
                                 << Json { { "current_pin", "111111" }, { "pin", "123456" },
                                        { "pin_confirmation", "654321" } };
        // Blank fields are sent as empty texts with their keys kept, and the two-digit pin passes
        // through without a check of its length.
        QTest::newRow("blank current")
            << "   "
            << "12"
            << "" << Json { { "current_pin", "" }, { "pin", "12" }, { "pin_confirmation", "" } };
    }

    void pinBodyIsThreeTrimmedTexts()
    {
        QFETCH(QString, current);
        QFETCH(QString, pin);
        QFETCH(QString, repeat);
        QFETCH(Json, expected);

        QCOMPARE(financePinBody({ .current = current, .pin = pin, .repeat = repeat }), expected);
    }

    void recommendationsLoadAsText()
    {
        // The first entry is sparse but valid; the second has nulls and a number where a flag
        // belongs. Neither may make the whole reply fail.
        const Json data = { { "supported", 1 },
            { "scan",
                { { "total_tables", 48 }, { "total_size_mb", 312.5 },
                    { "recommendations",
                        { { { "id", 12 }, { "table", "sessions" }, { "executed_count", 0 },
                              { "can_run", true } },
                            { { "id", "x" }, { "risk_level", nullptr }, { "sql_preview", nullptr },
                                { "can_run", 1 } } } } } } };
        const OptimizationState state = OptimizationState::fromJson(data);
        QVERIFY(!state.supported); // only JSON true
        // Guards the accesses below: on failure QVERIFY leaves the method before the empty scan is
        // used.
        QVERIFY(state.scan);
        QCOMPARE(state.scan->totalTables, QStringLiteral("48"));
        QCOMPARE(state.scan->totalSizeMb, QStringLiteral("312.5"));
        // The reply has no row total, which loads as an empty text and not as "0".
        QCOMPARE(state.scan->totalRows, QString());
        const auto &first = state.scan->recommendations.at(0);
        QCOMPARE(first.id, QStringLiteral("12"));
        // A count of 0 is a value and must stay apart from a missing one, which the second entry
        // shows as nullopt.
        QCOMPARE(first.executedCount, std::optional<QString>(QStringLiteral("0")));
        // The first entry has no risk level, so the dash takes its place.
        QCOMPARE(first.riskLevel, QStringLiteral("—"));
        QVERIFY(first.canRun);
        const auto &second = state.scan->recommendations.at(1);
        QCOMPARE(second.executedCount, std::nullopt);
        // A preview sent as null loads the same way as one that was never sent.
        QCOMPARE(second.sqlPreview, std::nullopt);
        QVERIFY(!second.canRun);

        // A null scan means there is none, not a scan with empty fields.
        const OptimizationState none = OptimizationState::fromJson(Json { { "scan", nullptr } });
        QVERIFY(!none.scan);
    }

    void requestsGoWhereTheyShould_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");

        // Adds "/api" to the path, since the rows are compared with the raw path, which includes
        // that prefix.
        const auto row = [](const char *name, Call call, const char *method, const char *path,
                             const char *body) {
            QTest::newRow(name) << call << QString::fromLatin1(method)
                                << QStringLiteral("/api") + QString::fromLatin1(path)
                                << QByteArray(body);
        };
        // The two test calls send no body at all, while scan, approve and execute send an empty
        // JSON object.
        row(
            "test alert", [](AdminPlatformRepository &a) { return a.testAlert(); }, "POST",
            "/admin/alerts/test", "");
        row(
            "test mail", [](AdminPlatformRepository &a) { return a.testMail(); }, "POST",
            "/admin/settings/mail/test", "");
        row(
            "scan", [](AdminPlatformRepository &a) { return a.scan(); }, "POST",
            "/admin/optimization/scan", "{}");
        row(
            "approve", [](AdminPlatformRepository &a) { return a.approve(QStringLiteral("12")); },
            "POST", "/admin/optimization/12/approve", "{}");
        row(
            "execute", [](AdminPlatformRepository &a) { return a.execute(QStringLiteral("12")); },
            "POST", "/admin/optimization/12/execute", "{}");
        // An empty reason is still sent, as an empty text, and does not stop the request.
        row(
            "reject, empty reason",
            [](AdminPlatformRepository &a) { return a.reject(QStringLiteral("12"), QString()); },
            "POST", "/admin/optimization/12/reject", R"({"rejection_reason":""})");
        // The slash must travel as %2F; otherwise the id "a/b" would add a segment and address
        // another path.
        row(
            "an id with a slash stays one segment",
            [](AdminPlatformRepository &a) { return a.approve(QStringLiteral("a/b")); }, "POST",
            "/admin/optimization/a%2Fb/approve", "{}");
        row(
            "pin", [](AdminPlatformRepository &a) { return a.saveFinancePin({}); }, "POST",
            "/admin/settings/finance-pin", R"({"current_pin":"","pin":"","pin_confirmation":""})");
    }

    void requestsGoWhereTheyShould()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);

        TestApp app;
        // Answers anything below /admin/, so a call that goes to a wrong path there still gets its
        // reply and is caught by the comparison of the raw path. The prefix is given without
        // "/api", which only the raw path shows.
        app.server.onPrefix(
            QStringLiteral("*"), QStringLiteral("/admin/"), [](const RecordedRequest &) {
                return FakeReply::json({ { "message", 5 } });
            });
        AdminPlatformRepository api(app.api());
        // A "message" that is not text is no failure: the screen says "Saved.".
        QCOMPARE(runTask(call(api)).text, std::nullopt);
        const RecordedRequest sent = app.server.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.rawPath, rawPath);
        // Compares the raw bytes, which keeps "no body" apart from "{}" and fixes the order of the
        // keys.
        QCOMPARE(sent.body, body);
    }

    void aBadIdFailsBeforeARequest_data()
    {
        QTest::addColumn<QString>("id");
        // Either id would change the path: the empty one leaves an empty segment, and ".." would
        // be resolved against the segment before it.
        QTest::newRow("empty") << "";
        QTest::newRow("dot dot") << "..";
    }

    void aBadIdFailsBeforeARequest()
    {
        QFETCH(QString, id);
        TestApp app;
        AdminPlatformRepository api(app.api());
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(api.execute(id)));
        // Proves that the exception came from the check of the id and not from an answer of the
        // server.
        QCOMPARE(app.server.requestCount(), 0);
    }
};

ZELQA_TEST(AdminPlatformDataTest);

} // namespace admin_platform_data_test
#include "admin_platform_data_test.moc"
