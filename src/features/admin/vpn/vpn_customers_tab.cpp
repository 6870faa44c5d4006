/*
 * Feeds and draws a searchable, paged list of VPN customers. The search lives in a query provider
 * shared with the query bar; the page 1 provider watches it, so a new search fetches page 1 again,
 * while the page callback reads the same search at the moment it is called. The functions in
 * vpn_customer_row turn a record into a badge and note lines, and both the painted card and the
 * row's text are built from them, so a change there reaches both.
 */
#include "features/admin/vpn/vpn_customers_tab.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_texts.h"
#include "widgets/quib/quib_badge.h"

const StateProvider<VpnListQuery> adminVpnCustomerQueryProvider { VpnListQuery() };

// The query is watched and the repository merely read, so it is a change of the query that makes
// this run again.
const FutureProvider<AdminList<VpnCustomer>> adminVpnCustomersProvider([](Ref ref) {
    const QString search = ref.watch(adminVpnCustomerQueryProvider).search;
    return ref.read(adminVpnRepositoryProvider).customers(1, search);
});

namespace vpn_customer_row {

admin_person_card::Badge badge(const VpnCustomer &customer)
{
    if (customer.subscription) {
        return admin_person_card::Badge::status(customer.subscription->status.text);
    }
    return admin_person_card::Badge::of(QStringLiteral("No plan"), QuibAppearance::neutral);
}

QStringList notes(const VpnCustomer &customer)
{
    // The dash keeps the first line from being empty: a nameless, suspended customer without a
    // user id gives "— · Suspended".
    QStringList parts { customer.name.isEmpty() ? QStringLiteral("—") : customer.name };
    if (customer.vantiroUserId) {
        parts << QStringLiteral("Vantiro #") + *customer.vantiroUserId;
    }
    // Active is the normal case and goes unmentioned; any other status is spelled out.
    if (!customer.status.is(VpnCustomerStatus::Active)) {
        parts << vpnCap(customer.status.text);
    }
    QStringList lines { parts.join(QStringLiteral(" · ")) };
    if (customer.subscription) {
        lines << planLine(*customer.subscription);
    }
    return lines;
}

QString planLine(const VpnSubscription &subscription)
{
    QString line = subscription.plan.toUpper();
    // Without an expiry the "until" part is left out, as in "PRO · 2 / 5 devices".
    if (subscription.expiresAt.sent) {
        line += QStringLiteral(" · until ") + vpnDate(subscription.expiresAt, false);
    }
    line += QStringLiteral(" · ");
    if (subscription.online) {
        line += QStringLiteral("● ");
    }
    return line + subscription.devices + QStringLiteral(" / ") + subscription.maxDevices
        + QStringLiteral(" devices");
}

QString badgeText(const VpnCustomer &customer)
{
    const admin_person_card::Badge shown = badge(customer);
    // A badge with its own appearance, like "No plan", already holds its final words. One without
    // holds a raw status word, which labelFor() turns into the label.
    return shown.appearance ? shown.text : QuibStatusBadge::labelFor(shown.text);
}

} // namespace vpn_customer_row

VpnCustomersTab::VpnCustomersTab(QWidget *parent)
    : VpnListPage(QStringLiteral("Customers"), parent)
{
    using Delegate = AdminCardDelegate<VpnCustomer>;
    setObjectName(QStringLiteral("vpnCustomers"));
    setAccessibleName(QStringLiteral("Customers"));
    addQueryBar(adminVpnCustomerQueryProvider, QStringLiteral("Search email, phone or name"), {},
        QStringLiteral("all"));
    watchPages<VpnCustomer>(adminVpnCustomersProvider,
        [](ProviderContainer &c, qint64 page) {
            return c.read(adminVpnRepositoryProvider)
                .customers(page, c.read(adminVpnCustomerQueryProvider).search);
        },
        { .name = QStringLiteral("vpnCustomerList"),
            .emptyText = QStringLiteral("No customers found."),
            .delegate = new Delegate({ .title = &VpnCustomer::title,
                .cornerBadge = &vpn_customer_row::badge,
                .subtitle =
                    [](const VpnCustomer &customer) {
                        QList<Delegate::Line> lines;
                        for (const QString &note : vpn_customer_row::notes(customer)) {
                            lines.append({ note, CardDelegate::smallColor() });
                        }
                        return lines;
                    } }),
            .text = [](const VpnCustomer &customer) -> QString {
                return (QStringList { customer.title(), vpn_customer_row::badgeText(customer) }
                    + vpn_customer_row::notes(customer))
                    .join(QStringLiteral(", "));
            },
            .open =
                [](const VpnCustomer &customer) {
                    // required() relies on the .opens condition below, which admits a row only
                    // when its numeric id is present.
                    openThenRefresh(
                        new VpnCustomerScreen(customer.id.required()), adminVpnCustomersProvider);
                },
            // A customer without a numeric id has no page to open.
            .opens = [](const VpnCustomer &customer) { return customer.id.value.has_value(); } });
}

VpnCustomersTab::~VpnCustomersTab() = default;
