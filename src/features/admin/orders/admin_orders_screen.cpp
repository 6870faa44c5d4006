/*
 * Lists the orders with a search field, two chips and a status bar to narrow them down. The
 * filters live in provider cells, not in the widgets: a choice writes its cell, and listeners call
 * showFilters() to bring the chips, the Clear button and the empty text into line. The page loader
 * reads the same four cells whenever it asks for a page, and showCount() follows the loaded list.
 * Code that changes a filter should therefore set the cell and leave the widgets to the listeners.
 */
#include "features/admin/orders/admin_orders_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/orders/admin_order_detail_screen.h"
#include "features/admin/orders/order_card.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace admin_orders_screen {

// Pairs of key and label, built on first use and then shared. The row without a key stands for no
// filter, and the other keys are what ends up in the cell and so in the request.
const AdminFilterOptions &types()
{
    static const AdminFilterOptions options = {
        { std::nullopt, QStringLiteral("All types") },
        { QStringLiteral("subscription"), QStringLiteral("Subscription") },
        { QStringLiteral("software"), QStringLiteral("Software") },
        { QStringLiteral("vpn"), QStringLiteral("Dravik VPN") },
        { QStringLiteral("tool"), QStringLiteral("Tool") },
    };
    return options;
}

const AdminFilterOptions &renewals()
{
    static const AdminFilterOptions options = {
        { std::nullopt, QStringLiteral("New and renewals") },
        { QStringLiteral("new"), QStringLiteral("New orders") },
        { QStringLiteral("renewal"), QStringLiteral("Renewals") },
    };
    return options;
}

const AdminFilterOptions &statuses()
{
    static const AdminFilterOptions options = {
        { std::nullopt, QStringLiteral("All") },
        { QStringLiteral("pending"), QStringLiteral("Pending") },
        { QStringLiteral("paid"), QStringLiteral("Paid") },
        { QStringLiteral("active"), QStringLiteral("Active") },
        { QStringLiteral("expired"), QStringLiteral("Expired") },
        { QStringLiteral("renewed"), QStringLiteral("Renewed") },
        { QStringLiteral("confirmed"), QStringLiteral("Confirmed") },
        { QStringLiteral("rejected"), QStringLiteral("Rejected") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelled") },
    };
    return options;
}

/// The sheet's "no filter" row gives the empty text; either way the cell holds none.
AdminFilterKey stored(const AdminFilterKey &key)
{
    // An empty text becomes no value, while "vpn" passes through. filtered() relies on this,
    // because it asks only whether a cell holds a value, and an empty text would count as a
    // filter.
    return key && !key->isEmpty() ? key : std::nullopt;
}

// The search cell holds a plain text and not an optional, so it counts as a filter when it is not
// empty.
bool filtered(ProviderContainer &c)
{
    return c.read(adminOrderFilterProvider) || c.read(adminOrderKindProvider)
        || c.read(adminOrderTypeProvider) || !c.read(adminOrderSearchProvider).isEmpty();
}

// Writes only when the value differs, so a cell already at its default is not set again. T is
// deduced from the cell and the value alike, which is why callers pass std::optional<QString>()
// and not std::nullopt.
template <typename T> void reset(ProviderContainer &c, const StateProvider<T> &cell, T value)
{
    if (c.read(cell) != value) {
        c.set(cell, std::move(value));
    }
}

} // namespace admin_orders_screen

