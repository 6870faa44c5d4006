#pragma once

// The VPN service's administration on the server, under "/admin/vpn", with the providers its
// screens watch. Reads other than the list pages are the reply's object as it came, in its
// key order; each screen reads the keys it needs.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin_vpn.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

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

    QCoro::Task<Json> overview();
    /// "q" only when not empty, then "page".
    QCoro::Task<VpnPage> customers(qint64 page, QString search);
    QCoro::Task<Json> customer(qint64 id);
    /// "filter" always, then "q" when not empty, then "page".
    QCoro::Task<VpnPage> devices(QString filter, qint64 page, QString search);
    /// "status" always, then "q" when not empty, then "page".
    QCoro::Task<VpnPage> payments(qint64 page, QString search, QString status);
    QCoro::Task<Json> plans();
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
    /// `body` goes out exactly as the plan editor built it.
    QCoro::Task<QString> updatePlan(qint64 planId, Json body);

private:
    QCoro::Task<QString> act(QString path, Json body);

    ApiClient &m_api;
};

extern const ServiceProvider<AdminVpnRepository> adminVpnRepositoryProvider;
extern const FutureProvider<Json> adminVpnOverviewProvider;
/// Keyed by the customer's id.
extern const FutureFamily<Json, qint64> adminVpnCustomerProvider;
extern const FutureProvider<Json> adminVpnPlansProvider;
