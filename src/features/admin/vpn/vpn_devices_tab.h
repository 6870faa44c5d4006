#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/vpn/vpn_list_page.h"
#include "models/admin/admin_list.h"
#include "models/admin/admin_vpn.h"

/// The devices tab's chip ("all" at start) and search.
extern const StateProvider<VpnListQuery> adminVpnDeviceQueryProvider;
/// Page 1 of the devices of the chip and search in adminVpnDeviceQueryProvider.
extern const FutureProvider<AdminList<VpnDevice>> adminVpnDevicesProvider;

/// "Devices": every customer's devices by state, searched by the customer or the device. A
/// card leads with the device's customer and offers "Open customer", and "Remove" (blocked
/// for good, after a reason) or "Allow again".
class VpnDevicesTab : public VpnListPage
{
    Q_OBJECT

public:
    explicit VpnDevicesTab(QWidget *parent = nullptr);
    ~VpnDevicesTab() override;

    /// Where row `row`'s card puts its parts in the list (its buttons).
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;
    /// What the cards show and do, for a test to read a device's card as words.
    [[nodiscard]] AdminCardDelegate<VpnDevice> &cards() const { return *m_delegate; }

private:
    void press(const VpnDevice &device, const QString &button);

    AdminCardDelegate<VpnDevice> *m_delegate;
};
