/*
 * Builds a widget card for one VPN device and runs its remove and allow actions. The constructor
 * works out the texts from the record, lays them out as title, notes and buttons, and passes the
 * same texts to describe(). After that the card keeps just the id, the callback and the button
 * bar, not the record. A press leads to remove() or allow(), which find their button by object
 * name and send the request through the coroutines in vpn_device_card.
 */
#include "features/admin/vpn/vpn_device_card.h"

#include "data/admin/admin_vpn_api.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vpn_device_card {

QuibAppearance appearanceOf(const StatusWord<VpnDeviceState> &state)
{
    switch (state.kind) {
    case VpnDeviceState::Online:
        return QuibAppearance::success;
    case VpnDeviceState::Removed:
        return QuibAppearance::danger;
    default:
        return QuibAppearance::neutral;
    }
}

// The arguments are taken by value so that the coroutine's frame owns them across the co_await.
QCoro::Task<QString> removeDevice(VpnId device, QString reason)
{
    // Read here, so a row without a numeric id fails as the action and sends nothing.
    const qint64 id = device.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).removeDevice(id, reason);
}

QCoro::Task<QString> allowDevice(VpnId device)
{
    const qint64 id = device.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).allowDevice(id);
}

} // namespace vpn_device_card

DeviceCard::DeviceCard(
    const VpnDevice &device, bool showCustomer, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
    , m_id(device.id)
    , m_onChanged(std::move(onChanged))
{
    using namespace vpn_device_card;
    setObjectName(QStringLiteral("vpnDeviceCard"));
    const QString name = nameOf(device);
    // Both conditions are needed: a device without a customer falls back to its own name as the
    // title even when showCustomer is set.
    const bool leadWithCustomer = showCustomer && device.customer;

    const QString title = leadWithCustomer ? device.customer->title() : name;
    const QString stateText = vpnCap(device.state.text);
    QVBoxLayout *column = vpn_card::column(child());
    column->addWidget(
        vpn_card::titleLine(title, new QuibBadge(stateText, appearanceOf(device.state))));
    QStringList notes;
    // With the customer in the title, the device's name moves down to the first note, so it is
    // still shown.
    if (leadWithCustomer) {
        notes << name;
        column->addWidget(vpnNote(name));
    }
    // A device on "android" with app version "1.4" that has not been seen gives "never seen ·
    // Android 1.4"; an unknown platform shows as a dash before the version.
    QString detail = activityOf(device) + QStringLiteral(" · ")
        + (device.platform ? vpnCap(*device.platform) : QStringLiteral("—")) + u' '
        + device.appVersion;
    if (device.protocol) {
        detail += QStringLiteral(" · protocol ") + *device.protocol;
    }
    notes << detail;
    column->addWidget(vpnNote(detail));
    if (device.lastError) {
        const QString errorLine
            = *device.lastError + QStringLiteral(" (") + vpnAgo(device.lastErrorAt) + u')';
        notes << errorLine;
        QLabel *line = vpnNote(errorLine, ThemeColors::dangerText);
        line->setObjectName(QStringLiteral("deviceError"));
        column->addWidget(line);
    }
    // The notes were gathered alongside the labels, in the same order. A line added to the column
    // must be added to notes too, or the description falls behind the card.
    describe({ title, stateText }, notes);

    m_buttons = new VpnCardButtons;
    if (leadWithCustomer) {
        addOpenCustomer(m_buttons, device.customer, m_onChanged);
    }
    // The second argument is the object name that allow() and remove() search for with
    // findChild(), so the strings must stay the same in both places.
    if (device.state.is(VpnDeviceState::Removed)) {
        m_buttons->add(QStringLiteral("Allow again"), "allowDevice", [this] { allow(); });
    } else {
        m_buttons->add(
            QStringLiteral("Remove"), "removeDevice", [this] { remove(); }, QuibVariant::secondary,
            ThemeColors::error);
    }
    column->addWidget(m_buttons);
}

DeviceCard::~DeviceCard() = default;

QString DeviceCard::nameOf(const VpnDevice &device)
{
    QStringList parts;
    // Empty parts are skipped so no stray separator appears: model "Pixel 8" without an OS version
    // gives "Pixel 8". With both empty, the platform or the word "Device" stands in.
    for (const QString &part : { device.model, device.osVersion }) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(" · "));
    }
    return vpnCap(device.platform.value_or(QStringLiteral("device")));
}

QString DeviceCard::activityOf(const VpnDevice &device)
{
    if (device.state.is(VpnDeviceState::Removed)) {
        return QStringLiteral("removed ") + vpnAgo(device.revokedAt);
    }
    if (device.state.is(VpnDeviceState::Online)) {
        // A time that was not sent cannot be put as an age, so the plain word is used instead.
        return device.connectedAt.sent ? QStringLiteral("connected ") + vpnAgo(device.connectedAt)
                                       : QStringLiteral("online");
    }
    return device.lastSeenAt.sent ? QStringLiteral("seen ") + vpnAgo(device.lastSeenAt)
                                  : QStringLiteral("never seen");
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
        .sendText([id = m_id](QString reason) {
            return vpn_device_card::removeDevice(id, std::move(reason));
        });
}

void DeviceCard::allow()
{
    m_buttons->action(
                 m_buttons->findChild<QuibButton *>(QStringLiteral("allowDevice")), m_onChanged)
        .send([id = m_id] { return vpn_device_card::allowDevice(id); });
}
