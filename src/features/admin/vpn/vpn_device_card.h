#pragma once

#include "features/admin/vpn/vpn_row_card.h"
#include "models/admin/admin_vpn.h"

#include <functional>

class VpnCardButtons;

/// One device of a VPN customer: its name, state, activity, app and protocol, its last error,
/// and "Remove" (blocked for good, after a reason) or "Allow again". With `showCustomer` (the
/// Devices tab) it leads with the device's customer and offers "Open customer". `onChanged`
/// runs after an action succeeded and when the customer's page opened from here closes.
class DeviceCard : public VpnRowCard
{
    Q_OBJECT

public:
    DeviceCard(const VpnDevice &device, bool showCustomer, std::function<void()> onChanged,
        QWidget *parent = nullptr);
    ~DeviceCard() override;

    [[nodiscard]] VpnCardButtons *buttons() const { return m_buttons; }

private:
    void remove();
    void allow();

    VpnId m_id;
    std::function<void()> m_onChanged;
    VpnCardButtons *m_buttons = nullptr;
};
