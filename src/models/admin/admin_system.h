#pragma once

// The admin system area's records: error logs, manual payment methods, the online payment
// gateways and customers' subscriptions. Parse rules: "id" must be a number (a real is
// truncated); a text key may be missing or null but any other type fails; a boolean is true
// only for JSON true.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

/// One row of the error-log list.
struct ErrorLogRow
{
    qint64 id = 0;
    /// The row's title.
    QString exception = QStringLiteral("Error");
    QString message;
    /// Where the error was raised.
    std::optional<QString> location;
    qint64 occurrences = 1;
    bool resolved = false;

    [[nodiscard]] static ErrorLogRow fromJson(JsonView json);

    friend bool operator==(const ErrorLogRow &, const ErrorLogRow &) = default;
};

/// One error log in full. Its id is not kept: the page asking for it has it already.
struct ErrorLogDetail
{
    QString exception = QStringLiteral("Error");
    QString message;
    /// The source file that raised it, and the line there.
    std::optional<QString> file;
    std::optional<qint64> line;
    /// The request that failed.
    std::optional<QString> url;
    std::optional<QString> method;
    qint64 occurrences = 1;
    /// Several lines, shown as they came.
    std::optional<QString> trace;
    bool resolved = false;
    std::optional<QString> resolvedBy;
    /// The user concerned, when the server names one.
    std::optional<QString> userName;
    std::optional<QString> userEmail;

    [[nodiscard]] static ErrorLogDetail fromJson(JsonView json);

    friend bool operator==(const ErrorLogDetail &, const ErrorLogDetail &) = default;
};

/// An account or number by which a customer pays by hand.
struct AdminPaymentMethod
{
    qint64 id = 0;
    /// Given once, when the method is made.
    QString code;
    QString name;
    std::optional<QString> description;
    std::optional<QString> accountNumber;
    std::optional<QString> instructions;
    bool enabled = false;
    std::optional<qint64> sortOrder;
    std::optional<QString> qrUrl;

    [[nodiscard]] static AdminPaymentMethod fromJson(JsonView json);

    friend bool operator==(const AdminPaymentMethod &, const AdminPaymentMethod &) = default;
};

/// How the gateway editor treats a field. A kind the client does not know is a secret: it is
/// masked and never filled, so a new kind of key cannot show in clear.
enum class GatewayFieldKind { Text, Secret, Toggle, Mode };

/// One setting of an online payment gateway.
struct GatewayField
{
    QString key;
    QString label;
    /// The server's word, "text" when it sent none.
    QString type = QStringLiteral("text");
    /// The stored value in text form, kept only for a text or mode field: secrets travel from
    /// the client to the server, never back.
    std::optional<QString> value;
    /// A secret is stored on the server.
    bool isSet = false;

    [[nodiscard]] GatewayFieldKind kind() const;

    [[nodiscard]] static GatewayField fromJson(JsonView json);

    friend bool operator==(const GatewayField &, const GatewayField &) = default;
};

/// What the list's badge says of a gateway.
enum class GatewayReadiness { Live, MissingKeys, Off };

/// "Live", "Missing keys" or "Off".
[[nodiscard]] QString readinessLabel(GatewayReadiness readiness);

/// One online payment gateway with its settings, in the server's order.
struct GatewaySetting
{
    QString key;
    QString label;
    bool ready = false;
    /// Offered at checkout.
    bool enabled = false;
    /// The address to paste on the gateway's own dashboard.
    std::optional<QString> callbackUrl;
    std::vector<GatewayField> fields;

    [[nodiscard]] GatewayReadiness readiness() const;
    /// The stored value of the first mode field; "sandbox" when it has none.
    [[nodiscard]] QString initialMode() const;
    /// The one-line description of a gateway the client knows; empty for any other key.
    [[nodiscard]] static QString description(const QString &key);

    [[nodiscard]] static GatewaySetting fromJson(JsonView json);

    friend bool operator==(const GatewaySetting &, const GatewaySetting &) = default;
};

/// One customer's subscription, as a list row and as the detail alike.
struct AdminSubscription
{
    qint64 id = 0;
    std::optional<qint64> userId;
    std::optional<qint64> productId;
    std::optional<qint64> planId;
    std::optional<QString> device;
    std::optional<QString> account;
    QString customerName = QStringLiteral("—");
    QString product = QStringLiteral("—");
    /// The plan's name.
    std::optional<QString> plan;
    /// "active", "expiring_soon", "expired", "suspended" or "revoked".
    QString status;
    /// Shown as sent.
    std::optional<QString> expiryDate;
    std::optional<qint64> daysRemaining;
    std::optional<QString> customerEmail;
    std::optional<QString> orderNumber;
    /// Shown as sent.
    std::optional<QString> startDate;

    [[nodiscard]] static AdminSubscription fromJson(JsonView json);

    friend bool operator==(const AdminSubscription &, const AdminSubscription &) = default;
};

/// Ids and names in the server's order.
using IdNames = std::vector<std::pair<qint64, QString>>;

/// One page of all customers' subscriptions, with what its filter sheets offer.
struct AdminSubscriptionPage : AdminList<AdminSubscription>
{
    IdNames products;
    IdNames plans;
    QStringList devices;

    /// "total" of the reply's "meta"; 0 when it has none.
    [[nodiscard]] qint64 totalCount() const { return total.value_or(0); }

    friend bool operator==(const AdminSubscriptionPage &, const AdminSubscriptionPage &) = default;
};
