/*
 * Carries out the admin's requests for orders, payments, reports and user accounts. A method
 * builds its path, query or body, awaits the client, and then either parses the reply into a model
 * or, for a change, drops it. Lists go through the admin_data helpers, whose paging part is
 * defined here and called by the page() template in the header. No method refreshes a provider, so
 * after a change the caller must reload what it shows.
 */
#include "data/admin/admin_repository.h"

#include "core/api_client.h"
#include "core/api_exception.h"

#include <QUrl>
#include <nlohmann/json.hpp>

namespace admin_api {

// The rest must bring its own slash: (u"orders", 12, u"/reject") gives "/admin/orders/12/reject".
// Area and rest go in unescaped, so pass fixed words and never typed text.
QString idPath(QStringView area, qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/") + area.toString() + u'/' + QString::number(id)
        + rest.toString();
}

// A proof's path comes from a reply. A relative one names the API and is fetched from there
// as it came; an absolute address must be http(s) with a host (the client then gives it the
// token only on the API's own origin). Anything else (another scheme, nothing) is refused.
bool isFetchableProof(const QString &path)
{
    if (path.trimmed().isEmpty()) {
        return false;
    }
    const QUrl url(path, QUrl::TolerantMode);
    if (url.scheme().isEmpty()) {
        return true;
    }
    const QString scheme = url.scheme().toLower();
    // The strict parse comes on top of the tolerant one above, which mends bad input: an address
    // with a bare space in its path gets through the first and is refused here. An http address
    // without a host is refused too.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && QUrl(path, QUrl::StrictMode).isValid() && !url.host().isEmpty();
}

} // namespace admin_api

namespace admin_data {

qint64 integer(JsonView obj, std::string_view key, qint64 fallback)
{
    return json::integer(obj, key, fallback);
}

// Without "meta", the page asked for stands in for both numbers: asking for page 3 gives current 3
// and last 3 with no total, so the list appears to end there. If a number has the wrong type, the
// outputs may be half written; page() discards them along with its local result.
void readPaging(
    JsonView reply, qint64 requested, qint64 &current, qint64 &last, std::optional<qint64> &total)
{
    const std::optional<JsonView> meta = json::optionalObject(json::object(reply), "meta");
    // A named local, so that it lives as long as the view that may be taken from it.
    const Json empty = Json::object();
    const JsonView numbers = meta ? *meta : empty;
    try {
        current = integer(numbers, "current_page", requested);
        last = integer(numbers, "last_page", requested);
        total = json::optionalInteger(numbers, "total");
    } catch (const JsonParseError &e) {
        // The readers above know only the inner key, so the error is passed on with "meta" added
        // to it.
        throw e.inside("meta");
    }
}

} // namespace admin_data

QCoro::Task<AdminList<AdminOrder>> AdminRepository::orders(std::optional<QString> status,
    std::optional<QString> kind, std::optional<QString> type, QString search, qint64 page)
{
    ApiClient::Query query;
    // Only absence leaves a filter out; a filter that is present but empty is still sent. Status
    // "pending" with no other filter and an empty search asks for status=pending and page=1.
    if (status) {
        query.append({ QStringLiteral("status"), *status });
    }
    if (kind) {
        query.append({ QStringLiteral("kind"), *kind });
    }
    if (type) {
        query.append({ QStringLiteral("type"), *type });
    }
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("search"), search });
    }
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/orders"), std::move(query));
    // The page number is passed again as the fallback for a reply without paging numbers.
    co_return admin_data::page<AdminOrder>(reply, page);
}

QCoro::Task<AdminOrder> AdminRepository::order(qint64 id)
{
    co_return json::dataRecord<AdminOrder>(co_await m_api.get(admin_api::idPath(u"orders", id)));
}

QCoro::Task<QString> AdminRepository::orderReceiptUrl(qint64 id)
{
    const JsonDocument reply
        = co_await m_api.get(admin_api::idPath(u"orders", id, u"/receipt-url"));
    // The address is read from the top level of the reply, not from a "data" record.
    co_return json::requiredText(json::object(reply), "url");
}

