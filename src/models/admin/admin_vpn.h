#pragma once

// The replies of the VPN service's administration. Texts the screens show "as the server sent
// them" keep the value's text form (a count of 3 reads "3", a price of 4.5 reads "4.5"); a key
// whose absence the screens tell apart is optional.

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

/// A date-time of a reply: whether the key held anything, and the local time it reads as.
struct VpnMoment
{
    bool sent = false;
    /// Nothing when absent or when its text is no ISO 8601 date or date-time.
    std::optional<QDateTime> at;

    /// Any value: read through its text form.
    [[nodiscard]] static VpnMoment fromValue(JsonView value);
    [[nodiscard]] static VpnMoment read(JsonView obj, std::string_view key);

    friend bool operator==(const VpnMoment &, const VpnMoment &) = default;
};

/// An amount in cents with its currency code.
struct VpnAmount
{
    /// Absent counts as 0.
    double cents = 0;
    /// The code's text form as sent; empty when absent.
    QString currency;

    /// `cents` must be a finite number when present (JsonParseError otherwise).
    [[nodiscard]] static VpnAmount fromValues(JsonView cents, JsonView currency);
    [[nodiscard]] static VpnAmount read(
        JsonView obj, std::string_view centsKey, std::string_view currencyKey);

    friend bool operator==(const VpnAmount &, const VpnAmount &) = default;
};

/// How many units of each currency one Tanzanian shilling buys; 0 when not given.
struct VpnRates
{
    double usd = 0;
    double cny = 0;

    friend bool operator==(const VpnRates &, const VpnRates &) = default;
};

/// A record's numeric "id"; nothing when it has none (or one no 64-bit integer holds).
struct VpnId
{
    std::optional<qint64> value;
    /// The "id" as sent, for titles ("Customer #42").
    QString text;

    /// The id, or JsonParseError when there is none: an action on such a record sends nothing.
    [[nodiscard]] qint64 required() const;

    friend bool operator==(const VpnId &, const VpnId &) = default;
};

/// The customer a device or a payment belongs to.
struct VpnCustomerRef
{
    VpnId id;
    std::optional<QString> email;
    std::optional<QString> phone;

    /// The e-mail, else the phone; "" when neither is there.
    [[nodiscard]] QString title() const { return email ? *email : phone.value_or(QString()); }

    [[nodiscard]] static VpnCustomerRef fromJson(JsonView json);

    friend bool operator==(const VpnCustomerRef &, const VpnCustomerRef &) = default;
};

enum class VpnSubscriptionStatus { Active, Suspended, Expired, Unknown };

/// A customer's subscription: the current one of a customer row, or one of the customer page.
struct VpnSubscription
{
    VpnId id;
    QString plan;
    StatusWord<VpnSubscriptionStatus> status;
    VpnMoment expiresAt;
    /// Only JSON true counts.
    bool online = false;
    QString devices;
    QString maxDevices;

    [[nodiscard]] static VpnSubscription fromJson(JsonView json);

    friend bool operator==(const VpnSubscription &, const VpnSubscription &) = default;
};

enum class VpnCustomerStatus { Active, Suspended, Unknown };

/// A customer of the VPN service: a row of the customers list, or the customer page's profile.
struct VpnCustomer
{
    VpnId id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> vantiroUserId;
    /// "active" when absent.
    StatusWord<VpnCustomerStatus> status { VpnCustomerStatus::Active, QStringLiteral("active") };
    VpnMoment createdAt;
    /// The current subscription of a list row; none without one.
    std::optional<VpnSubscription> subscription;

    /// The e-mail, else the phone, else "Customer #" and the id.
    [[nodiscard]] QString title() const;

    [[nodiscard]] static VpnCustomer fromJson(JsonView json);

    friend bool operator==(const VpnCustomer &, const VpnCustomer &) = default;
};

enum class VpnDeviceState { Online, Removed, Unknown };

/// One device of a customer.
struct VpnDevice
{
    VpnId id;
    /// "" when absent.
    StatusWord<VpnDeviceState> state;
    QString model;
    QString osVersion;
    std::optional<QString> platform;
    QString appVersion;
    std::optional<QString> protocol;
    VpnMoment connectedAt;
    VpnMoment lastSeenAt;
    VpnMoment revokedAt;
    std::optional<QString> lastError;
    VpnMoment lastErrorAt;
    /// Only when the reply's "customer" is an object.
    std::optional<VpnCustomerRef> customer;

    [[nodiscard]] static VpnDevice fromJson(JsonView json);

    friend bool operator==(const VpnDevice &, const VpnDevice &) = default;
};

enum class VpnPaymentStatus { Pending, PendingReview, Paid, Failed, Expired, Unknown };

/// A payment: a row of the payments list, or one of the customer page.
struct VpnPayment
{
    VpnId id;
    StatusWord<VpnPaymentStatus> status;
    /// Only when the reply's "customer" is an object.
    std::optional<VpnCustomerRef> customer;
    VpnAmount amount;
    QString plan;
    std::optional<QString> method;
    std::optional<QString> provider;
    VpnMoment paidAt;
    VpnMoment createdAt;
    std::optional<QString> userNote;
    std::optional<QString> reviewNote;
    /// Only JSON true counts.
    bool hasProof = false;

