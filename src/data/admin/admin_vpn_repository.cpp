/*
 * Sends the VPN administration requests to the server and turns the replies into typed records or
 * a short message. Reads go out as GET and come back parsed, except for the payment proof, which
 * is handed on as raw bytes. Writes build a small JSON body and, apart from the plan update, go
 * through act, which posts it and picks the text to show. The helpers at the top keep paths,
 * searches and reasons alike across the methods. The providers at the end wrap three of the reads
 * and find the repository through their own provider.
 */
#include "data/admin/admin_vpn_repository.h"
#include "data/server_message.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_vpn_api {

const QString kRoot = QStringLiteral("/admin/vpn");

/// An id enters a path as its digits only, so no reply text can reach the path.
QString pathOf(QStringView area, qint64 id, QStringView rest = {})
{
    // `area` comes without slashes and `rest` with its leading one: pathOf(u"payments", 7,
    // u"/proof") gives "/admin/vpn/payments/7/proof".
    return kRoot + u'/' + area.toString() + u'/' + QString::number(id) + rest.toString();
}

void addSearch(ApiClient::Query &query, const QString &search)
{
    // Appends at the point of the call, so where a caller puts addSearch decides where "q" stands
    // in its query.
    if (!search.isEmpty()) {
        query.append({ QStringLiteral("q"), search });
    }
}

Json reasonBody(const QString &reason)
{
    // Starts as an object so that an empty reason sends {}; a default Json would be null.
    Json body = Json::object();
    if (!reason.isEmpty()) {
        body["reason"] = reason.toStdString();
    }
    return body;
}

} // namespace admin_vpn_api

// Takes path and body by value, so they live in the coroutine's own frame while the request runs.
// The plain methods below can therefore build them as temporaries and return at once.
QCoro::Task<QString> AdminVpnRepository::act(QString path, Json body)
{
    const JsonDocument reply = co_await m_api.post(std::move(path), std::move(body));
    co_return messageOr(reply, QStringLiteral("Done."));
}

QCoro::Task<VpnOverview> AdminVpnRepository::overview()
{
    // The reply is a temporary that lives to the end of the whole expression, so it is still there
    // while fromJson reads it.
    co_return VpnOverview::fromJson(co_await m_api.get(admin_vpn_api::kRoot));
}

QCoro::Task<AdminList<VpnCustomer>> AdminVpnRepository::customers(qint64 page, QString search)
{
    ApiClient::Query query;
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/customers"), std::move(query));
    co_return vpnPageOf<VpnCustomer>(reply);
}

QCoro::Task<VpnCustomerDetail> AdminVpnRepository::customer(qint64 id)
{
    co_return VpnCustomerDetail::fromJson(
        co_await m_api.get(admin_vpn_api::pathOf(u"customers", id)));
}

QCoro::Task<AdminList<VpnDevice>> AdminVpnRepository::devices(
    QString filter, qint64 page, QString search)
{
    ApiClient::Query query;
    // Goes out even when empty, unlike the search.
    query.append({ QStringLiteral("filter"), filter });
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/devices"), std::move(query));
    co_return vpnPageOf<VpnDevice>(reply);
}

QCoro::Task<AdminList<VpnPayment>> AdminVpnRepository::payments(
    qint64 page, QString search, QString status)
{
    ApiClient::Query query;
    query.append({ QStringLiteral("status"), status });
    admin_vpn_api::addSearch(query, search);
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/payments"), std::move(query));
    co_return vpnPageOf<VpnPayment>(reply);
}

QCoro::Task<VpnPlans> AdminVpnRepository::plans()
{
    co_return VpnPlans::fromJson(
        co_await m_api.get(admin_vpn_api::kRoot + QStringLiteral("/plans")));
}

QCoro::Task<QByteArray> AdminVpnRepository::proofBytes(qint64 paymentId)
{
    // The proof is a file and not JSON, so it skips the parsing that get and post replies go
    // through.
    co_return co_await m_api.getBytes(admin_vpn_api::pathOf(u"payments", paymentId, u"/proof"));
}

QCoro::Task<QString> AdminVpnRepository::retryOrder(qint64 orderId)
{
    // Not a coroutine itself: act's task goes straight to the caller, and a failure shows when
    // that task is awaited.
    return act(admin_vpn_api::pathOf(u"orders", orderId, u"/retry"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::grantPlan(
    qint64 customerId, QString planCode, QString note)
{
    // The double braces make an object with one member, {"plan_code": "..."}, to which the note is
    // added only when there is one.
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
    // No reason and an empty reason end the same way, with the key left out. The presence test has
    // to come first, because the second test reads the optional's value.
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
    // A number and not text: 30 gives {"days": 30}.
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
    // Built here and not with reasonBody, which would drop the key for an empty reason; a
    // rejection carries "reason" in every case.
    Json body = { { "reason", reason.toStdString() } };
    return act(admin_vpn_api::pathOf(u"payments", paymentId, u"/reject"), std::move(body));
}

QCoro::Task<QString> AdminVpnRepository::syncPlans()
{
    return act(admin_vpn_api::kRoot + QStringLiteral("/plans/sync"), Json::object());
}

QCoro::Task<QString> AdminVpnRepository::updatePlan(qint64 planId, VpnPlanBody plan)
{
    // Every field goes out on each save, so the caller fills in the whole plan: a price left at
    // its default is sent as 0, and an untouched isActive as false.
    Json body = Json::object();
    body["name"] = plan.name.toStdString();
    body["days"] = plan.days;
    body["max_devices"] = plan.maxDevices;
    body["price_usd"] = plan.priceUsd;
    body["price_cny"] = plan.priceCny;
    body["price_tzs"] = plan.priceTzs;
    body["is_active"] = plan.isActive;
    // A PUT with its own fallback text, which is why it does not go through act.
    const JsonDocument reply
        = co_await m_api.put(admin_vpn_api::pathOf(u"plans", planId), std::move(body));
    co_return messageOr(reply, QStringLiteral("Saved."));
}

// The repository holds the client by reference, so the client has to outlive it.
const ServiceProvider<AdminVpnRepository> adminVpnRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminVpnRepository>(c.read(apiClientProvider));
});

// None of the repository's actions invalidates this provider or the two below; whoever runs an
// action also refreshes what it changed.
const FutureProvider<VpnOverview> adminVpnOverviewProvider(
    [](Ref ref) { return ref.read(adminVpnRepositoryProvider).overview(); });

const FutureFamily<VpnCustomerDetail, qint64> adminVpnCustomerProvider(
    [](Ref ref, qint64 id) { return ref.read(adminVpnRepositoryProvider).customer(id); });

const FutureProvider<VpnPlans> adminVpnPlansProvider(
    [](Ref ref) { return ref.read(adminVpnRepositoryProvider).plans(); });
