/*
 * Turns the admin's form texts into JSON bodies, sends them, and reads the settings back as
 * records. The functions in admin_platform only build and check bodies and never touch the
 * network; the save methods call them before their request, so a bad number ends the call with
 * nothing sent. The actions on a single recommendation all run through act(), which differs only
 * by the last word of the path and the body. The providers at the end create the repository on the
 * shared client and expose its three reading methods to the screens.
 */
#include "data/admin/admin_platform_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_platform_api {

const QString kAlerts = QStringLiteral("/admin/alerts");
const QString kMail = QStringLiteral("/admin/settings/mail");
const QString kOptimization = QStringLiteral("/admin/optimization");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace admin_platform_api

namespace admin_platform {

// toLongLong must consume the whole text and the value must fit 64 bits: " 12 " gives 12 and "-3"
// gives -3, while "", "1.5", "12a" and "9223372036854775808" give nothing. Base 10 is fixed, so
// "010" is 10 and "0x10" is refused.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

// Accepts just the texts that alertsBody() and mailBody() take without throwing, so a form that
// checks its number fields here first never meets NotAWholeNumber. The blank test is needed
// because wholeNumber() gives nothing for blank text too.
bool blankOrWhole(const QString &text)
{
    return text.trimmed().isEmpty() || wholeNumber(text).has_value();
}

Json alertsBody(const AlertsForm &form)
{
    using admin_platform_api::utf8;
    Json body = { { "alert_emails", utf8(form.emails.trimmed()) },
        { "alert_phones", utf8(form.phones.trimmed()) },
        { "beem_api_key", utf8(form.beemApiKey.trimmed()) },
        { "beem_sender_id", utf8(form.beemSenderId.trimmed()) } };
    // A secret of spaces alone trims to nothing, so the key is left out rather than sent as an
    // empty text.
    if (const QString secret = form.beemSecret.trimmed(); !secret.isEmpty()) {
        body["beem_secret_key"] = utf8(secret);
    }
    for (std::size_t i = 0; i < kAlertThresholds.size(); ++i) {
        const char *key = kAlertThresholds[i].key;
        // A list shorter than kAlertThresholds counts as blank from there on: with two texts,
        // index 2 fails 2 < 2 and its threshold is sent as 0. Texts beyond the last threshold are
        // ignored.
        const QString typed
            = qsizetype(i) < form.thresholds.size() ? form.thresholds[i] : QString();
        // Blank has to be tested first, since wholeNumber() gives nothing for it as well and the
        // save would end in the throw below.
        if (typed.trimmed().isEmpty()) {
            body[key] = 0;
        } else if (const auto number = wholeNumber(typed)) {
            body[key] = *number;
        } else {
            // The JSON key becomes the exception's what(), which tells the caller which field was
            // refused.
            throw NotAWholeNumber(key);
        }
    }
    return body;
}

Json mailBody(const MailForm &form)
{
    using admin_platform_api::utf8;
    Json body
        = { { "mail_mailer", utf8(form.mailer) }, { "mail_encryption", utf8(form.encryption) } };
    // The key is always in the body: a blank port is sent as null, and "587" as the number 587,
    // not as text.
    if (form.port.trimmed().isEmpty()) {
        body["mail_port"] = nullptr;
    } else if (const auto port = wholeNumber(form.port)) {
        body["mail_port"] = *port;
    } else {
        throw NotAWholeNumber("mail_port");
    }
    body["mail_host"] = utf8(form.host.trimmed());
    body["mail_username"] = utf8(form.username.trimmed());
    body["mail_from_address"] = utf8(form.fromAddress.trimmed());
    body["mail_from_name"] = utf8(form.fromName.trimmed());
    // Spaces around a password are part of it.
    if (!form.password.isEmpty()) {
        // A password of spaces alone is not empty and is sent; only an empty one leaves the key
        // out.
        body["mail_password"] = utf8(form.password);
    }
    return body;
}

// PINs stay texts because a number would lose leading zeros: "0042" must not become 42. Whether
// the new PIN and its repeat match is not compared here.
Json financePinBody(const FinancePinForm &form)
{
    using admin_platform_api::utf8;
    return { { "current_pin", utf8(form.current.trimmed()) }, { "pin", utf8(form.pin.trimmed()) },
        { "pin_confirmation", utf8(form.repeat.trimmed()) } };
}

} // namespace admin_platform

