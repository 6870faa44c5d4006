/*
 * Lists subscriptions with a search field, a status bar, chips for the field filters and a count
 * line. The controls and the card fields write to two providers, one for the filters and one for
 * the status, and the page loader combines both into a query. A card field sets its filter through
 * `filterOf`, while a tap elsewhere opens the detail screen. The count line follows the list's
 * provider, separately from the rows.
 */
#include "features/admin/subscriptions/admin_subscriptions_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/subscriptions/admin_subscription_detail_screen.h"
#include "features/admin/subscriptions/subscription_card.h"
#include "features/admin/subscriptions/subscription_filter_chips.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace admin_subscriptions_screen {

// The search text sits among the other filters under this key, so the reader and the writer below
// must both use it.
const QString kSearch = QStringLiteral("search");

AdminFilterOptions statuses()
{
    // "All" carries no value, which is also what `clearAll` puts back. The first text of each
    // other pair is the value stored as the status, the second what the admin reads.
    return { { std::nullopt, QStringLiteral("All") },
        { QStringLiteral("active"), QStringLiteral("Active") },
        { QStringLiteral("expiring_soon"), QStringLiteral("Expiring") },
        { QStringLiteral("expired"), QStringLiteral("Expired") },
        { QStringLiteral("suspended"), QStringLiteral("Suspended") },
        { QStringLiteral("revoked"), QStringLiteral("Revoked") } };
}

} // namespace admin_subscriptions_screen

AdminSubscriptionsScreen::AdminSubscriptionsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Subscriptions"), parent)
{
    using namespace admin_subscriptions_screen;
    // Taken as a pointer so that the card callback can copy it and still use it after the
    // constructor has returned.
    ProviderContainer *container = &providers();
    m_search = addSearchField<AdminSubFilters>(
        adminSubFiltersProvider,
        [](const AdminSubFilters &filters) { return filters.value(kSearch); },
        [](AdminSubFilters &filters, const QString &text) {
            filters = withSubFilter(filters, kSearch, text);
        },
        QStringLiteral("Customer name or email"));
    m_status = addFilterBar(adminSubStatusProvider, statuses());
    m_status->setObjectName(QStringLiteral("statusChips"));
    m_chips = new SubscriptionFilterChips([this] { clearAll(); });
    addHeader(m_chips);
    m_count = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary });
    m_count->setObjectName(QStringLiteral("subscriptionCount"));
    m_count->setContentsMargins(16, 0, 16, 4);
    // Stays hidden until a page has arrived, so no empty line shows while the first one loads.
    m_count->hide();
    addHeader(m_count);

    watchPages<AdminSubscription, AdminSubscriptionPage>(adminSubscriptionsProvider,
        [](ProviderContainer &c, qint64 page) {
            // The filters and status as they are at the tap.
            const AdminSubFilters query
                = adminSubQuery(c.read(adminSubFiltersProvider), c.read(adminSubStatusProvider));
            return c.read(adminSystemRepositoryProvider).subscriptions(query, page);
        },
        { .name = QStringLiteral("subscriptionList"),
            .emptyText = QStringLiteral("No subscriptions here."),
            .delegate = subscriptionCards(
                [container](const AdminSubscription &subscription, SubscriptionField field) {
                    // Fields without a usable id or value give no filter here, and the tap then
                    // leaves the filters as they are.
                    if (const auto filter = filterOf(subscription, field)) {
                        sub_filters::set(*container, filter->key, filter->value, filter->label);
                    }
                }),
            .text = [](const AdminSubscription &subscription) -> QString {
                return subscription.product + QStringLiteral(", ") + subscription.customerName;
            },
            .open =
                [](const AdminSubscription &subscription) {
                    // No invalidation is passed along, as the detail screen's own actions already
                    // name the list's provider for refresh. Merely looking at a subscription asks
                    // for no reload.
                    openThenRefresh(new AdminSubscriptionDetailScreen(subscription.id),
                        std::vector<Invalidation> {});
                } });

    m_pageWatch = container->listen(adminSubscriptionsProvider, [this] { showCount(); });
    // Sets the line from whatever the provider holds already, without waiting for its next change.
    showCount();
}

AdminSubscriptionsScreen::~AdminSubscriptionsScreen() = default;

void AdminSubscriptionsScreen::clearAll()
{
    ProviderContainer &c = providers();
    // The field is emptied as well as the filters, or it would go on showing a search that no
    // longer applies.
    m_search->clear();
    // Replacing the whole set drops the search and the tapped fields together. Both providers are
    // written only when they hold something, so clearing an unfiltered list doesn't set them
    // again.
    if (!c.read(adminSubFiltersProvider).isEmpty()) {
        c.set(adminSubFiltersProvider, AdminSubFilters());
    }
    if (c.read(adminSubStatusProvider)) {
        c.set(adminSubStatusProvider, std::optional<QString>());
    }
}

void AdminSubscriptionsScreen::showCount()
{
    const AsyncValue<AdminSubscriptionPage> &page = providers().read(adminSubscriptionsProvider);
    // The value may only be read when there is one. Otherwise the old text stays in the label, but
    // the last line hides it.
    if (page.hasValue()) {
        m_count->setText(QString::number(page.value().totalCount())
            + QStringLiteral(" subscriptions · tap a product, customer or date to "
                             "filter by it"));
    }
    m_count->setVisible(page.hasValue());
}
