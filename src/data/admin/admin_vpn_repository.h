#pragma once

// The VPN service's administration on the server, under "/admin/vpn", with the providers its
// screens watch.

#include "core/providers/provider_container.h"
#include "models/admin/admin_vpn.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

/// What a plan's save sends, in this key order.
struct VpnPlanBody
{
    QString name;
    qint64 days = 0;
    qint64 maxDevices = 0;
    double priceUsd = 0;
    double priceCny = 0;
    double priceTzs = 0;
    bool isActive = false;

    friend bool operator==(const VpnPlanBody &, const VpnPlanBody &) = default;
};

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape. Every action gives
/// the reply's "message", or "Done." ("Saved." for a plan) without one; a "message" that is
/// no text fails. Reasons and notes go out as given: the prompts trimmed them.
class AdminVpnRepository
{
public:
    explicit AdminVpnRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<VpnOverview> overview();
    /// "q" only when not empty, then "page".
    QCoro::Task<AdminList<VpnCustomer>> customers(qint64 page, QString search);
    QCoro::Task<VpnCustomerDetail> customer(qint64 id);
    /// "filter" always, then "q" when not empty, then "page".
    QCoro::Task<AdminList<VpnDevice>> devices(QString filter, qint64 page, QString search);
    /// "status" always, then "q" when not empty, then "page".
    QCoro::Task<AdminList<VpnPayment>> payments(qint64 page, QString search, QString status);
    QCoro::Task<VpnPlans> plans();
    QCoro::Task<QByteArray> proofBytes(qint64 paymentId);

    QCoro::Task<QString> retryOrder(qint64 orderId);
    QCoro::Task<QString> grantPlan(qint64 customerId, QString planCode, QString note);
    QCoro::Task<QString> setCustomerStatus(
        qint64 customerId, QString status, std::optional<QString> reason);
    QCoro::Task<QString> suspend(qint64 subscriptionId, QString reason);
    QCoro::Task<QString> restore(qint64 subscriptionId);
    QCoro::Task<QString> extend(qint64 subscriptionId, qint64 days);
    QCoro::Task<QString> removeDevice(qint64 deviceId, QString reason);
    QCoro::Task<QString> allowDevice(qint64 deviceId);
    QCoro::Task<QString> approvePayment(qint64 paymentId);
    QCoro::Task<QString> rejectPayment(qint64 paymentId, QString reason);
    QCoro::Task<QString> syncPlans();
    QCoro::Task<QString> updatePlan(qint64 planId, VpnPlanBody body);

private:
    QCoro::Task<QString> act(QString path, Json body);

    ApiClient &m_api;
};

extern const ServiceProvider<AdminVpnRepository> adminVpnRepositoryProvider;
extern const FutureProvider<VpnOverview> adminVpnOverviewProvider;
/// Keyed by the customer's id.
extern const FutureFamily<VpnCustomerDetail, qint64> adminVpnCustomerProvider;
extern const FutureProvider<VpnPlans> adminVpnPlansProvider;
