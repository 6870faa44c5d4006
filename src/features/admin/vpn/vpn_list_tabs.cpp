/*
 * Makes the payments list by filling VpnListSettings with a fetch from the repository, a card for
 * each payment and the chips, then handing them to make, which names the list.
 */
#include "features/admin/vpn/vpn_list_tabs.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_invoice_card.h"
#include "features/admin/vpn/vpn_list.h"

namespace vpn_list_tabs {

// Looked up on each call, so a fetch keeps no reference of its own.
AdminVpnRepository &repository()
{
    return providers().read(adminVpnRepositoryProvider);
}

// The list is created without a parent, so the caller has to place it in one or delete it.
template <typename Row>
VpnList *make(VpnListSettings<Row> settings, const char *name, const QString &heard)
{
    auto *list = new VpnList(std::move(settings));
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(heard);
    return list;
}

} // namespace vpn_list_tabs

VpnList *makeVpnPaymentsTab()
{
    using namespace vpn_list_tabs;
    return make<VpnPayment>(
        { .fetch =
                [](QString status, QString search, qint64 page) {
                    // The order of the arguments turns round here: fetch("paid", "", 2) becomes
                    // payments(2, "", "paid").
                    return repository().payments(page, std::move(search), std::move(status));
                },
            .cardBuilder = [](const VpnPayment &row, const std::function<void()> &reload)
                -> QWidget * { return new InvoiceCard(row, reload); },
            .hint = QStringLiteral("Customer email or phone"),
            .filters = { { QStringLiteral("review"), QStringLiteral("To review") },
                { QStringLiteral("pending"), QStringLiteral("All pending") },
                { QStringLiteral("paid"), QStringLiteral("Paid") },
                { QStringLiteral("failed"), QStringLiteral("Rejected / failed") } },
            .initialFilter = QStringLiteral("review"),
            .emptyText = QStringLiteral("No payments.") },
        "vpnPayments", QStringLiteral("Payments"));
}
