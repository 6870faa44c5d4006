#pragma once

#include "core/api_client.h"
#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/member/gateway_payment.h"
#include "models/member/payment.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

/// Everything about paying: the history, the manual methods and proof upload, the payment
/// options of an order, gateway starts and their status.
class PaymentsRepository
{
public:
    explicit PaymentsRepository(ApiClient &api)
        : m_api(api)
    { }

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
    QCoro::Task<GatewayPayment> startMobile(
        qint64 orderId, QString gatewayKey, QString phone, std::optional<QString> network);
    QCoro::Task<GatewayPayment> startCard(qint64 orderId, QString cardName, QString cardPhone);
    QCoro::Task<GatewayPayment> startPayPal(qint64 orderId);
    QCoro::Task<GatewayPayment> gatewayStatus(qint64 paymentId);

private:
    /// The "data" object of a start or status reply.
    static GatewayPayment gatewayOf(JsonView reply);

    ApiClient &m_api;
};

extern const ServiceProvider<PaymentsRepository> paymentsRepositoryProvider;
/// The payment history; reloaded after a payment is reported or a gateway payment ends.
extern const FutureProvider<std::vector<Payment>> paymentsProvider;
extern const FutureProvider<std::vector<PaymentMethod>> paymentMethodsProvider;
/// Keyed by the order id.
extern const FutureFamily<PaymentOptions, qint64> paymentOptionsProvider;
