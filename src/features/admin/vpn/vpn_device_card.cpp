#include "features/admin/vpn/vpn_device_card.h"

#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_device_row.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceCard::DeviceCard(
    const VpnDevice &device, bool showCustomer, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
    , m_id(device.id)
    , m_onChanged(std::move(onChanged))
{
    using namespace vpn_device_row;
    setObjectName(QStringLiteral("vpnDeviceCard"));
    const QString name = nameOf(device);
    const bool leadWithCustomer = showCustomer && device.customer;

    const QString title = leadWithCustomer ? device.customer->title() : name;
    const QString stateText = vpnCap(device.state.text);
    QVBoxLayout *column = vpn_card::column(child());
    column->addWidget(
        vpn_card::titleLine(title, new QuibBadge(stateText, appearanceOf(device.state))));
    QStringList notes;
    if (leadWithCustomer) {
        notes << name;
        column->addWidget(vpnNote(name));
    }
    const QString detail = detailOf(device);
    notes << detail;
    column->addWidget(vpnNote(detail));
    if (const std::optional<QString> errorLine = errorOf(device)) {
        notes << *errorLine;
        QLabel *line = vpnNote(*errorLine, ThemeColors::dangerText);
        line->setObjectName(QStringLiteral("deviceError"));
        column->addWidget(line);
    }
    describe({ title, stateText }, notes);

    m_buttons = new VpnCardButtons;
    if (leadWithCustomer) {
        addOpenCustomer(m_buttons, device.customer, m_onChanged);
    }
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

void DeviceCard::remove()
{
    const ReasonPrompt prompt {
        .hint = vpn_device_row::removeHint(), .required = false, .variant = QuibVariant::danger
    };
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("removeDevice")), m_onChanged)
        .reason(QStringLiteral("Remove device"), QStringLiteral("Remove device"), prompt)
        .sendText([id = m_id](QString reason) {
            return vpn_device_row::removeDevice(id, std::move(reason));
        });
}

void DeviceCard::allow()
{
    m_buttons->action(
                 m_buttons->findChild<QuibButton *>(QStringLiteral("allowDevice")), m_onChanged)
        .send([id = m_id] { return vpn_device_row::allowDevice(id); });
}
