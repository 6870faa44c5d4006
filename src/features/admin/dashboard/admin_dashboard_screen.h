#pragma once

#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;
class RecentItem;
struct DashboardData;

/// "Admin overview", the admin's first destination: the platform's key figures and latest
/// orders as the server puts them together, with the notification bell in the title bar.
class AdminDashboardScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminDashboardScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    /// One latest order: a receipt badge, the title ("—" without one), the subtitle when
    /// there is one, the amount in bold at the end when there is one.
    [[nodiscard]] static QWidget *makeRecentRow(const RecentItem &item);

private:
    QWidget *build(const DashboardData &data, AsyncValueViewBase &view);

    AsyncValueViewBase *m_view = nullptr;
};