QCoro::Task<> AdminRepository::updateOrder(qint64 id, std::optional<QString> paymentInstructions)
{
    Json body = Json::object();
    // Both branches are wrapped in Json because the conditional needs one common type; a bare
    // nullptr would not match the text. The key is sent in either case.
    body["payment_instructions"]
        = paymentInstructions ? Json(paymentInstructions->toStdString()) : Json(nullptr);
    co_await m_api.put(admin_api::idPath(u"orders", id), std::move(body));
}

QCoro::Task<> AdminRepository::rejectOrder(qint64 id, QString reason)
{
    // Named: g++ 12 mishandles temporaries inside a co_await.
    Json body = { { "reason", reason.toStdString() } };
    co_await m_api.post(admin_api::idPath(u"orders", id, u"/reject"), std::move(body));
}

QCoro::Task<> AdminRepository::deleteOrder(qint64 id, QString reason)
{
    // Unlike rejectPayment(), this sends the reason even when it is empty, and as it was typed.
    Json body = { { "reason", reason.toStdString() } };
    co_await m_api.del(admin_api::idPath(u"orders", id), std::move(body));
}

QCoro::Task<AdminList<AdminPayment>> AdminRepository::payments(std::optional<QString> status)
{
    ApiClient::Query query;
    if (status) {
        query.append({ QStringLiteral("status"), *status });
    }
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/payments"), std::move(query));
    // One page whatever "meta" says: the list offers no further page.
    AdminList<AdminPayment> page;
    // Only the rows are filled in; the paging fields keep the defaults of AdminList and say
    // nothing about the server's list.
    page.data = admin_data::list<AdminPayment>(reply);
    co_return page;
}

QCoro::Task<AdminPayment> AdminRepository::payment(qint64 id)
{
    co_return json::dataRecord<AdminPayment>(
        co_await m_api.get(admin_api::idPath(u"payments", id)));
}

QCoro::Task<> AdminRepository::approvePayment(qint64 id)
{
    co_await m_api.post(admin_api::idPath(u"payments", id, u"/approve"));
}

QCoro::Task<> AdminRepository::rejectPayment(qint64 id, std::optional<QString> reason)
{
    Json body = Json::object();
    // An absent and an empty reason are treated alike. The text is not trimmed, so one of spaces
    // alone counts as a reason and is sent.
    if (reason && !reason->isEmpty()) {
        body["reason"] = reason->toStdString();
    }
    co_await m_api.post(admin_api::idPath(u"payments", id, u"/reject"), std::move(body));
}

QCoro::Task<QByteArray> AdminRepository::proofBytes(QString path)
{
    if (!admin_api::isFetchableProof(path)) {
        // Raised as an ApiException, so a caller that handles failed requests handles a refused
        // address in the same way.
        throw ApiException(QStringLiteral("This proof cannot be shown: its address is invalid."));
    }
    co_return co_await m_api.getBytes(std::move(path));
}

QCoro::Task<AdminReports> AdminRepository::reports(qint64 months)
{
    ApiClient::Query query { { QStringLiteral("months"), months } };
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/reports"), std::move(query));
    co_return AdminReports::fromJson(reply);
}

QCoro::Task<std::vector<AdminUser>> AdminRepository::users(QString search)
{
    ApiClient::Query query;
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("search"), search });
    }
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/users"), std::move(query));
    co_return admin_data::list<AdminUser>(reply);
}

QCoro::Task<AdminUser> AdminRepository::user(qint64 id)
{
    co_return json::dataRecord<AdminUser>(co_await m_api.get(admin_api::idPath(u"users", id)));
}

// The word is not checked here; whatever the caller passes goes to the server.
QCoro::Task<> AdminRepository::setUserStatus(qint64 id, QString status)
{
    Json body = { { "status", status.toStdString() } };
    co_await m_api.post(admin_api::idPath(u"users", id, u"/status"), std::move(body));
}
