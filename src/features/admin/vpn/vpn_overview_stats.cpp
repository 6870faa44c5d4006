/*
 * Turns one VpnStats reply into a flat list of widgets for the caller to stack. statsSection first
 * folds the revenue entries into a VpnRevenue, then builds the tiles from both, and appendLists
 * adds the note and the lists behind them. The widgets have no parent while they are collected, so
 * whoever holds the list must lay them out or delete them.
 */
#include "features/admin/vpn/vpn_overview_stats.h"

#include "features/admin/admin_row.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/stat_grid.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vpn_overview_stats {

constexpr int kMostTileWidth = 280;
constexpr int kTileHeight = 120;

// The stretch of 1 gives the spare width to the first widget, while the second stays at its own
// size, centred in height.
QWidget *rowOf(QWidget *grow, QWidget *end)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(grow, 1);
    layout->addWidget(end, 0, Qt::AlignVCenter);
    return row;
}

// The counts joined into the captions are already text, while revenue.paid is a sum and has to be
// formatted first. With 3 paid and 2 pending the last caption reads "3 paid · 2 waiting".
QWidget *tiles(const VpnStats &stats, const VpnRevenue &revenue)
{
    std::vector<StatTile> cards {
        { QStringLiteral("Using the VPN now"), stats.onlineDevices,
            stats.onlineCustomers + QStringLiteral(" customers") },
        { QStringLiteral("Active subscriptions"), stats.active,
            stats.expiringSoon + QStringLiteral(" end within 3 days") },
        { QStringLiteral("All customers"), stats.customers,
            stats.expired + QStringLiteral(" expired · ") + stats.suspended
                + QStringLiteral(" suspended") },
        { QStringLiteral("Revenue this month"), revenue.value(),
            QString::number(revenue.paid) + QStringLiteral(" paid · ") + stats.pending
                + QStringLiteral(" waiting") },
    };
    StatGridGeometry geometry;
    geometry.maxTileWidth = kMostTileWidth;
    geometry.rowHeight = kTileHeight;
    geometry.look = StatTileLook::labelFirst;
    auto *grid = new StatGrid(std::move(cards), geometry);
    grid->setObjectName(QStringLiteral("vpnStats"));
    return grid;
}

QWidget *online(const std::vector<VpnOnlineEntry> &entries)
{
    // With nobody online the note stands alone, without a card, so no widget named vpnOnline
    // exists then.
    if (entries.empty()) {
        return labels::note(QStringLiteral("Nobody is connected right now."));
    }
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const VpnOnlineEntry &entry : entries) {
        const QString value = vpnCap(entry.platform) + QStringLiteral(" · ") + entry.protocol
            + QStringLiteral(" · ") + vpnAgo(entry.connectedSince, QStringLiteral("—"));
        column->addWidget(new AdminRow(entry.customer, value));
    }
    auto *card = new QuibCard(rows, 16);
    card->setObjectName(QStringLiteral("vpnOnline"));
    return card;
}

// Any status without a case of its own, including one added to the enum later, shows as a warning.
QuibAppearance paymentAppearance(const StatusWord<VpnPaymentStatus> &status)
{
    switch (status.kind) {
    case VpnPaymentStatus::Paid:
        return QuibAppearance::success;
    case VpnPaymentStatus::Failed:
    case VpnPaymentStatus::Expired:
        return QuibAppearance::danger;
    default:
        return QuibAppearance::warning;
    }
}

QWidget *payment(const VpnRecentPayment &entry)
{
    const QString details = entry.plan + QStringLiteral(" · ") + vpnMoney(entry.amount)
        + QStringLiteral(" · ") + entry.provider;
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(labels::styled(entry.customer, { 14, QFont::Bold, ThemeColors::onSurface }));
    column->addWidget(labels::note(details));
    auto *card = new QuibCard(
        rowOf(lines, new QuibBadge(entry.status.text, paymentAppearance(entry.status))), 16);
    card->setObjectName(QStringLiteral("vpnPayment"));
    return card;
}

