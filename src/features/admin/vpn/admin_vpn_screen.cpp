/*
 * Registers the five tabs of the page and shows the first. Each tab is given as a function that
 * makes it, not as a finished widget, which is what lets a fresh tab be made again.
 */
#include "features/admin/vpn/admin_vpn_screen.h"

#include "features/admin/vpn/plans/vpn_plans_tab.h"
#include "features/admin/vpn/vpn_customers_tab.h"
#include "features/admin/vpn/vpn_devices_tab.h"
#include "features/admin/vpn/vpn_overview_tab.h"
#include "features/admin/vpn/vpn_payments_tab.h"

AdminVpnScreen::AdminVpnScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Dravik VPN"), QStringLiteral("vpn"), parent)
{
    addTab(
        QStringLiteral("Overview"), [] { return new VpnOverviewTab; }, TabLife::fresh);
    addTab(QStringLiteral("Customers"), [] { return new VpnCustomersTab; });
    addTab(QStringLiteral("Payments"), [] { return new VpnPaymentsTab; });
    addTab(QStringLiteral("Devices"), [] { return new VpnDevicesTab; });
    addTab(
        QStringLiteral("Plans"), [] { return new VpnPlansTab; }, TabLife::fresh);
    // Comes after the addTab() calls, as index 0 means the first tab added.
    showTab(0);
}
