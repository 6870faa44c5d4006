#include "features/admin/vpn/admin_vpn_screen.h"

#include "features/admin/vpn/vpn_overview_tab.h"
#include "features/admin/vpn/vpn_plans_tab.h"
#include "widgets/placeholder_page.h"

AdminVpnScreen::AdminVpnScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Dravik VPN"), QStringLiteral("vpn"), parent)
{
    addTab(
        QStringLiteral("Overview"), [] { return new VpnOverviewTab; }, TabLife::fresh);
    addTab(QStringLiteral("Customers"),
        [] { return new PlaceholderPage(QStringLiteral("Customers")); });
    addTab(
        QStringLiteral("Payments"), [] { return new PlaceholderPage(QStringLiteral("Payments")); });
    addTab(
        QStringLiteral("Devices"), [] { return new PlaceholderPage(QStringLiteral("Devices")); });
    addTab(
        QStringLiteral("Plans"), [] { return new VpnPlansTab; }, TabLife::fresh);
    showTab(0);
}
