#pragma once

#include "widgets/pages/page_scaffold.h"

#include <optional>

class AsyncValueViewBase;
struct AdminReports;

/// "Reports": the platform's sales over 3, 6, 12 or 24 months: totals, metrics, revenue bars,
/// orders by month, top products and tools, subscriptions and accounts. Read only.
class AdminReportsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminReportsScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    /// The period chip shown chosen for a report of `months`; none outside 3, 6, 12 and 24.
    [[nodiscard]] static std::optional<QString> periodKeyOf(qint64 months);

private:
    QWidget *build(const AdminReports &report);

    AsyncValueViewBase *m_view = nullptr;
};
