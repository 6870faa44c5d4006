#pragma once

// The online payment gateways under "/admin/payment-gateways": their settings, saving them and
// the server's connection test. Secrets travel one way, from the admin to the server: nothing
// here keeps, returns or logs a typed one.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin/admin_system.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// What the gateway editor holds: the typed text of each text or secret field by key, the one
/// switch every toggle field shares and the one mode every mode field shares.
struct GatewayDraft
{
    QMap<QString, QString> text;
    bool enabled = false;
    QString mode = QStringLiteral("sandbox");

    /// As the editor opens: text fields hold their stored value, secrets nothing, the switch
    /// the gateway's enabled flag and the mode the gateway's initial one.
    [[nodiscard]] static GatewayDraft of(const GatewaySetting &gateway);
};

/// The body of a save, in the fields' order: a toggle sends the switch, a mode the mode, a text
/// its trimmed text (empty too); a secret (or a field of unknown kind) only a non-empty trimmed
/// text, so a blank one leaves the stored value as it is.
[[nodiscard]] Json gatewaySaveBody(
    const std::vector<GatewayField> &fields, const GatewayDraft &draft);

/// One endpoint per method. The gateway's key from the server goes into the path as one
/// escaped segment: server text cannot choose which endpoint receives the secrets.
class PaymentGatewaysRepository
{
public:
    explicit PaymentGatewaysRepository(ApiClient &api)
        : m_api(api)
    { }

    /// The reply's "data" list; a reply without one has no gateways.
    QCoro::Task<std::vector<GatewaySetting>> gateways();
    /// The reply's "message", when it has one.
    QCoro::Task<std::optional<QString>> save(GatewaySetting gateway, GatewayDraft draft);
    /// Sent without a body: the test runs on what is stored. The reply's "message", if any.
    QCoro::Task<std::optional<QString>> test(QString key);

    /// "/admin/payment-gateways/" + the key as one segment; ApiException for "", "." and "..".
    [[nodiscard]] static QString gatewayPath(const QString &key);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<PaymentGatewaysRepository> paymentGatewaysRepositoryProvider;
extern const FutureProvider<std::vector<GatewaySetting>> paymentGatewaysProvider;
