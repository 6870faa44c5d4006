/*
 * Carries the member's payments, tools, subscriptions and scholarships between the server and
 * typed models. Each area has a repository provider built on the shared API client, and data
 * providers that read that repository and call one of its methods. A method builds its path,
 * awaits the client, then decodes the reply: lists go through unwrapList, single records through
 * json::dataRecord. The repositories hold just a reference to the client, so calls share no other
 * state here and the client must outlive them.
 */
#include "data/member_api.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace {

// Every list of this area comes as {"data": [objects]}; anything else is a broken reply (a
// parse failure, not an ApiException), and the server's order is kept.
template<typename T>
std::vector<T> unwrapList(const Json &reply)
{
    return json::dataListOf<T>(reply);
}

// A slug from a reply stays one path segment whatever it holds.
QString slugPath(QStringView area, const QString &slug)
{
    // `area` has to end with its own slash, as u"/tools/" does, because none is added between it
    // and the slug.
    return area + ApiClient::pathSegment(slug);
}

// `rest` brings its own leading slash: order 12 with u"/payments" gives "/orders/12/payments", and
// without `rest` the path is "/orders/12".
QString orderPath(qint64 orderId, QStringView rest = {})
{
    return QStringLiteral("/orders/") + QString::number(orderId) + rest;
}

} // namespace

// ---- payments ---------------------------------------------------------------------------

const ServiceProvider<PaymentsRepository> paymentsRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<PaymentsRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Payment>> paymentsProvider(
        [](Ref ref) { return ref.read(paymentsRepositoryProvider).list(); });

const FutureProvider<std::vector<PaymentMethod>> paymentMethodsProvider(
        [](Ref ref) { return ref.read(paymentsRepositoryProvider).methods(); });

// The order id is the family's key, so the options of two orders are separate entries.
const FutureFamily<PaymentOptions, qint64> paymentOptionsProvider(
        [](Ref ref, qint64 orderId) { return ref.read(paymentsRepositoryProvider).options(orderId); });

QCoro::Task<std::vector<Payment>> PaymentsRepository::list()
{
    co_return unwrapList<Payment>(co_await m_api.get(QStringLiteral("/payments")));
}

QCoro::Task<std::vector<PaymentMethod>> PaymentsRepository::methods()
{
    co_return unwrapList<PaymentMethod>(co_await m_api.get(QStringLiteral("/payment-methods")));
}

// The reply's content is not read: the task ending without an exception is the caller's whole sign
// of success. The arguments are taken by value, so the coroutine owns its copies while it is
// suspended.
QCoro::Task<> PaymentsRepository::submit(qint64 orderId, QString methodCode, QString reference,
                                         QString note, QString proofPath,
                                         MultipartForm::Progress progress)
{
    MultipartForm form;
    form.addField(QStringLiteral("payment_method"), methodCode);
    if (!reference.isEmpty()) {
        form.addField(QStringLiteral("transaction_reference"), reference);
    }
    if (!note.isEmpty()) {
        form.addField(QStringLiteral("note"), note);
    }
    // The content type follows the file name's extension (octet-stream when unknown).
    form.addFile(QStringLiteral("payment_proof"), proofPath);
    // Checked before the move, so a form without a listener gets no callback at all. It is
    // attached before the post, since the form is handed over there.
    if (progress) {
        form.onProgress(std::move(progress));
    }
    // The form is moved into the request and must not be used after this line.
    co_await m_api.post(orderPath(orderId, u"/payments"), std::move(form));
}

QCoro::Task<PaymentOptions> PaymentsRepository::options(qint64 orderId)
{
    const Json reply = co_await m_api.get(orderPath(orderId, u"/payment-options"));
    co_return json::dataRecord<PaymentOptions>(reply);
}

QCoro::Task<GatewayPayment> PaymentsRepository::startMobile(qint64 orderId, QString gatewayKey,
                                                            QString phone,
                                                            std::optional<QString> network)
{
    // A list of key and value pairs becomes a JSON object, which is what lets "network" be added
    // by key below. toStdString() gives UTF-8, the encoding the JSON library expects.
    Json body = {{"gateway", gatewayKey.toStdString()}, {"phone", phone.toStdString()}};
    // Tests for presence, not for content: a `network` that holds an empty text is still sent,
    // unlike the empty `reference` and `note` in submit().
    if (network) {
        body["network"] = network->toStdString();
    }
    co_return gatewayOf(co_await m_api.post(orderPath(orderId, u"/payments/mobile"),
                                            std::move(body)));
}

