#pragma once

// The member's side of the platform beyond orders and products: payments, research tools,
// subscriptions and scholarships, one repository per server area.

#include "core/api_client.h"
#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/gateway_payment.h"
#include "models/payment.h"
#include "models/scholarship.h"
#include "models/subscription.h"
#include "models/tool.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

/// Everything about paying: the history, the manual methods and proof upload, the payment
/// options of an order, gateway starts and their status.
class PaymentsRepository
{
public:
    explicit PaymentsRepository(ApiClient &api) : m_api(api) { }

    /// The member's payments, newest first as the server sends them.
    QCoro::Task<std::vector<Payment>> list();
    /// The platform's accounts for paying outside the app.
    QCoro::Task<std::vector<PaymentMethod>> methods();
    /// Reports a manual payment with its proof picture (a local file); `reference` and
    /// `note` are left out when empty.
    QCoro::Task<> submit(qint64 orderId, QString methodCode, QString reference, QString note,
                         QString proofPath, MultipartForm::Progress progress = {});

    QCoro::Task<PaymentOptions> options(qint64 orderId);
    /// A push to `phone`; "network" is sent only when given.
    QCoro::Task<GatewayPayment> startMobile(qint64 orderId, QString gatewayKey, QString phone,
                                            std::optional<QString> network);
    QCoro::Task<GatewayPayment> startCard(qint64 orderId, QString cardName, QString cardPhone);
    QCoro::Task<GatewayPayment> startPayPal(qint64 orderId);
    QCoro::Task<GatewayPayment> gatewayStatus(qint64 paymentId);

private:
    /// The "data" object of a start or status reply.
    static GatewayPayment gatewayOf(const Json &reply);

    ApiClient &m_api;
};

extern const ServiceProvider<PaymentsRepository> paymentsRepositoryProvider;
/// The payment history; reloaded after a payment is reported or a gateway payment ends.
extern const FutureProvider<std::vector<Payment>> paymentsProvider;
extern const FutureProvider<std::vector<PaymentMethod>> paymentMethodsProvider;
/// Keyed by the order id.
extern const FutureFamily<PaymentOptions, qint64> paymentOptionsProvider;

/// The research tools on sale.
class ToolsRepository
{
public:
    explicit ToolsRepository(ApiClient &api) : m_api(api) { }

    /// Every tool, in the server's order.
    QCoro::Task<std::vector<Tool>> list();
    QCoro::Task<Tool> detail(QString slug);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ToolsRepository> toolsRepositoryProvider;
extern const FutureProvider<std::vector<Tool>> toolsProvider;
/// One tool by its slug.
extern const FutureFamily<Tool, QString> toolDetailProvider;

/// The member's subscriptions and their login details.
class SubscriptionsRepository
{
public:
    explicit SubscriptionsRepository(ApiClient &api) : m_api(api) { }

    QCoro::Task<std::vector<Subscription>> list();
    /// The subscription's login details; nothing when the server has none to give. The text
    /// is handed to the caller only: nothing here keeps or logs it.
    QCoro::Task<std::optional<QString>> credentials(qint64 subscriptionId);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<SubscriptionsRepository> subscriptionsRepositoryProvider;
extern const FutureProvider<std::vector<Subscription>> subscriptionsProvider;

/// The scholarship offers published on the platform.
class ScholarshipsRepository
{
public:
    explicit ScholarshipsRepository(ApiClient &api) : m_api(api) { }

    QCoro::Task<std::vector<Scholarship>> list();
    QCoro::Task<Scholarship> detail(QString slug);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ScholarshipsRepository> scholarshipsRepositoryProvider;
extern const FutureProvider<std::vector<Scholarship>> scholarshipsProvider;
/// One scholarship by its slug.
extern const FutureFamily<Scholarship, QString> scholarshipDetailProvider;
