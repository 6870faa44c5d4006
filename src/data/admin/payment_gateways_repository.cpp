/*
 * Lists the gateways, opens one as an editable draft and sends the draft back as a JSON body.
 * GatewayDraft::of and gatewaySaveBody switch on the same field kinds, one to fill the draft and
 * the other to choose what each field sends, so a change to one usually needs its match in the
 * other. Saving and testing share gatewayPath, and the test takes only a key, so edits have to be
 * saved before it can use them.
 */
#include "data/admin/payment_gateways_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

GatewayDraft GatewayDraft::of(const GatewaySetting &gateway)
{
    GatewayDraft draft;
    for (const GatewayField &field : gateway.fields) {
        switch (field.kind()) {
        case GatewayFieldKind::Text:
            draft.text.insert(field.key, field.value.value_or(QString()));
            break;
        // The entry starts empty even if the field carries a value, and gatewaySaveBody reads that
        // emptiness as unchanged.
        case GatewayFieldKind::Secret:
            draft.text.insert(field.key, QString());
            break;
        // These kinds have no text of their own; the enabled flag and the mode set after the loop
        // stand for them.
        case GatewayFieldKind::Toggle:
        case GatewayFieldKind::Mode:
            break;
        }
    }
    draft.enabled = gateway.enabled;
    draft.mode = gateway.initialMode();
    return draft;
}

Json gatewaySaveBody(const std::vector<GatewayField> &fields, const GatewayDraft &draft)
{
    Json body = Json::object();
    for (const GatewayField &field : fields) {
        const std::string key = field.key.toStdString();
        switch (field.kind()) {
        // Each toggle field gets the same value: with two of them and the switch on, both keys are
        // sent as true.
        case GatewayFieldKind::Toggle:
            body[key] = draft.enabled;
            break;
        case GatewayFieldKind::Mode:
            body[key] = draft.mode.toStdString();
            break;
        case GatewayFieldKind::Text:
            // QMap::value gives an empty text for a key the draft lacks, so such a field is still
            // sent, as "".
            body[key] = draft.text.value(field.key).trimmed().toStdString();
            break;
        case GatewayFieldKind::Secret:
            // "  " leaves the key out of the body altogether, while " abc " sends "abc".
            if (const QString typed = draft.text.value(field.key).trimmed(); !typed.isEmpty()) {
                body[key] = typed.toStdString();
            }
            break;
        }
    }
    return body;
}

QString PaymentGatewaysRepository::gatewayPath(const QString &key)
{
    return QStringLiteral("/admin/payment-gateways/") + ApiClient::pathSegment(key);
}

QCoro::Task<std::vector<GatewaySetting>> PaymentGatewaysRepository::gateways()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/payment-gateways"));
    co_return json::listOf<GatewaySetting>(json::object(reply), "data");
}

QCoro::Task<std::optional<QString>> PaymentGatewaysRepository::save(
    GatewaySetting gateway, GatewayDraft draft)
{
    // The path comes first, so a key that gatewayPath rejects ends the call before a body with
    // typed secrets is built or sent.
    QString path = gatewayPath(gateway.key);
    Json body = gatewaySaveBody(gateway.fields, draft);
    const JsonDocument reply = co_await m_api.put(std::move(path), std::move(body));
    co_return ServerMessage::fromJson(reply).text;
}

QCoro::Task<std::optional<QString>> PaymentGatewaysRepository::test(QString key)
{
    QString path = gatewayPath(key) + QStringLiteral("/test");
    const JsonDocument reply = co_await m_api.post(std::move(path));
    co_return ServerMessage::fromJson(reply).text;
}

const ServiceProvider<PaymentGatewaysRepository> paymentGatewaysRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<PaymentGatewaysRepository>(c.read(apiClientProvider));
    });

const FutureProvider<std::vector<GatewaySetting>> paymentGatewaysProvider(
    [](Ref ref) { return ref.read(paymentGatewaysRepositoryProvider).gateways(); });