QCoro::Task<GatewayPayment> PaymentsRepository::startCard(qint64 orderId, QString cardName,
                                                          QString cardPhone)
{
    Json body = {{"card_name", cardName.toStdString()}, {"card_phone", cardPhone.toStdString()}};
    // Decoded like the other starts, so a caller can treat card, mobile and PayPal payments alike
    // once they have begun.
    co_return gatewayOf(co_await m_api.post(orderPath(orderId, u"/payments/card"),
                                            std::move(body)));
}

QCoro::Task<GatewayPayment> PaymentsRepository::startPayPal(qint64 orderId)
{
    // No body goes along; the order id in the path is all this start tells the server.
    co_return gatewayOf(co_await m_api.post(orderPath(orderId, u"/payments/paypal")));
}

// Takes the id of a payment, not of an order as the starts do: payment 7 is read from
// "/gateway-payments/7". Each call makes one request, so repeating it is up to the caller.
QCoro::Task<GatewayPayment> PaymentsRepository::gatewayStatus(qint64 paymentId)
{
    co_return gatewayOf(co_await m_api.get(QStringLiteral("/gateway-payments/")
                                           + QString::number(paymentId)));
}

// The one decoder behind the three starts and gatewayStatus(); a change in the shape of that
// record has to suit all four.
GatewayPayment PaymentsRepository::gatewayOf(const Json &reply)
{
    return json::dataRecord<GatewayPayment>(reply);
}

// ---- research tools ---------------------------------------------------------------------

const ServiceProvider<ToolsRepository> toolsRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<ToolsRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Tool>> toolsProvider(
        [](Ref ref) { return ref.read(toolsRepositoryProvider).list(); });

const FutureFamily<Tool, QString> toolDetailProvider(
        [](Ref ref, QString slug) { return ref.read(toolsRepositoryProvider).detail(slug); });

QCoro::Task<std::vector<Tool>> ToolsRepository::list()
{
    // The temporary reply lives until the end of this full expression, so unwrapList can safely
    // take it by reference; the tools it returns are values of their own.
    co_return unwrapList<Tool>(co_await m_api.get(QStringLiteral("/tools")));
}

QCoro::Task<Tool> ToolsRepository::detail(QString slug)
{
    const Json reply = co_await m_api.get(slugPath(u"/tools/", slug));
    co_return json::dataRecord<Tool>(reply);
}

// ---- subscriptions ----------------------------------------------------------------------

const ServiceProvider<SubscriptionsRepository> subscriptionsRepositoryProvider(
        [](ProviderContainer &c) {
            return std::make_unique<SubscriptionsRepository>(c.read(apiClientProvider));
        });

const FutureProvider<std::vector<Subscription>> subscriptionsProvider(
        [](Ref ref) { return ref.read(subscriptionsRepositoryProvider).list(); });

QCoro::Task<std::vector<Subscription>> SubscriptionsRepository::list()
{
    co_return unwrapList<Subscription>(co_await m_api.get(QStringLiteral("/subscriptions")));
}

QCoro::Task<std::optional<QString>> SubscriptionsRepository::credentials(qint64 subscriptionId)
{
    const Json reply = co_await m_api.get(QStringLiteral("/subscriptions/")
                                          + QString::number(subscriptionId));
    // A missing "data" object and missing credentials are separate cases: dataObject deals with
    // the first, and just the second is expressed by the optional.
    co_return json::optionalText(json::dataObject(reply), "credentials");
}

// ---- scholarships -----------------------------------------------------------------------

const ServiceProvider<ScholarshipsRepository> scholarshipsRepositoryProvider(
        [](ProviderContainer &c) {
            return std::make_unique<ScholarshipsRepository>(c.read(apiClientProvider));
        });

const FutureProvider<std::vector<Scholarship>> scholarshipsProvider(
        [](Ref ref) { return ref.read(scholarshipsRepositoryProvider).list(); });

// Keyed by the slug exactly as given; the encoding for the path happens later, in detail().
const FutureFamily<Scholarship, QString> scholarshipDetailProvider([](Ref ref, QString slug) {
    return ref.read(scholarshipsRepositoryProvider).detail(slug);
});

QCoro::Task<std::vector<Scholarship>> ScholarshipsRepository::list()
{
    co_return unwrapList<Scholarship>(co_await m_api.get(QStringLiteral("/scholarships")));
}

QCoro::Task<Scholarship> ScholarshipsRepository::detail(QString slug)
{
    // The slug is encoded by slugPath here, so callers pass it plain; one encoded beforehand would
    // be encoded twice.
    const Json reply = co_await m_api.get(slugPath(u"/scholarships/", slug));
    co_return json::dataRecord<Scholarship>(reply);
}
