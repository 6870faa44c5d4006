/*
 * Builds the sales reports page from one AdminReports value. The constructor watches
 * adminReportsProvider, and each report delivered goes to build, which creates a whole new column
 * of widgets from it instead of updating old ones. The helpers in the namespace each make one
 * piece, such as a total, a month's card or a list of items. Control flows back through the period
 * chips alone, which write the chosen number of months to adminReportsMonthsProvider.
 */
#include "features/admin/reports/admin_reports_screen.h"

#include "core/format.h"
#include "data/admin/admin_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/reports/bar_chart.h"
#include "features/admin/reports/report_item_row.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/stat_grid.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_reports_screen {

constexpr int kMaxWidth = 1100;
// The chips are made from this list and periodKeyOf checks against it, so a period added here gets
// both its chip and its selection.
const qint64 kPeriods[] = { 3, 6, 12, 24 };

const StatGridGeometry kMetricGrid {
    .columnWidth = 200, .maxColumns = 4, .rowHeight = 104, .columnGap = 10, .rowGap = 10
};

// The caption and value labels have the same object names in every total, so a lookup has to start
// from the box, which carries the distinct `name`.
QWidget *total(const QString &caption, const QString &value, const QString &name)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    QLabel *captionLabel = labels::styled(caption, { 12, QFont::Normal, ThemeColors::secondary });
    captionLabel->setObjectName(QStringLiteral("totalCaption"));
    lines->addWidget(captionLabel);
    QLabel *valueLabel = labels::styled(value, { 24, QFont::ExtraBold, ThemeColors::onSurface });
    valueLabel->setObjectName(QStringLiteral("totalValue"));
    lines->addWidget(valueLabel);
    return box;
}

void addSection(QVBoxLayout *column, const QString &label)
{
    // This adds to the column's own spacing: in build, where that is 12, a section label sits 20
    // below the part above it.
    column->addSpacing(8);
    column->addWidget(new QuibSectionLabel(label));
}

QuibCard *textCard(const QString &text, const QString &name)
{
    auto *card
        = new QuibCard(labels::styled(text, { 14, QFont::Normal, ThemeColors::secondary }), 16);
    card->setObjectName(name);
    return card;
}

/// Badges that wrap at the card's width.
QWidget *badgeFlow(const QList<QuibBadge *> &badges)
{
    auto *box = new QWidget;
    auto *flow = new FlowLayout(6, box);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QuibBadge *badge : badges) {
        flow->addWidget(badge);
    }
    return box;
}

QWidget *monthCard(const AdminOrdersPoint &point)
{
    auto *box = new QWidget;
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    auto *top = new QHBoxLayout;
    // The stretch of 1 gives the label the spare width and pushes the total to the right edge.
    top->addWidget(labels::styled(point.label, { 14, QFont::Bold, ThemeColors::onSurface }), 1);
    top->addWidget(labels::styled(QString::number(point.total) + QStringLiteral(" total"),
        { 13, QFont::Normal, ThemeColors::secondary }));
    lines->addLayout(top);
    QList<QuibBadge *> badges;
    for (const auto &[status, count] : point.byStatus) {
        badges << new QuibBadge(
            status + QStringLiteral(": ") + QString::number(count), QuibAppearance::neutral);
    }
    // A month without any status counts gets no badge row, which would otherwise still add the
    // layout's spacing under the top line.
    if (!badges.isEmpty()) {
        lines->addWidget(badgeFlow(badges));
    }
    auto *card = new QuibCard(box, 16);
    card->setObjectName(QStringLiteral("monthOrders"));
    return card;
}

// `summary` is called for each item while the card is being built and is not kept, so it may refer
// to things that live only during the call.
QuibCard *itemsCard(const std::vector<AdminProductStat> &items,
    const std::function<QString(const AdminProductStat &)> &summary, const QString &name)
{
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const AdminProductStat &item : items) {
        // A divider goes before every row but the first: three items give three rows and two
        // dividers, with none at the top or bottom.
        if (rows->count() > 0) {
            rows->addWidget(makeDivider(list));
        }
        rows->addWidget(new ReportItemRow(item, summary(item)));
    }
    // The vertical margin is only 4 because each ReportItemRow brings 8 of its own, which makes 12
    // above the first row.
    auto *card = new QuibCard(list, QMargins(16, 4, 16, 4));
    card->setObjectName(name);
    return card;
}

} // namespace admin_reports_screen

AdminReportsScreen::AdminReportsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Reports"), parent)
{
    setObjectName(QStringLiteral("adminReportsScreen"));
    // The last argument supplies the refresh action for the same provider that is being watched.
    m_view = watchAsync(
        this, adminReportsProvider, [this](const AdminReports &report) { return build(report); },
        refreshOf(adminReportsProvider));
    showRecordView(*this, m_view);
}

std::optional<QString> AdminReportsScreen::periodKeyOf(qint64 months)
{
    for (const qint64 period : admin_reports_screen::kPeriods) {
        if (period == months) {
            return QString::number(months);
        }
    }
    // No key means no chip is shown as chosen: 6 gives "6", while 5 gives nothing.
    return std::nullopt;
}