QCoro::Task<AlertSettings> AdminPlatformRepository::alerts()
{
    co_return json::dataRecord<AlertSettings>(co_await m_api.get(admin_platform_api::kAlerts));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::saveAlerts(AlertsForm form)
{
    // Built before the request: when this throws, put() is never called and the exception reaches
    // whoever awaits the task.
    Json body = admin_platform::alertsBody(form);
    co_return ServerMessage::fromJson(
        co_await m_api.put(admin_platform_api::kAlerts, std::move(body)));
}

// Takes nothing from the form, so edits that are not saved yet play no part in the request.
QCoro::Task<ServerMessage> AdminPlatformRepository::testAlert()
{
    co_return ServerMessage::fromJson(
        co_await m_api.post(admin_platform_api::kAlerts + QStringLiteral("/test")));
}

QCoro::Task<MailSettings> AdminPlatformRepository::mail()
{
    co_return json::dataRecord<MailSettings>(co_await m_api.get(admin_platform_api::kMail));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::saveMail(MailForm form)
{
    Json body = admin_platform::mailBody(form);
    co_return ServerMessage::fromJson(
        co_await m_api.put(admin_platform_api::kMail, std::move(body)));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::testMail()
{
    co_return ServerMessage::fromJson(
        co_await m_api.post(admin_platform_api::kMail + QStringLiteral("/test")));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::saveFinancePin(FinancePinForm form)
{
    Json body = admin_platform::financePinBody(form);
    co_return ServerMessage::fromJson(
        co_await m_api.post(QStringLiteral("/admin/settings/finance-pin"), std::move(body)));
}

QCoro::Task<OptimizationState> AdminPlatformRepository::optimization()
{
    co_return json::dataRecord<OptimizationState>(
        co_await m_api.get(admin_platform_api::kOptimization));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::scan()
{
    // Json::object() makes the body {}; a default Json would be null.
    co_return ServerMessage::fromJson(co_await m_api.post(
        admin_platform_api::kOptimization + QStringLiteral("/scan"), Json::object()));
}

// Not a coroutine itself: it hands back the task of act(), so an error in there surfaces when the
// caller awaits that task.
QCoro::Task<ServerMessage> AdminPlatformRepository::approve(QString id)
{
    return act(std::move(id), QStringLiteral("approve"), Json::object());
}

QCoro::Task<ServerMessage> AdminPlatformRepository::execute(QString id)
{
    return act(std::move(id), QStringLiteral("execute"), Json::object());
}

QCoro::Task<ServerMessage> AdminPlatformRepository::reject(QString id, QString reason)
{
    // The double braces matter: one pair inside a list makes the object {"rejection_reason": ...},
    // while single braces would make an array of two texts. The key is sent even for an empty
    // reason.
    Json body = { { "rejection_reason", reason.toStdString() } };
    return act(std::move(id), QStringLiteral("reject"), std::move(body));
}

QCoro::Task<ServerMessage> AdminPlatformRepository::act(QString id, QString verb, Json body)
{
    // Before anything is sent: an empty or dot id fails here.
    const QString path
        = admin_platform_api::kOptimization + u'/' + ApiClient::pathSegment(id) + u'/' + verb;
    co_return ServerMessage::fromJson(co_await m_api.post(path, std::move(body)));
}

// The repository keeps only a reference to the client, which therefore has to outlive it.
const ServiceProvider<AdminPlatformRepository> adminPlatformApiProvider([](ProviderContainer &c) {
    return std::make_unique<AdminPlatformRepository>(c.read(apiClientProvider));
});

const FutureProvider<AlertSettings> alertSettingsProvider(
    [](Ref ref) { return ref.read(adminPlatformApiProvider).alerts(); });

const FutureProvider<MailSettings> mailSettingsProvider(
    [](Ref ref) { return ref.read(adminPlatformApiProvider).mail(); });

// The repository's actions return the server's message and do not touch this provider, so the
// caller must invalidate it to see the new state.
const FutureProvider<OptimizationState> optimizationProvider(
    [](Ref ref) { return ref.read(adminPlatformApiProvider).optimization(); });
