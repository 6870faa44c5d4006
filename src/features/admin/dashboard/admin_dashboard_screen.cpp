/*
 * Shows the admin overview as a page that fills itself asynchronously. The constructor puts the
 * bell in the title bar and has watchAsync follow adminDashboardProvider; the data goes to build,
 * which returns a new scrolling column with the header, the stat tiles and, if there are any, the
 * latest orders. Each order becomes a widget through makeRecentRow, which needs no screen
 * instance. The header's refresh button comes from the view, so build asks for one each time.
 */
#include "features/admin/dashboard/admin_dashboard_screen.h"

#include "data/member/dashboard_repository.h"
#include "features/kit/notification_bell.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/accessible_role.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_page.h"
#include "widgets/quib/quib_text.h"
#include "widgets/stat_grid.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_dashboard_screen {

constexpr int kBadge = 36;

/// The small round receipt badge at a row's start.
QWidget *receiptBadge(QWidget *parent)
{
    QLabel *badge
        = labels::icon(QStringLiteral("receipt_long"), ThemeColors::navSelected, 18, parent);
    badge->setFixedSize(kBadge, kBadge);
    badge->setAlignment(Qt::AlignCenter);
    // The radius is half the side, 36 / 2 = 18, which turns the square label into a circle.
    badge->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                             .arg(ThemeColors::navIndicator.name())
                             .arg(kBadge / 2));
    return badge;
}

} // namespace admin_dashboard_screen

AdminDashboardScreen::AdminDashboardScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Admin overview"), parent)
{
    addAction(new NotificationBell);
    // Only the figures reload: the bell keeps its own count.
    m_view = watchAsync(
        this, adminDashboardProvider,
        [this](const DashboardData &data, AsyncValueViewBase &view) { return build(data, view); },
        refreshOf(adminDashboardProvider));
    setBody(new SurfacePage(m_view));
}

QWidget *AdminDashboardScreen::build(const DashboardData &data, AsyncValueViewBase &view)
{
    using namespace admin_dashboard_screen;
    // Starts without a parent and is handed to the ScrollColumn at the end; what is added to its
    // layout becomes its child and goes along.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QuibPageHeader(
        QStringLiteral("Overview"), QStringLiteral("Platform activity and key numbers."), content);
    header->setObjectName(QStringLiteral("adminOverviewHeader"));
    header->setRefreshButton(view.makeRefreshButton());
    column->addWidget(header);
    column->addSpacing(16);
    column->addWidget(new StatGrid(StatGrid::tilesOf(data.stats), content));

    // Without orders the heading is left out too, so it never stands over an empty card.
    if (!data.recent.empty()) {
        column->addSpacing(24);
        column->addWidget(new QuibSectionLabel(QStringLiteral("Latest orders"), content));
        column->addSpacing(10);
        QList<QWidget *> rows;
        for (const RecentItem &item : data.recent) {
            rows << makeRecentRow(item);
        }
        QuibCard *card = dividedCard(rows);
        card->setObjectName(QStringLiteral("latestOrders"));
        column->addWidget(card);
    }
    return new ScrollColumn(content);
}

// The badge and the amount take just their own width while the texts get the stretch, which pushes
// the amount to the end. Each text shown is also gathered in heard, in reading order, for the
// row's accessible name.
QWidget *AdminDashboardScreen::makeRecentRow(const RecentItem &item)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("latestOrder"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(14);
    layout->addWidget(admin_dashboard_screen::receiptBadge(row), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = labels::text(
        item.text("title").value_or(QStringLiteral("—")), AppTheme::TextRole::tileTitle, row);
    title->setObjectName(QStringLiteral("title"));
    texts->addWidget(title);
    QStringList heard { title->text() };
    if (const std::optional<QString> subtitle = item.text("subtitle")) {
        QLabel *line = labels::text(*subtitle, AppTheme::TextRole::tileSubtitle, row);
        line->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(line);
        heard << *subtitle;
    }
    layout->addLayout(texts, 1);

    if (const std::optional<QString> amount = item.text("amount")) {
        QLabel *label = labels::bold(*amount, AppTheme::TextRole::tileTitle, row);
        label->setObjectName(QStringLiteral("amount"));
        // An unwrapped label asks for its full text width, so the amount is not broken over two
        // lines in a narrow row.
        label->setWordWrap(false);
        layout->addWidget(label, 0, Qt::AlignVCenter);
        heard << *amount;
    }
    // Heard as one row of a list, not as a blank pane.
    accessible_role::set(row, QAccessible::ListItem);
    // A title "Order 7" with the amount "12.00" and no subtitle is heard as "Order 7, 12.00".
    row->setAccessibleName(heard.join(QStringLiteral(", ")));
    return row;
}
