#include "features/admin/vpn/vpn_overview_stats.h"

#include "core/json.h"
#include "features/admin/admin_row.h"
#include "features/admin/vpn/vpn_common.h"
#include "models/stat_card.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/stat_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace vpn_overview_stats {

constexpr int kMostTileWidth = 280;
constexpr int kTileHeight = 120;

const Json &emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

/// The object under `key`; an empty one when absent.
const Json &objectAt(const Json &obj, std::string_view key)
{
    const Json *found = json::optionalObject(obj, key);
    return found ? *found : emptyObject();
}

/// A count as the server sent it; "0" when absent.
QString count(const Json &obj, const char *key)
{
    const Json &value = vpnField(obj, key);
    return value.is_null() ? QStringLiteral("0") : json::textForm(value);
}

QString textOr(const Json &obj, const char *key, const QString &fallback)
{
    const Json &value = vpnField(obj, key);
    return value.is_null() ? fallback : json::textForm(value);
}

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

QWidget *tiles(const Json &stats, const VpnRevenue &revenue)
{
    const Json &online = objectAt(stats, "online_now");
    const Json &subscriptions = objectAt(stats, "subscriptions");
    const Json &payments = objectAt(stats, "payments");
    std::vector<StatCard> cards {
        { QStringLiteral("Using the VPN now"), count(online, "devices"),
            count(online, "customers") + QStringLiteral(" customers") },
        { QStringLiteral("Active subscriptions"), count(subscriptions, "active"),
            count(subscriptions, "expiring_3d") + QStringLiteral(" end within 3 days") },
        { QStringLiteral("All customers"), count(stats, "customers"),
            count(subscriptions, "expired") + QStringLiteral(" expired · ")
                + count(subscriptions, "suspended") + QStringLiteral(" suspended") },
        { QStringLiteral("Revenue this month"), revenue.value(),
            QString::number(revenue.paid) + QStringLiteral(" paid · ") + count(payments, "pending")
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

QWidget *online(const Json &onlineNow)
{
    const std::vector<const Json *> entries = json::objectList(onlineNow, "list");
    if (entries.empty()) {
        return vpnNote(QStringLiteral("Nobody is connected right now."));
    }
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Json *entry : entries) {
        const QString platform
            = vpnCap(Json(textOr(*entry, "platform", QStringLiteral("—")).toStdString()));
        const QString value = platform + QStringLiteral(" · ")
            + textOr(*entry, "protocol", QStringLiteral("—")) + QStringLiteral(" · ")
            + vpnAgo(vpnField(*entry, "connected_since"), QStringLiteral("—"));
        column->addWidget(new AdminRow(textOr(*entry, "customer", QStringLiteral("—")), value));
    }
    auto *card = new QuibCard(rows, 16);
    card->setObjectName(QStringLiteral("vpnOnline"));
    return card;
}

QuibAppearance paymentAppearance(const QString &status)
{
    if (status == QLatin1String("paid")) {
        return QuibAppearance::success;
    }
    if (status == QLatin1String("failed") || status == QLatin1String("expired")) {
        return QuibAppearance::danger;
    }
    return QuibAppearance::warning;
}

QWidget *payment(const Json &entry)
{
    // Read first: a wrong amount fails before anything is made.
    const QString details = textOr(entry, "plan", QString()) + QStringLiteral(" · ")
        + vpnMoney(vpnField(entry, "amount_cents"), vpnField(entry, "currency"))
        + QStringLiteral(" · ") + textOr(entry, "provider", QString());
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(labels::styled(textOr(entry, "customer", QStringLiteral("—")),
        { 14, QFont::Bold, ThemeColors::onSurface }));
    column->addWidget(vpnNote(details));
    const QString status = textOr(entry, "status", QString());
    auto *card = new QuibCard(rowOf(lines, new QuibBadge(status, paymentAppearance(status))), 16);
    card->setObjectName(QStringLiteral("vpnPayment"));
    return card;
}

QWidget *nodes(const std::vector<const Json *> &entries)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Json *node : entries) {
        const QString status = textOr(*node, "status", QString());
        column->addWidget(rowOf(labels::plain(textOr(*node, "name", QString())),
            new QuibBadge(status,
                status == QLatin1String("online") ? QuibAppearance::success
                                                  : QuibAppearance::danger)));
    }
    auto *card = new QuibCard(rows, 16);
    card->setObjectName(QStringLiteral("vpnNodes"));
    return card;
}

void appendLists(QList<QWidget *> &shown, const Json &stats, const VpnRevenue &revenue);

} // namespace vpn_overview_stats

VpnRevenue VpnRevenue::of(const Json &revenue, const Json &rates)
{
    VpnRevenue result;
    const Json &month = json::object(revenue);
    const double perUsd = json::real(rates, "USD");
    const double perCny = json::real(rates, "CNY");
    for (const auto &[code, entry] : month.items()) {
        const Json &sums = json::object(entry);
        const double amount = json::real(sums, "cents") / 100.0;
        result.paid += json::integer(sums, "count");
        double rate = 0;
        if (code == "tzs") {
            rate = 1;
        } else if (code == "usd") {
            rate = perUsd;
        } else if (code == "cny") {
            rate = perCny;
        }
        if (rate > 0) {
            result.total += amount / rate;
        }
        result.parts.append(vpnMoney(vpnField(sums, "cents"), Json(code)));
        if (code != "tzs") {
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

QList<QWidget *> statsSection(const Json &stats, const Json &rates)
{
    using namespace vpn_overview_stats;
    const Json &payments = objectAt(stats, "payments");
    const VpnRevenue revenue = VpnRevenue::of(objectAt(payments, "revenue_this_month"), rates);
    QList<QWidget *> shown;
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

void appendLists(QList<QWidget *> &shown, const Json &stats, const VpnRevenue &revenue)
{
    if (!revenue.parts.isEmpty()) {
        QLabel *note = vpnNote(revenue.parts.join(QStringLiteral(" + ")));
        note->setObjectName(QStringLiteral("vpnRevenueNote"));
        shown.append(note);
    }

    shown.append(new QuibSectionLabel(QStringLiteral("Online right now")));
    shown.append(online(objectAt(stats, "online_now")));

    shown.append(new QuibSectionLabel(QStringLiteral("Recent VPN payments")));
    const std::vector<const Json *> recent = json::objectList(stats, "recent_payments");
    for (const Json *entry : recent) {
        shown.append(payment(*entry));
    }
    if (recent.empty()) {
        shown.append(vpnNote(QStringLiteral("No payments yet.")));
    }

    const std::vector<const Json *> nodeList = json::objectList(stats, "nodes");
    if (!nodeList.empty()) {
        shown.append(new QuibSectionLabel(QStringLiteral("Nodes")));
        shown.append(nodes(nodeList));
    }
}

} // namespace vpn_overview_stats