// Everything needed from `report` is copied into widgets before this returns; the chip callback,
// which runs later, captures the container and not the report.
QWidget *AdminReportsScreen::build(const AdminReports &report)
{
    using namespace admin_reports_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    AdminFilterOptions periods;
    for (const qint64 period : kPeriods) {
        periods.append(
            { QString::number(period), QString::number(period) + QStringLiteral(" months") });
    }
    ProviderContainer *container = &providers();
    auto *chips = new AdminFilterBar(
        periods, periodKeyOf(report.months), [container](const AdminFilterKey &key) {
            // A cleared choice has no key; it becomes an empty string, which converts to 0 and is
            // ignored by the check below.
            const qint64 months = key.value_or(QString()).toLongLong();
            // Choosing the period that is already set writes nothing, so the provider is not set
            // again for the same value.
            if (months > 0 && container->read(adminReportsMonthsProvider) != months) {
                container->set(adminReportsMonthsProvider, months);
            }
        });
    chips->setObjectName(QStringLiteral("periodChips"));
    column->addWidget(chips);

    // Taken from the report and not from the chosen period, so the captions name the span that the
    // figures belong to.
    const QString period = QString::number(report.months) + QStringLiteral(" months");
    auto *totals = new QWidget;
    auto *totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->setSpacing(16);
    // Both totals have a stretch of 1 and so share the row's width on equal terms.
    totalsRow->addWidget(
        total(QStringLiteral("Revenue · ") + period, format::tzsRounded(report.totalRevenue),
            QStringLiteral("revenueTotal")),
        1);
    totalsRow->addWidget(total(QStringLiteral("Orders · ") + period,
                             QString::number(report.totalOrders), QStringLiteral("ordersTotal")),
        1);
    column->addWidget(new QuibCard(totals, 16));

    addSection(column, QStringLiteral("Overview"));
    std::vector<StatTile> metrics;
    for (const AdminStat &stat : report.metrics) {
        metrics.push_back({ stat.label, stat.value, std::nullopt });
    }
    auto *grid = new StatGrid(std::move(metrics), kMetricGrid);
    grid->setObjectName(QStringLiteral("metricGrid"));
    column->addWidget(grid);

    addSection(column, QStringLiteral("Revenue"));
    if (report.revenue.empty()) {
        column->addWidget(textCard(
            QStringLiteral("No approved payments in this period."), QStringLiteral("noRevenue")));
    } else {
        QList<BarChart::Bar> bars;
        // Bars are drawn in the reverse of the report's order: entries for March, February,
        // January appear as January, February, March from top to bottom. The month cards further
        // down keep the report's order.
        for (auto point = report.revenue.rbegin(); point != report.revenue.rend(); ++point) {
            bars.append({ point->label, point->value, point->valueLabel });
        }
        column->addWidget(new QuibCard(new BarChart(std::move(bars)), 16));
    }

    addSection(column, QStringLiteral("Orders by month"));
    // With no orders the loop below adds nothing, so this card is all the section shows.
    if (report.orders.empty()) {
        column->addWidget(textCard(QStringLiteral("No orders yet."), QStringLiteral("noOrders")));
    }
    for (const AdminOrdersPoint &point : report.orders) {
        column->addWidget(monthCard(point));
    }

    addSection(column, QStringLiteral("Top products"));
    column->addWidget(itemsCard(
        report.products,
        [](const AdminProductStat &item) -> QString {
            return QString::number(item.orders) + QStringLiteral(" orders · ")
                + QString::number(item.subscriptions) + QStringLiteral(" subs");
        },
        QStringLiteral("topProducts")));

    // Unlike the products section, this one disappears together with its label when there is
    // nothing to list.
    if (!report.tools.empty()) {
        addSection(column, QStringLiteral("Research tools"));
        column->addWidget(itemsCard(
            report.tools,
            [](const AdminProductStat &item) -> QString {
                return QString::number(item.orders) + QStringLiteral(" orders");
            },
            QStringLiteral("researchTools")));
    }

    // One filled list is enough to show the section; it is left out only when both are empty.
    if (!report.subscriptions.isEmpty() || !report.accounts.isEmpty()) {
        addSection(column, QStringLiteral("Subscriptions & accounts"));
        QList<QuibBadge *> badges;
        for (const auto &[state, count] : report.subscriptions) {
            // Subscription and account badges flow together in one card, so the prefixes "sub" and
            // "acct" and the two appearances tell them apart, as in "sub active: 12" beside "acct
            // active: 40".
            badges << new QuibBadge(
                QStringLiteral("sub ") + state + QStringLiteral(": ") + QString::number(count),
                QuibAppearance::info);
        }
        for (const auto &[state, count] : report.accounts) {
            badges << new QuibBadge(
                QStringLiteral("acct ") + state + QStringLiteral(": ") + QString::number(count),
                QuibAppearance::neutral);
        }
        auto *card = new QuibCard(badgeFlow(badges), 16);
        card->setObjectName(QStringLiteral("subscriptionsAndAccounts"));
        column->addWidget(card);
    }
    // Spare height collects under the last section instead of spreading the parts out.
    column->addStretch(1);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}