    /// "pending" or "pending_review".
    [[nodiscard]] bool isPending() const;
    /// The status as its badge shows it: "pending" for "pending_review".
    [[nodiscard]] QString badgeStatus() const;
    /// How it was paid: the method, else the provider; "" when neither.
    [[nodiscard]] QString how() const { return method ? *method : provider.value_or(QString()); }
    /// When: paid, else created.
    [[nodiscard]] const VpnMoment &when() const { return paidAt.sent ? paidAt : createdAt; }

    [[nodiscard]] static VpnPayment fromJson(JsonView json);

    friend bool operator==(const VpnPayment &, const VpnPayment &) = default;
};

/// A VPN plan: of the plans tab, or one the customer page can give.
struct VpnPlan
{
    VpnId id;
    QString code;
    std::optional<QString> name;
    std::optional<QString> days;
    std::optional<QString> maxDevices;
    std::optional<QString> priceUsd;
    std::optional<QString> priceCny;
    std::optional<QString> priceTzs;
    /// Only JSON true counts.
    bool isActive = false;

    [[nodiscard]] static VpnPlan fromJson(JsonView json);

    friend bool operator==(const VpnPlan &, const VpnPlan &) = default;
};

/// GET "/admin/vpn/plans".
struct VpnPlans
{
    std::vector<VpnPlan> plans;
    /// The platform's shop products that sell these plans.
    QStringList vantiroProducts;
    VpnRates rates;

    [[nodiscard]] static VpnPlans fromJson(JsonView json);

    friend bool operator==(const VpnPlans &, const VpnPlans &) = default;
};

/// GET "/admin/vpn/customers/{id}".
struct VpnCustomerDetail
{
    VpnCustomer customer;
    std::vector<VpnSubscription> subscriptions;
    std::vector<VpnDevice> devices;
    std::vector<VpnPayment> invoices;
    /// The plans that can be given.
    std::vector<VpnPlan> plans;

    [[nodiscard]] static VpnCustomerDetail fromJson(JsonView json);

    friend bool operator==(const VpnCustomerDetail &, const VpnCustomerDetail &) = default;
};

/// Someone connected now.
struct VpnOnlineEntry
{
    QString customer;
    QString platform;
    QString protocol;
    VpnMoment connectedSince;

    friend bool operator==(const VpnOnlineEntry &, const VpnOnlineEntry &) = default;
};

/// One currency's takings this month.
struct VpnRevenueEntry
{
    /// The currency code as keyed, matched exactly.
    QString code;
    VpnAmount amount;
    qint64 count = 0;

    friend bool operator==(const VpnRevenueEntry &, const VpnRevenueEntry &) = default;
};

/// A recent payment of the overview.
struct VpnRecentPayment
{
    QString customer;
    QString plan;
    VpnAmount amount;
    QString provider;
    StatusWord<VpnPaymentStatus> status;

    friend bool operator==(const VpnRecentPayment &, const VpnRecentPayment &) = default;
};

enum class VpnNodeStatus { Online, Unknown };

struct VpnNode
{
    QString name;
    StatusWord<VpnNodeStatus> status;

    friend bool operator==(const VpnNode &, const VpnNode &) = default;
};

/// The overview's statistics. Counts are shown as sent, "0" when absent.
struct VpnStats
{
    QString onlineDevices;
    QString onlineCustomers;
    std::vector<VpnOnlineEntry> online;
    QString active;
    QString expiringSoon;
    QString expired;
    QString suspended;
    QString customers;
    /// In the reply's order.
    std::vector<VpnRevenueEntry> revenue;
    QString pending;
    std::vector<VpnRecentPayment> recentPayments;
    std::vector<VpnNode> nodes;

    [[nodiscard]] static VpnStats fromJson(JsonView json);

    friend bool operator==(const VpnStats &, const VpnStats &) = default;
};

enum class VpnOrderStatus { Confirmed, Unknown };

/// A VPN order paid on the platform.
struct VpnOrder
{
    VpnId id;
    QString orderNumber;
    bool activated = false;
    StatusWord<VpnOrderStatus> status;
    QString customerEmail;
    QString plan;
    QString planCode;
    VpnMoment expiresAt;
    std::optional<QString> activationError;
    QString activationAttempts;
    bool canRetry = false;

    [[nodiscard]] static VpnOrder fromJson(JsonView json);

    friend bool operator==(const VpnOrder &, const VpnOrder &) = default;
};

/// GET "/admin/vpn".
struct VpnOverview
{
    std::optional<VpnStats> stats;
    /// The server's own trouble.
    std::optional<QString> error;
    VpnRates rates;
    std::vector<VpnOrder> orders;
    bool canManage = false;

    [[nodiscard]] static VpnOverview fromJson(JsonView json);

    friend bool operator==(const VpnOverview &, const VpnOverview &) = default;
};

/// One page of a VPN list, read by the service's own meta: "page", not "current_page"; a
/// missing "total" counts the rows of this page. A "meta" or "data" of the wrong kind, a row
/// that is no object or a count that is no number fails (JsonParseError).
template <typename T> [[nodiscard]] AdminList<T> vpnPageOf(JsonView reply);

extern template AdminList<VpnCustomer> vpnPageOf<VpnCustomer>(JsonView);
extern template AdminList<VpnDevice> vpnPageOf<VpnDevice>(JsonView);
extern template AdminList<VpnPayment> vpnPageOf<VpnPayment>(JsonView);
