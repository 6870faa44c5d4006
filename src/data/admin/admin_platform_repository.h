#pragma once

// The platform settings under "/admin/alerts", "/admin/settings/mail",
// "/admin/settings/finance-pin" and "/admin/optimization". The server keeps and checks
// everything; the client reads the settings, sends what the admin typed and shows the answer.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "data/server_message.h"
#include "models/admin/admin_platform.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class ApiClient;

/// What the alerts form holds when "Save" is pressed.
struct AlertsForm
{
    QString emails;
    QString phones;
    QString beemApiKey;
    QString beemSenderId;
    /// Blank: the stored secret stays.
    QString beemSecret;
    /// One per entry of kAlertThresholds, in its order.
    QStringList thresholds;
};

/// What the mail form holds when "Save" is pressed.
struct MailForm
{
    QString mailer;
    QString encryption;
    QString host;
    QString port;
    QString username;
    /// Sent exactly as typed; empty: the stored password stays.
    QString password;
    QString fromAddress;
    QString fromName;
};

/// The finance PIN form; the server checks every rule.
struct FinancePinForm
{
    QString current;
    QString pin;
    QString repeat;
};

/// A number field that holds text other than a whole number; the form's rule stops the save
/// before a body is built, so a typo never reaches the server as 0 or null.
class NotAWholeNumber : public std::invalid_argument
{
public:
    explicit NotAWholeNumber(const char *key)
        : std::invalid_argument(key)
    { }
};

namespace admin_platform {

/// The text, blanks around it removed, as a whole number; nothing for any other text, the
/// empty one included.
[[nodiscard]] std::optional<qint64> wholeNumber(const QString &text);
/// Holds for a blank field or a whole number (what a number field may be saved with).
[[nodiscard]] bool blankOrWhole(const QString &text);

/// PUT "/admin/alerts": the texts trimmed, the secret only when typed (trimmed), each
/// threshold a whole number (blank: 0). Throws NotAWholeNumber for any other threshold.
[[nodiscard]] Json alertsBody(const AlertsForm &form);
/// PUT "/admin/settings/mail": the choices as they are, the port a whole number (blank: null),
/// the texts trimmed, the password untouched and only when not empty. Throws NotAWholeNumber
/// for any other port.
[[nodiscard]] Json mailBody(const MailForm &form);
/// POST "/admin/settings/finance-pin": the three texts trimmed, always texts.
[[nodiscard]] Json financePinBody(const FinancePinForm &form);

} // namespace admin_platform

/// One endpoint per method; keeps nothing between calls. A write ends with what the server
/// said about it; failures reach the caller unchanged.
class AdminPlatformRepository
{
public:
    explicit AdminPlatformRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<AlertSettings> alerts();
    /// The body is built as the request starts.
    QCoro::Task<ServerMessage> saveAlerts(AlertsForm form);
    QCoro::Task<ServerMessage> testAlert();

    QCoro::Task<MailSettings> mail();
    QCoro::Task<ServerMessage> saveMail(MailForm form);
    QCoro::Task<ServerMessage> testMail();

    QCoro::Task<ServerMessage> saveFinancePin(FinancePinForm form);

    QCoro::Task<OptimizationState> optimization();
    QCoro::Task<ServerMessage> scan();
    /// `id` is a recommendation's id in its text form; it goes into the path as one segment.
    QCoro::Task<ServerMessage> approve(QString id);
    QCoro::Task<ServerMessage> execute(QString id);
    /// `reason` may be empty.
    QCoro::Task<ServerMessage> reject(QString id, QString reason);

private:
    QCoro::Task<ServerMessage> act(QString id, QString verb, Json body);

    ApiClient &m_api;
};

extern const ServiceProvider<AdminPlatformRepository> adminPlatformApiProvider;

/// Loaded afresh by every screen that opens; nothing invalidates the first two.
extern const FutureProvider<AlertSettings> alertSettingsProvider;
extern const FutureProvider<MailSettings> mailSettingsProvider;
/// Invalidated after every action on the scan.
extern const FutureProvider<OptimizationState> optimizationProvider;
