#include "features/admin/vpn/vpn_device_card.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace vpn_device_card {

QuibAppearance appearanceOf(const QString &state)
{
    if (state == QLatin1String("online")) {
        return QuibAppearance::success;
    }
    if (state == QLatin1String("removed")) {
        return QuibAppearance::danger;
    }
    return QuibAppearance::neutral;
}

/// The text of `key`, empty when absent.
QString textOf(const Json &device, const char *key)
{
    return json::textForm(vpnField(device, key));
}

QCoro::Task<QString> removeDevice(Json device, QString reason)
{
    // Read here, so a row without a numeric id fails as the action and sends nothing.
    const qint64 id = json::requiredId(device);
    co_return co_await providers().read(adminVpnRepositoryProvider).removeDevice(id, reason);
}

QCoro::Task<QString> allowDevice(Json device)
{
    const qint64 id = json::requiredId(device);
    co_return co_await providers().read(adminVpnRepositoryProvider).allowDevice(id);
}

} // namespace vpn_device_card

DeviceCard::DeviceCard(
    const Json &device, bool showCustomer, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
    , m_device(std::make_unique<Json>(device))
    , m_onChanged(std::move(onChanged))
{
    using namespace vpn_device_card;
    setObjectName(QStringLiteral("vpnDeviceCard"));
    const QString state = textOf(device, "state");
    const QString name = nameOf(device);
    const Json &customer = vpnField(device, "customer");
    const bool leadWithCustomer = showCustomer && customer.is_object();

    const QString title = leadWithCustomer ? vpn_card::customerTitle(customer) : name;
    const QString stateText = vpnCap(Json(state.toStdString()));
    QVBoxLayout *column = vpn_card::column(child());
    column->addWidget(vpn_card::titleLine(title, new QuibBadge(stateText, appearanceOf(state))));
    QStringList notes;
    if (leadWithCustomer) {
        notes << name;
        column->addWidget(vpnNote(name));
    }
    const Json &platform = vpnField(device, "platform");
    QString detail = activityOf(device) + QStringLiteral(" · ")
        + (platform.is_null() ? QStringLiteral("—") : vpnCap(platform)) + u' '
        + textOf(device, "app_version");
    const Json &protocol = vpnField(device, "protocol");
    if (!protocol.is_null()) {
        detail += QStringLiteral(" · protocol ") + json::textForm(protocol);
    }
    notes << detail;
    column->addWidget(vpnNote(detail));
    const Json &error = vpnField(device, "last_error");
    if (!error.is_null()) {
        const QString errorLine = json::textForm(error) + QStringLiteral(" (")
            + vpnAgo(vpnField(device, "last_error_at")) + u')';
        notes << errorLine;
        QLabel *line = vpnNote(errorLine, ThemeColors::dangerText);
        line->setObjectName(QStringLiteral("deviceError"));
        column->addWidget(line);
    }
    describe({ title, stateText }, notes);

    m_buttons = new VpnCardButtons;
    if (leadWithCustomer) {
        addOpenCustomer(m_buttons, customer, m_onChanged);
    }
    if (state == QLatin1String("removed")) {
        m_buttons->add(QStringLiteral("Allow again"), "allowDevice", [this] { allow(); });
    } else {
        m_buttons->add(
            QStringLiteral("Remove"), "removeDevice", [this] { remove(); }, QuibVariant::secondary,
            ThemeColors::error);
    }
    column->addWidget(m_buttons);
}

DeviceCard::~DeviceCard() = default;

QString DeviceCard::nameOf(const Json &device)
{
    QStringList parts;
    for (const char *key : { "model", "os_version" }) {
        const QString part = vpn_device_card::textOf(device, key);
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(" · "));
    }
    const Json &platform = vpnField(device, "platform");
    return vpnCap(platform.is_null() ? Json("device") : platform);
}

QString DeviceCard::activityOf(const Json &device)
{
    const QString state = vpn_device_card::textOf(device, "state");
    if (state == QLatin1String("removed")) {
        return QStringLiteral("removed ") + vpnAgo(vpnField(device, "revoked_at"));
    }
    if (state == QLatin1String("online")) {
        const Json &since = vpnField(device, "connected_at");
        return since.is_null() ? QStringLiteral("online")
                               : QStringLiteral("connected ") + vpnAgo(since);
    }
    const Json &seen = vpnField(device, "last_seen_at");
    return seen.is_null() ? QStringLiteral("never seen") : QStringLiteral("seen ") + vpnAgo(seen);
}

void DeviceCard::remove()
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (optional). It is blocked for good, the customer is "
                         "signed out everywhere and their VPN keys change."),
        .required = false,
        .variant = QuibVariant::danger };
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("removeDevice")), m_onChanged)
        .reason(QStringLiteral("Remove device"), QStringLiteral("Remove device"), prompt)
        .sendText([device = *m_device](QString reason) {
            return vpn_device_card::removeDevice(device, std::move(reason));
        });
}

void DeviceCard::allow()
{
    m_buttons->action(
                 m_buttons->findChild<QuibButton *>(QStringLiteral("allowDevice")), m_onChanged)
        .send([device = *m_device] { return vpn_device_card::allowDevice(device); });
}
