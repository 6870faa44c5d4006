#pragma once

// The admin console's central area on the server, under "/admin": orders, payments, reports
// and accounts, with the providers its screens watch and the parse helpers every admin area
// shares.

#include "core/json.h"
#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin.h"
#include "models/admin/admin_conversation.h"
#include "models/member/chat_message.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

class ApiClient;

/// The parse helpers of every admin area, so each reads numbers and lists the same way.
namespace admin_data {

/// The key's number truncated toward zero; `fallback` when it is missing or null; any other
/// type fails (JsonParseError).
[[nodiscard]] qint64 integer(JsonView obj, std::string_view key, qint64 fallback = 0);

/// The reply's "data", which must be a list of objects, each through T::fromJson in order.
template <typename T> [[nodiscard]] std::vector<T> list(JsonView reply)
{
    return json::dataListOf<T>(reply);
}

/// The paging numbers of a list reply's "meta", as page() reads them.
void readPaging(
    JsonView reply, qint64 requested, qint64 &current, qint64 &last, std::optional<qint64> &total);

/// A page of a paged list: list() of the reply, and its optional "meta" ("current_page" and
/// "last_page" default to the page asked for; "total" is absent when missing).
template <typename T> [[nodiscard]] AdminList<T> page(JsonView reply, qint64 requested)
{
    AdminList<T> result;
    result.data = list<T>(reply);
    readPaging(reply, requested, result.currentPage, result.lastPage, result.total);
    return result;
}

} // namespace admin_data

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class AdminRepository
{
public:
    explicit AdminRepository(ApiClient &api)
        : m_api(api)
    { }

    // Orders. Filters are sent only when given; "search" only when not empty, as typed.
    QCoro::Task<AdminList<AdminOrder>> orders(std::optional<QString> status,
        std::optional<QString> kind, std::optional<QString> type, QString search, qint64 page = 1);
    QCoro::Task<AdminOrder> order(qint64 id);
    /// The receipt's address, for the browser.
    QCoro::Task<QString> orderReceiptUrl(qint64 id);
    /// Absent instructions are sent as null; an empty text clears them.
    QCoro::Task<> updateOrder(qint64 id, std::optional<QString> paymentInstructions);
    QCoro::Task<> rejectOrder(qint64 id, QString reason);
    /// The reason travels in the DELETE request's body.
    QCoro::Task<> deleteOrder(qint64 id, QString reason);

    // Payments: one page, never paged.
    QCoro::Task<AdminList<AdminPayment>> payments(std::optional<QString> status);
    QCoro::Task<AdminPayment> payment(qint64 id);
    /// Sent without a body.
    QCoro::Task<> approvePayment(qint64 id);
    /// {"reason": ...} with a reason that is not empty, else {}.
    QCoro::Task<> rejectPayment(qint64 id, std::optional<QString> reason);
    /// The bytes of a proof picture at the path its payment gave: a relative path is fetched
    /// from the API as it came, an absolute address only when it is http(s) (the token goes
    /// only to the API's origin); anything else fails with ApiException before a request.
    QCoro::Task<QByteArray> proofBytes(QString path);

    /// The whole reply, not a "data" envelope.
    QCoro::Task<AdminReports> reports(qint64 months);

    // Accounts.
    /// The list in the server's order; "search" only when not empty. Not paged.
    QCoro::Task<std::vector<AdminUser>> users(QString search);
    QCoro::Task<AdminUser> user(qint64 id);
    /// "active" or "suspended".
    QCoro::Task<> setUserStatus(qint64 id, QString status);

    // The support inbox (admin_inbox_api.cpp). "period" is sent only when set and "search"
    // only when not empty; "status" and "page" always.
    QCoro::Task<AdminInbox> conversations(
        QString status, std::optional<QString> period, QString search, qint64 page = 1);
    /// The messages of a conversation, oldest first.
    QCoro::Task<std::vector<ChatMessage>> conversation(qint64 id);
    /// The admin's reply as stored.
    QCoro::Task<ChatMessage> replyToConversation(qint64 id, QString text);
    /// The settings at the reply's top level: "enabled", "minutes" and "message".
    QCoro::Task<AutoReplySettings> autoReply();
    QCoro::Task<> saveAutoReply(bool enabled, QString message, qint64 minutes);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminRepository> adminRepositoryProvider;

// Order list filters, kept while the session lasts.
/// The status word; absent for all.
extern const SessionStateProvider<std::optional<QString>> adminOrderFilterProvider;
/// "subscription", "software", "vpn" or "tool"; absent for all.
extern const SessionStateProvider<std::optional<QString>> adminOrderKindProvider;
/// "new" or "renewal"; absent for both.
extern const SessionStateProvider<std::optional<QString>> adminOrderTypeProvider;
/// Trimmed before it is stored.
extern const SessionStateProvider<QString> adminOrderSearchProvider;
/// The first page of orders under the four filters above.
extern const FutureProvider<AdminList<AdminOrder>> adminOrdersProvider;
/// Keyed by the order's id.
extern const FutureFamily<AdminOrder, qint64> adminOrderProvider;

/// The payment status filter; starts on "pending".
extern const SessionStateProvider<std::optional<QString>> adminPaymentFilterProvider;
extern const FutureProvider<AdminList<AdminPayment>> adminPaymentsProvider;
/// Keyed by the payment's id.
extern const FutureFamily<AdminPayment, qint64> adminPaymentProvider;

/// The report period in months: 6 again once no screen watches it.
extern const StateProvider<qint64> adminReportsMonthsProvider;
extern const FutureProvider<AdminReports> adminReportsProvider;

/// The user search, trimmed.
extern const SessionStateProvider<QString> adminUsersSearchProvider;
extern const FutureProvider<std::vector<AdminUser>> adminUsersProvider;
/// Keyed by the user's id.
extern const FutureFamily<AdminUser, qint64> adminUserProvider;

// The support inbox's filters, kept while the session lasts.
/// "all", "unread", "awaiting", "replied" or "online"; always one of them.
extern const SessionStateProvider<std::optional<QString>> adminChatStatusProvider;
/// "today", "7d" or "30d"; absent for any time.
extern const SessionStateProvider<std::optional<QString>> adminChatPeriodProvider;
/// Trimmed before it is stored.
extern const SessionStateProvider<QString> adminChatSearchProvider;
/// The inbox's first page under the three filters above.
extern const FutureProvider<AdminInbox> adminConversationsProvider;
