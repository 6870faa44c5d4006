/*
 * Tries one reply as VPN records, as pages of three record types and as a moment.
 */
#include "models/admin/admin_vpn.h"
#include "../reply_readers.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<VpnOverview, VpnStats, VpnOrder, VpnCustomerDetail, VpnCustomer,
        VpnSubscription, VpnDevice, VpnPayment, VpnCustomerRef, VpnPlans, VpnPlan>(reply);
    fuzz::attempt([&] { (void)vpnPageOf<VpnCustomer>(reply); });
    fuzz::attempt([&] { (void)vpnPageOf<VpnDevice>(reply); });
    fuzz::attempt([&] { (void)vpnPageOf<VpnPayment>(reply); });
    // Here the reply itself is the value, whatever its JSON type.
    fuzz::attempt([&] { (void)VpnMoment::fromValue(reply); });
}
