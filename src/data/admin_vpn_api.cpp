/*
 * Carries out the VPN administration calls and supplies the providers that load its data. Reads
 * await the reply and give back a checked JSON object, a VpnPage or raw bytes. Most actions only
 * build a path and a body and pass them to act(), which posts them and picks the notice text;
 * updatePlan() does this itself because it sends a PUT. The repository does not touch the
 * providers, so data already loaded is not refreshed by an action alone.
 */
#include "data/admin_vpn_api.h"
#include "data/server_message.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_vpn_api {

const QString kRoot = QStringLiteral("/admin/vpn");

/// An id enters a path as its digits only, so no reply text can reach the path.
QString pathOf(QStringView area, qint64 id, QStringView rest = {})
{
    // "orders", 12 and "/retry" give "/admin/vpn/orders/12/retry". `area` comes without slashes,
    // `rest` with a leading one; an empty `rest` ends the path at the id.
    return kRoot + u'/' + area.toString() + u'/' + QString::number(id) + rest.toString();
}

/// A map read: the reply must be an object.
Json objectOf(JsonView reply)
{
    return json::tree(json::object(reply));
}

void addSearch(ApiClient::Query &query, const QString &search)
{
    // Only a truly empty text is left out; a search of blanks would be sent as it is.
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
}

Json reasonBody(const QString &reason)
{
    Json body = Json::object();
    // An empty reason leaves the body as {}, so the server sees no "reason" key rather than an
    // empty one.
    if (!reason.isEmpty()) {
        body["reason"] = reason.toStdString();
    }
    return body;
}

} // namespace admin_vpn_api

// Both parameters are taken by value so that they live in the coroutine's own frame. The callers
// are plain functions that return this task, and their locals are gone while the request may still
// be running.
QCoro::Task<QString> AdminVpnRepository::act(QString path, Json body)
{
    const JsonDocument reply = co_await m_api.post(std::move(path), std::move(body));
    // Reached only after the post succeeded; an exception from it passes through the co_await to
    // whoever awaits the action.
    co_return messageOr(reply, QStringLiteral("Done."));
}

QCoro::Task<Json> AdminVpnRepository::overview()
{
    // The awaited reply is a temporary that lives to the end of this statement, long enough for
    // objectOf() to build its own Json from it. A view of the reply must not be kept any longer.
    co_return admin_vpn_api::objectOf(co_await m_api.get(admin_vpn_api::kRoot));
}

QCoro::Task<VpnPage> AdminVpnRepository::customers(qint64 page, QString search)
{
    ApiClient::Query query;
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/customers"), std::move(query));
    co_return VpnPage::fromJson(reply);
}

QCoro::Task<Json> AdminVpnRepository::customer(qint64 id)
{
    co_return admin_vpn_api::objectOf(co_await m_api.get(admin_vpn_api::pathOf(u"customers", id)));
}

QCoro::Task<VpnPage> AdminVpnRepository::devices(QString filter, qint64 page, QString search)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("filter"), filter });
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/devices"), std::move(query));
    co_return VpnPage::fromJson(reply);
}

QCoro::Task<VpnPage> AdminVpnRepository::payments(qint64 page, QString search, QString status)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("status"), status });
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/payments"), std::move(query));
    co_return VpnPage::fromJson(reply);
}

