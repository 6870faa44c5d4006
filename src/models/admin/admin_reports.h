#pragma once

#include "core/json_fwd.h"
#include "models/status_word.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

/// Counts by name in the server's key order ("active": 12, "expired": 3).
using CountMap = QList<std::pair<QString, qint64>>;

/// A headline figure of the reports.
struct AdminStat
{
    QString label;
    /// The text form of whatever the server sends (the number 12 reads "12").
    QString value;

    [[nodiscard]] static AdminStat fromJson(JsonView json);

    friend bool operator==(const AdminStat &, const AdminStat &) = default;
};

/// One revenue bar.
struct AdminRevenuePoint
{
    QString label;
    double value = 0;
    QString valueLabel;

    [[nodiscard]] static AdminRevenuePoint fromJson(JsonView json);

    friend bool operator==(const AdminRevenuePoint &, const AdminRevenuePoint &) = default;
};

/// One orders bar, with its orders by status.
struct AdminOrdersPoint
{
    QString label;
    qint64 total = 0;
    CountMap byStatus;

    [[nodiscard]] static AdminOrdersPoint fromJson(JsonView json);

    friend bool operator==(const AdminOrdersPoint &, const AdminOrdersPoint &) = default;
};

enum class ReportItemStatus { Published, Unknown };

/// One row of the product or tool table.
struct AdminProductStat
{
    QString name = QStringLiteral("—");
    qint64 orders = 0;
    qint64 subscriptions = 0;
    double revenue = 0;
    std::optional<StatusWord<ReportItemStatus>> status;

    [[nodiscard]] static AdminProductStat fromJson(JsonView json);
    [[nodiscard]] static StatusWord<ReportItemStatus> statusOf(const QString &word);

    friend bool operator==(const AdminProductStat &, const AdminProductStat &) = default;
};

/// The platform's reports over a number of months.
struct AdminReports
{
    /// The period the report covers.
    qint64 months = 6;
    double totalRevenue = 0;
    qint64 totalOrders = 0;
    std::vector<AdminStat> metrics;
    std::vector<AdminRevenuePoint> revenue;
    std::vector<AdminOrdersPoint> orders;
    std::vector<AdminProductStat> products;
    std::vector<AdminProductStat> tools;
    CountMap subscriptions;
    CountMap accounts;

    /// The whole reply; a count map with a null or non-numeric count fails it.
    [[nodiscard]] static AdminReports fromJson(JsonView json);

    friend bool operator==(const AdminReports &, const AdminReports &) = default;
};
