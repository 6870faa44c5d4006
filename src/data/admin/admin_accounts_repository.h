#pragma once

// The shared-accounts vault under "/admin/accounts": the company's accounts on outside
// services, the plans bought for them, and their stored credentials. Credentials come back
// only from reveal() and go out only in a draft that carries new ones; nothing here keeps,
// caches or logs them.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class ApiClient;

/// A customer's subscription that uses a shared account.
struct VaultAccountUse
{
    qint64 id = 0;
    QString status;
    /// The customer's display name.
    QString user = QStringLiteral("—");

    [[nodiscard]] static VaultAccountUse fromJson(JsonView json);

    friend bool operator==(const VaultAccountUse &, const VaultAccountUse &) = default;
};

enum class VaultAccountStatus {
    Available,
    Assigned,
    Suspended,
    Maintenance,
    Expired,
    Archived,
    Unknown
};

/// One shared account with the plan bought for it; never its credentials.
struct VaultAccount
{
    qint64 id = 0;
    QString name;
    QString product = QStringLiteral("—");
    qint64 productId = 0;
    /// Empty when absent.
    StatusWord<VaultAccountStatus> status;
    /// Only JSON true counts.
    bool hasCredentials = false;
    /// The admin's notes; an empty text is a value too.
    std::optional<QString> description;
    std::optional<QString> planName;
    /// Calendar days as written, never moved through a time zone.
    std::optional<QDate> purchasedAt;
    std::optional<QDate> expiresAt;
    /// The two days' texts as stored, also when they do not read as dates: the form sends
    /// back what it could not read.
    std::optional<QString> purchasedAtText;
    std::optional<QString> expiresAtText;
    /// Negative once the plan has ended.
    std::optional<qint64> daysLeft;
    /// "active", "expiring", "expired" or "unknown", as the server judges the plan.
    QString planState = QStringLiteral("unknown");
    std::optional<double> cost;
    std::optional<QString> costCurrency;
    bool autoRenew = false;
    qint64 users = 0;
    std::vector<VaultAccountUse> subscriptions;

    [[nodiscard]] static VaultAccount fromJson(JsonView json);
    [[nodiscard]] static StatusWord<VaultAccountStatus> statusOf(const QString &word);

    friend bool operator==(const VaultAccount &, const VaultAccount &) = default;
};

/// A product an account can serve.
struct VaultProduct
{
    qint64 id = 0;
    QString name;

    [[nodiscard]] static VaultProduct fromJson(JsonView json);

    friend bool operator==(const VaultProduct &, const VaultProduct &) = default;
};

/// The plans list: every account of one filter, with the counts over all of them.
struct AiPlansPage : AdminList<VaultAccount>
{
    qint64 active = 0;
    qint64 expiring = 0;
    qint64 expired = 0;
    qint64 unknown = 0;
    /// How many days ahead the server counts a plan as ending soon.
    qint64 expiringDays = 0;
    /// Money paid per currency code, in the reply's order.
    QList<std::pair<QString, double>> costByCurrency;

    [[nodiscard]] static AiPlansPage fromJson(JsonView reply);

    friend bool operator==(const AiPlansPage &, const AiPlansPage &) = default;
};

/// What a create or update sends. Without `credentials` the stored ones stay as they are.
struct VaultAccountDraft
{
    qint64 productId = 0;
    QString name;
    QString description;
    QString status;
    QString planName;
    std::optional<QDate> purchasedAt;
    std::optional<QDate> expiresAt;
    /// A stored text that is no date, sent as it came where its day is not set.
    std::optional<QString> purchasedAtKept;
    std::optional<QString> expiresAtKept;
    std::optional<double> cost;
    QString costCurrency;
    bool autoRenew = false;
    std::optional<QString> credentials;

    [[nodiscard]] Json toJson() const;
};

/// One endpoint per method; failures reach the caller unchanged (ApiException, or
/// JsonParseError for a reply of the wrong shape). None of the lists is paged.
class AdminAccountsRepository
{
public:
    explicit AdminAccountsRepository(ApiClient &api)
        : m_api(api)
    { }

    /// "status" only when given.
    QCoro::Task<std::vector<VaultAccount>> list(std::optional<QString> status);
    QCoro::Task<VaultAccount> detail(qint64 id);
    /// The new account's id, when the reply names one: a created account counts as created
    /// whatever else its reply holds.
    QCoro::Task<std::optional<qint64>> create(VaultAccountDraft draft);
    QCoro::Task<> update(qint64 id, VaultAccountDraft draft);
    QCoro::Task<> archive(qint64 id);
    /// The decrypted credentials; nothing when the reply carries none. The server logs the
    /// request; the caller shows the text and keeps it nowhere else.
    QCoro::Task<std::optional<QString>> reveal(qint64 id);
    QCoro::Task<std::vector<VaultProduct>> products();
    /// "filter" unless it is "all".
    QCoro::Task<AiPlansPage> plans(QString filter);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminAccountsRepository> adminAccountsRepositoryProvider;
/// The account list's status; absent for every status. Kept while the session lasts.
extern const SessionStateProvider<std::optional<QString>> vaultStatusFilterProvider;
extern const FutureProvider<std::vector<VaultAccount>> vaultAccountsProvider;
/// Keyed by the account's id.
extern const FutureFamily<VaultAccount, qint64> vaultAccountProvider;
extern const FutureProvider<std::vector<VaultProduct>> vaultProductsProvider;
/// The plans list's filter word: "all", "expiring", "expired", "active" or "unknown".
extern const SessionStateProvider<QString> aiPlansFilterProvider;
/// The plans of the stored filter word; loads again when it changes.
extern const FutureProvider<AiPlansPage> aiPlansProvider;
