#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/vpn/vpn_list_page.h"
#include "models/admin/admin_list.h"
#include "models/admin/admin_vpn.h"

#include <QStringList>

/// The customers tab's search; it sends no chip.
extern const StateProvider<VpnListQuery> adminVpnCustomerQueryProvider;
/// Page 1 of the customers the search in adminVpnCustomerQueryProvider finds.
extern const FutureProvider<AdminList<VpnCustomer>> adminVpnCustomersProvider;

/// What a customer's card shows.
namespace vpn_customer_row {

/// The subscription's status word, else "No plan".
[[nodiscard]] admin_person_card::Badge badge(const VpnCustomer &customer);
/// Who they are ("Amina · Vantiro #77 · Suspended"), then their plan when they have one.
[[nodiscard]] QStringList notes(const VpnCustomer &customer);
/// "PRO · until 3 Jan 2026 · ● 2 / 5 devices" for a subscription.
[[nodiscard]] QString planLine(const VpnSubscription &subscription);

} // namespace vpn_customer_row

/// "Customers": searched by e-mail, phone or name; a card opens the customer's page, and
/// closing that page loads the list again from page 1.
class VpnCustomersTab : public VpnListPage
{
    Q_OBJECT

public:
    explicit VpnCustomersTab(QWidget *parent = nullptr);
    ~VpnCustomersTab() override;
};
