/*
 * Carries the payment traffic: history, manual methods, an order's options, proof upload, and
 * gateway payments. Calls that concern an order build their path with paymentsOrderPath, while a
 * running gateway payment is looked up by its own id. The mobile, card and PayPal starts and the
 * status call all end in gatewayOf, so a caller can treat a start reply and a later status reply
 * alike. Nothing here repeats the status call; polling is up to the caller.
 */
#include "data/member/payments_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace {

// `rest` has to bring its leading slash: (7, u"/payments/card") gives "/orders/7/payments/card".
// The id is a number, so it needs no escaping.
QString paymentsOrderPath(qint64 orderId, QStringView rest)
{
    return QStringLiteral("/orders/") + QString::number(orderId) + rest.toString();
}

} // namespace

const ServiceProvider<PaymentsRepository> paymentsRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<PaymentsRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Payment>> paymentsProvider(
    [](Ref ref) { return ref.read(paymentsRepositoryProvider).list(); });

const FutureProvider<std::vector<PaymentMethod>> paymentMethodsProvider(
    [](Ref ref) { return ref.read(paymentsRepositoryProvider).methods(); });

const FutureFamily<PaymentOptions, qint64> paymentOptionsProvider(
    [](Ref ref, qint64 orderId) { return ref.read(paymentsRepositoryProvider).options(orderId); });

QCoro::Task<std::vector<Payment>> PaymentsRepository::list()
{
    co_return json::dataListOf<Payment>(co_await m_api.get(QStringLiteral("/payments")));
}

QCoro::Task<std::vector<PaymentMethod>> PaymentsRepository::methods()
{
    co_return json::dataListOf<PaymentMethod>(
        co_await m_api.get(QStringLiteral("/payment-methods")));
}

// The strings are taken by value because a coroutine's frame then holds its own copies, which stay
// valid while the upload is suspended.
QCoro::Task<> PaymentsRepository::submit(qint64 orderId, QString methodCode, QString reference,
    QString note, QString proofPath, MultipartForm::Progress progress)
{
    MultipartForm form;
    form.addField(QStringLiteral("payment_method"), methodCode);
    // An empty reference is not sent as a blank field; the server sees no such field at all. The
    // note below follows the same rule.
    if (!reference.isEmpty()) {
        form.addField(QStringLiteral("transaction_reference"), reference);
    }
    if (!note.isEmpty()) {
        form.addField(QStringLiteral("note"), note);
    }
    // The content type follows the file name's extension (octet-stream when unknown).
    form.addFile(QStringLiteral("payment_proof"), proofPath);
    // The default argument is an empty callback, which is not registered with the form.
    if (progress) {
        form.onProgress(std::move(progress));
    }
    // Both the form and its callback are given away here. The reply is dropped, so the new payment
    // becomes visible only by loading the history again.
    co_await m_api.post(paymentsOrderPath(orderId, u"/payments"), std::move(form));
}

QCoro::Task<PaymentOptions> PaymentsRepository::options(qint64 orderId)
{
    const JsonDocument reply = co_await m_api.get(paymentsOrderPath(orderId, u"/payment-options"));
    co_return json::dataRecord<PaymentOptions>(reply);
}

QCoro::Task<GatewayPayment> PaymentsRepository::startMobile(
    qint64 orderId, QString gatewayKey, QString phone, std::optional<QString> network)
{
    // nlohmann::json makes an object out of a braced list when each inner element is a pair that
    // starts with a string, so this is {"gateway": ..., "phone": ...} and not an array.
    Json body = { { "gateway", gatewayKey.toStdString() }, { "phone", phone.toStdString() } };
    // Without a value the key is absent, not null; an empty but present string is still sent.
    if (network) {
        body["network"] = network->toStdString();
    }
    co_return gatewayOf(
        co_await m_api.post(paymentsOrderPath(orderId, u"/payments/mobile"), std::move(body)));
}

QCoro::Task<GatewayPayment> PaymentsRepository::startCard(
    qint64 orderId, QString cardName, QString cardPhone)
{
    Json body
        = { { "card_name", cardName.toStdString() }, { "card_phone", cardPhone.toStdString() } };
    co_return gatewayOf(
        co_await m_api.post(paymentsOrderPath(orderId, u"/payments/card"), std::move(body)));
}

QCoro::Task<GatewayPayment> PaymentsRepository::startPayPal(qint64 orderId)
{
    co_return gatewayOf(co_await m_api.post(paymentsOrderPath(orderId, u"/payments/paypal")));
}

// Takes the id of the payment, not of the order the start calls were given.
QCoro::Task<GatewayPayment> PaymentsRepository::gatewayStatus(qint64 paymentId)
{
    co_return gatewayOf(
        co_await m_api.get(QStringLiteral("/gateway-payments/") + QString::number(paymentId)));
}

GatewayPayment PaymentsRepository::gatewayOf(JsonView reply)
{
    return json::dataRecord<GatewayPayment>(reply);
}
