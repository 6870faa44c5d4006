#pragma once

// The system endpoints under "/admin/": error logs, manual payment methods and all customers'
// subscriptions, with the providers and filter cells their screens watch.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin_records.h"
#include "models/admin/admin_system.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// What the payment method form sends. Texts are sent trimmed; the code only for a new method.
struct PaymentMethodDraft
{
    QString code;
    QString name;
    QString description;
    QString accountNumber;
    QString instructions;
    bool enabled = true;
    qint64 sortOrder = 0;
};

/// The "Sort order" input as a whole decimal number with an optional sign, blanks around it
/// ignored; empty reads 0. Anything else ("abc", "1.5", out of range) reads nothing: the form
/// stops there rather than send 0 in its place.
[[nodiscard]] std::optional<qint64> paymentMethodSortOrder(const QString &input);

/// The subscription list's filters: "search", "user", "product", "plan", "expires", "device",
/// "sort", each with an optional label companion (the key + "_label") that stays in the client.
using AdminSubFilters = QMap<QString, QString>;

/// The filters with `key` set to `value` and its companion to `label` (when given); an empty
/// value removes both. Any change of "product" drops "plan" and "plan_label" too.
[[nodiscard]] AdminSubFilters withSubFilter(
    AdminSubFilters filters, const QString &key, const QString &value, const QString &label = {});

/// What the subscription list asks the server for, page 1 and "Load more" alike: the filters
/// without label companions, and "status" when one is set.
[[nodiscard]] AdminSubFilters adminSubQuery(
    const AdminSubFilters &filters, const std::optional<QString> &status);

namespace admin_system_data {

/// One page of the subscription list; "meta" may be missing (`requested` stands in for its
/// page numbers, total 0, nothing to offer).
[[nodiscard]] AdminSubscriptionPage subscriptionPage(JsonView reply, qint64 requested);

} // namespace admin_system_data

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class AdminSystemRepository
{
public:
    explicit AdminSystemRepository(ApiClient &api)
        : m_api(api)
    { }

    // Error logs. "status" is always sent, "all" included.
    QCoro::Task<std::vector<ErrorLogRow>> errorLogs(QString status);
    QCoro::Task<ErrorLogDetail> errorLog(qint64 id);
    // Sent without a body; the replies are not read.
    QCoro::Task<> resolveError(qint64 id);
    QCoro::Task<> reopenError(qint64 id);
    QCoro::Task<> deleteError(qint64 id);

    // Manual payment methods.
    QCoro::Task<std::vector<AdminPaymentMethod>> paymentMethods();
    QCoro::Task<> createPaymentMethod(PaymentMethodDraft draft);
    /// The draft's code is not sent: it is given once, at creation.
    QCoro::Task<> updatePaymentMethod(qint64 id, PaymentMethodDraft draft);
    /// Streams the file at the local `path` as the one part "qr_image"; a file that cannot
    /// be read fails with ApiException before anything is sent.
    QCoro::Task<> uploadPaymentMethodQr(qint64 id, QString path);

    // All customers' subscriptions. Empty filter values are not sent; "page" always is.
    QCoro::Task<AdminSubscriptionPage> subscriptions(AdminSubFilters filters, qint64 page = 1);
    QCoro::Task<AdminSubscription> subscription(qint64 id);
    /// {"state": state}; "suspended" or "revoked".
    QCoro::Task<> setSubscriptionState(qint64 id, QString state);
    /// {"days": days}.
    QCoro::Task<> extendSubscription(qint64 id, qint64 days);

    // What the platform keeps of itself. The lists send no query: the server decides.
    QCoro::Task<std::vector<DeletedRecordRow>> deletedRecords();
    QCoro::Task<DeletedRecordDetail> deletedRecord(qint64 id);
    QCoro::Task<std::vector<ContactMessageRow>> contactMessages();
    QCoro::Task<ContactMessageRow> contactMessage(qint64 id);
    /// DELETE with the body {"reason": reason}.
    QCoro::Task<> deleteContactMessage(qint64 id, QString reason);
    QCoro::Task<std::vector<ActivityRow>> activity();
    QCoro::Task<AdminSettings> settings();
    /// {"show_error_details": value}; returns the settings as they are now, nothing when a
    /// success came with a reply that cannot be read.
    QCoro::Task<std::optional<AdminSettings>> setDev(bool value);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminSystemRepository> adminSystemRepositoryProvider;

/// "open", "resolved" or "all"; starts on "open" at every sign-in.
extern const SessionStateProvider<QString> errorLogFilterProvider;
/// The error logs under the filter above.
extern const FutureProvider<std::vector<ErrorLogRow>> errorLogsProvider;
/// Keyed by the log's id.
extern const FutureFamily<ErrorLogDetail, qint64> errorLogProvider;

extern const FutureProvider<std::vector<AdminPaymentMethod>> adminPaymentMethodsProvider;

/// The subscription list's filters; empty at every sign-in.
extern const SessionStateProvider<AdminSubFilters> adminSubFiltersProvider;
/// The status word the list shows; absent for all.
extern const SessionStateProvider<std::optional<QString>> adminSubStatusProvider;
/// The list's first page under the two cells above.
extern const FutureProvider<AdminSubscriptionPage> adminSubscriptionsProvider;
/// Keyed by the subscription's id.
extern const FutureFamily<AdminSubscription, qint64> adminSubscriptionProvider;

extern const FutureProvider<std::vector<DeletedRecordRow>> deletedRecordsProvider;
/// Keyed by the record's id.
extern const FutureFamily<DeletedRecordDetail, qint64> deletedRecordProvider;
extern const FutureProvider<std::vector<ContactMessageRow>> contactMessagesProvider;
/// Keyed by the message's id.
extern const FutureFamily<ContactMessageRow, qint64> contactMessageProvider;
extern const FutureProvider<std::vector<ActivityRow>> activityProvider;
extern const FutureProvider<AdminSettings> adminSettingsProvider;