QWidget *nodes(const std::vector<VpnNode> &entries)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const VpnNode &node : entries) {
        // Online is the one status with the success look; a node in any other state gets the
        // danger look, with its own status text.
        column->addWidget(rowOf(labels::plain(node.name),
            new QuibBadge(node.status.text,
                node.status.is(VpnNodeStatus::Online) ? QuibAppearance::success
                                                      : QuibAppearance::danger)));
    }
    auto *card = new QuibCard(rows, 16);
    card->setObjectName(QStringLiteral("vpnNodes"));
    return card;
}

void appendLists(QList<QWidget *> &shown, const VpnStats &stats, const VpnRevenue &revenue);

} // namespace vpn_overview_stats

// Adds up the entries one by one. Example: 12,000,000 cents of tzs and 4,500 cents of usd, with
// rates.usd at 0.0004, give 120,000 + 45 / 0.0004 = 232,500 in total, and converted is set because
// usd is there.
VpnRevenue VpnRevenue::of(const std::vector<VpnRevenueEntry> &revenue, const VpnRates &rates)
{
    VpnRevenue result;
    for (const VpnRevenueEntry &entry : revenue) {
        const double amount = entry.amount.cents / 100.0;
        result.paid += entry.count;
        // The rate stays 0 for a code not listed here. Such an entry, or one whose own rate is 0,
        // still counts in paid and parts but adds nothing to the total, and the test below keeps
        // the division from meeting a zero.
        double rate = 0;
        if (entry.code == QLatin1String("tzs")) {
            rate = 1;
        } else if (entry.code == QLatin1String("usd")) {
            rate = rates.usd;
        } else if (entry.code == QLatin1String("cny")) {
            rate = rates.cny;
        }
        if (rate > 0) {
            result.total += amount / rate;
        }
        result.parts.append(vpnMoney(entry.amount));
        if (entry.code != QLatin1String("tzs")) {
            result.converted = true;
        }
    }
    return result;
}

QString VpnRevenue::value() const
{
    return (converted ? QStringLiteral("≈ ") : QString()) + QStringLiteral("TSh ")
        + vpnGrouped(total);
}

QList<QWidget *> statsSection(const VpnStats &stats, const VpnRates &rates)
{
    using namespace vpn_overview_stats;
    const VpnRevenue revenue = VpnRevenue::of(stats.revenue, rates);
    QList<QWidget *> shown;
    // An exception from a builder would leave the widgets made so far without an owner, so they
    // are deleted before it goes on. appendLists fills the list by reference, which puts its
    // finished widgets within reach of this cleanup.
    try {
        shown.append(tiles(stats, revenue));
        appendLists(shown, stats, revenue);
    } catch (...) {
        qDeleteAll(shown);
        throw;
    }
    return shown;
}

namespace vpn_overview_stats {

void appendLists(QList<QWidget *> &shown, const VpnStats &stats, const VpnRevenue &revenue)
{
    // Without entries there is no note; two of them read like "TZS 120,000 + USD 45.00".
    if (!revenue.parts.isEmpty()) {
        QLabel *note = labels::note(revenue.parts.join(QStringLiteral(" + ")));
        note->setObjectName(QStringLiteral("vpnRevenueNote"));
        shown.append(note);
    }

    shown.append(new QuibSectionLabel(QStringLiteral("Online right now")));
    shown.append(online(stats.online));

    shown.append(new QuibSectionLabel(QStringLiteral("Recent VPN payments")));
    for (const VpnRecentPayment &entry : stats.recentPayments) {
        shown.append(payment(entry));
    }
    if (stats.recentPayments.empty()) {
        shown.append(labels::note(QStringLiteral("No payments yet.")));
    }

    // A reply without nodes drops the heading too, while the two sections above keep theirs and
    // show a note instead.
    if (!stats.nodes.empty()) {
        shown.append(new QuibSectionLabel(QStringLiteral("Nodes")));
        shown.append(nodes(stats.nodes));
    }
}

} // namespace vpn_overview_stats