QCoro::Task<Json> AdminVpnRepository::plans()
{
    co_return admin_vpn_api::objectOf(
        co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/plans")));
}

QCoro::Task<QByteArray> AdminVpnRepository::proofBytes(qint64 paymentId)
{
    // The proof is handed on as raw bytes, with no JSON parsing and no check of the shape. The
    // inner co_await gets the bytes, the co_return delivers them.
    co_return co_await m_api.getBytes(admin_vpn_api::pathOf(u"payments", paymentId, u"/proof"));
}

QCoro::Task<QString> AdminVpnRepository::retryOrder(qint64 orderId)
{
    // Json::object() makes the body {}; a default Json would be sent as null.
    return act(admin_vpn_api::pathOf(u"orders", orderId, u"/retry"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::grantPlan(
    qint64 customerId, QString planCode, QString note)
{
    // The double braces matter: nlohmann::json reads a list of text and value pairs as an object,
    // here {"plan_code": ...}.
    Json body = { { "plan_code", planCode.toStdString() } };
    if (!note.isEmpty()) {
        body["note"] = note.toStdString();
    }
    return act(admin_vpn_api::pathOf(u"customers", customerId, u"/grant"), std::move(body));
}

QCoro::Task<QString> AdminVpnRepository::setCustomerStatus(
    qint64 customerId, QString status, std::optional<QString> reason)
{
    Json body = { { "status", status.toStdString() } };
    // A missing reason and an empty one are treated alike: the body then holds just "status".
    if (reason && !reason->isEmpty()) {
        body["reason"] = reason->toStdString();
    }
    return act(admin_vpn_api::pathOf(u"customers", customerId, u"/status"), std::move(body));
}

QCoro::Task<QString> AdminVpnRepository::suspend(qint64 subscriptionId, QString reason)
{
    return act(admin_vpn_api::pathOf(u"subscriptions", subscriptionId, u"/suspend"),
        admin_vpn_api::reasonBody(reason));
}

QCoro::Task<QString> AdminVpnRepository::restore(qint64 subscriptionId)
{
    return act(
        admin_vpn_api::pathOf(u"subscriptions", subscriptionId, u"/restore"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::extend(qint64 subscriptionId, qint64 days)
{
    // The count goes out as a JSON number, so 30 days become {"days": 30}.
    Json body = { { "days", days } };
    return act(
        admin_vpn_api::pathOf(u"subscriptions", subscriptionId, u"/extend"), std::move(body));
}

QCoro::Task<QString> AdminVpnRepository::removeDevice(qint64 deviceId, QString reason)
{
    return act(
        admin_vpn_api::pathOf(u"devices", deviceId, u"/remove"), admin_vpn_api::reasonBody(reason));
}

QCoro::Task<QString> AdminVpnRepository::allowDevice(qint64 deviceId)
{
    return act(admin_vpn_api::pathOf(u"devices", deviceId, u"/allow"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::approvePayment(qint64 paymentId)
{
    return act(admin_vpn_api::pathOf(u"payments", paymentId, u"/approve"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::rejectPayment(qint64 paymentId, QString reason)
{
    // "reason" is set even when empty, so reasonBody(), which would drop it, is not used here.
    Json body = { { "reason", reason.toStdString() } };
    return act(admin_vpn_api::pathOf(u"payments", paymentId, u"/reject"), std::move(body));
}

QCoro::Task<QString> AdminVpnRepository::syncPlans()
{
    // This action concerns all plans and has no id, so the path is joined by hand instead of
    // through pathOf().
    return act(admin_vpn_api::kRoot + QStringLiteral("/plans/sync"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::updatePlan(qint64 planId, Json body)
{
    // Kept apart from act() for two reasons: the method is PUT, and the fallback text is "Saved.".
    const JsonDocument reply = co_await m_api.put(admin_vpn_api::pathOf(u"plans", planId), std::move(body));
    co_return messageOr(reply, QStringLiteral("Saved."));
}

const ServiceProvider<AdminVpnRepository> adminVpnRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminVpnRepository>(c.read(apiClientProvider));
});

const FutureProvider<Json> adminVpnOverviewProvider(
    [](Ref ref) { return ref.read(adminVpnRepositoryProvider).overview(); });

// Each customer id has its own entry, so loading one customer leaves the others as they are.
const FutureFamily<Json, qint64> adminVpnCustomerProvider(
    [](Ref ref, qint64 id) { return ref.read(adminVpnRepositoryProvider).customer(id); });

// The loader watches nothing. After syncPlans() or updatePlan() a fresh list has to be asked for
// by the caller.
const FutureProvider<Json> adminVpnPlansProvider(
    [](Ref ref) { return ref.read(adminVpnRepositoryProvider).plans(); });