AdminOrdersScreen::AdminOrdersScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Orders"), parent)
    , m_empty(new QLabel)
{
    using namespace admin_orders_screen;
    setObjectName(QStringLiteral("adminOrdersScreen"));
    // The chip handlers capture this pointer and need nothing of the screen itself.
    ProviderContainer *container = &providers();

    m_search = addSearchField(
        adminOrderSearchProvider, QStringLiteral("Order number, customer name or email"));

    auto *chips = new QWidget;
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(16, 4, 16, 0);
    row->setSpacing(8);
    // The cell names do not line up with the labels: the "Type" chip writes
    // adminOrderKindProvider, while the new-or-renewal chip after it writes
    // adminOrderTypeProvider. showFilters() reads them back in the same pairing, so a change here
    // must be made there too.
    m_type = new AdminChipButton({ .icon = QStringLiteral("category"),
                                     .sheet = { .name = QStringLiteral("type"),
                                         .title = QStringLiteral("Type"),
                                         .options = types() },
                                     .marksChoice = true },
        [container](
            const AdminFilterKey &key) { container->set(adminOrderKindProvider, stored(key)); });
    m_renewal = new AdminChipButton({ .icon = QStringLiteral("autorenew"),
                                        .sheet = { .name = QStringLiteral("renewal"),
                                            .title = QStringLiteral("Orders"),
                                            .options = renewals() },
                                        .marksChoice = true },
        [container](
            const AdminFilterKey &key) { container->set(adminOrderTypeProvider, stored(key)); });
    m_clear = new QPushButton(QStringLiteral("Clear"));
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    m_clear->setProperty("role", QStringLiteral("chip"));
    m_clear->setAutoDefault(false);
    m_clear->setCursor(Qt::PointingHandCursor);
    connect(m_clear, &QPushButton::clicked, this, &AdminOrdersScreen::clearAll);
    row->addWidget(m_type);
    row->addWidget(m_renewal);
    row->addWidget(m_clear);
    row->addStretch(1);
    addHeader(chips);

    // Given its cell directly, so it needs no handler here and showFilters() does not update it.
    m_status = addFilterBar(adminOrderFilterProvider, statuses());
    m_status->setObjectName(QStringLiteral("statusChips"));

    m_count = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary });
    m_count->setObjectName(QStringLiteral("orderCount"));
    m_count->setContentsMargins(16, 0, 16, 4);
    // Stays hidden until showCount() has a total to show, so no empty line takes up room in the
    // header.
    m_count->hide();
    addHeader(m_count);

    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(16, 48, 16, 16);
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_empty, AppTheme::TextRole::bodyMedium);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColors::secondary.name()));

    watchPages<AdminOrder>(adminOrdersProvider,
        [](ProviderContainer &c, qint64 page) {
            // The filters as they are at the tap.
            return c.read(adminRepositoryProvider)
                .orders(c.read(adminOrderFilterProvider), c.read(adminOrderKindProvider),
                    c.read(adminOrderTypeProvider), c.read(adminOrderSearchProvider), page);
        },
        { .name = QStringLiteral("orderList"),
            .emptyState = m_empty,
            .delegate = new AdminCardDelegate<AdminOrder>(order_card::shape()),
            .text = [](const AdminOrder &order) -> QString {
                return order.title + QStringLiteral(", ") + order.orderNumber + QStringLiteral(", ")
                    + order.customerName;
            },
            // The order's page refreshes this list itself after what it changes.
            .open =
                [](const AdminOrder &order) {
                    openThenRefresh(new AdminOrderDetailScreen(order.id), {});
                } });

    // These three cells have the same type and can share a loop; the search cell holds a plain
    // QString and is listened to separately below.
    for (const StateProvider<std::optional<QString>> *cell :
        { &adminOrderFilterProvider, &adminOrderKindProvider, &adminOrderTypeProvider }) {
        m_watches.push_back(container->listen(*cell, [this] { showFilters(); }));
    }
    m_watches.push_back(container->listen(adminOrderSearchProvider, [this] { showFilters(); }));
    m_watches.push_back(container->listen(adminOrdersProvider, [this] { showCount(); }));
    // Run once by hand for what the cells and the list already hold, as filters set earlier may
    // still be in place when the screen opens.
    showFilters();
    showCount();
}

AdminOrdersScreen::~AdminOrdersScreen() = default;

// No total gives no text, which is not the same as zero: 0 gives "0 orders", 1 gives "1 order" and
// 2 gives "2 orders".
std::optional<QString> AdminOrdersScreen::countText(std::optional<qint64> total)
{
    if (!total) {
        return std::nullopt;
    }
    return QString::number(*total)
        + (*total == 1 ? QStringLiteral(" order") : QStringLiteral(" orders"));
}

void AdminOrdersScreen::clearAll()
{
    using namespace admin_orders_screen;
    ProviderContainer &c = providers();
    // The visible field is emptied as well as the search cell below, so the old words remain in
    // neither.
    m_search->clear();
    // In one turn: the list asks for its first page once, after the last of them.
    reset(c, adminOrderFilterProvider, std::optional<QString>());
    reset(c, adminOrderKindProvider, std::optional<QString>());
    reset(c, adminOrderTypeProvider, std::optional<QString>());
    reset(c, adminOrderSearchProvider, QString());
}

// Reads all the cells afresh whichever one changed, so the listeners need not say which it was.
// With only the kind set to "vpn", Clear appears and an empty list says that no orders match; with
// nothing set, Clear is hidden and the text is "No orders here."
void AdminOrdersScreen::showFilters()
{
    ProviderContainer &c = providers();
    m_type->setCurrent(c.read(adminOrderKindProvider));
    m_renewal->setCurrent(c.read(adminOrderTypeProvider));
    const bool filtered = admin_orders_screen::filtered(c);
    m_clear->setVisible(filtered);
    m_empty->setText(filtered ? QStringLiteral("No orders match these filters.")
                              : QStringLiteral("No orders here."));
}

void AdminOrdersScreen::showCount()
{
    const AsyncValue<AdminList<AdminOrder>> &page = providers().read(adminOrdersProvider);
    // The total is missing both while the list has no value and when the loaded list carries none;
    // either way the label is emptied and hidden.
    const std::optional<QString> text
        = countText(page.hasValue() ? page.value().total : std::nullopt);
    m_count->setText(text.value_or(QString()));
    m_count->setVisible(text.has_value());
}
