#pragma once

#include "features/admin/admin_list_page.h"

class AdminFilterBar;
class QuibButton;
class PlanSummary;

/// "AI plans we bought": the vault's accounts seen by the plans bought for them, under a
/// filter by the plans' state that starts on "all" each time. A plan opens its account;
/// whatever happens there, every plans list loads again once that page closes.
class AiPlansScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AiPlansScreen(QWidget *parent = nullptr);
    ~AiPlansScreen() override;

    [[nodiscard]] QString filter() const;
    /// Shows the plans of `word`: "all", "expiring", "expired", "active" or "unknown".
    void setFilter(const QString &word);

    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    /// Shown only over the plans of "all".
    [[nodiscard]] PlanSummary *summary() const { return m_summary; }
    [[nodiscard]] QuibButton *addButton() const { return m_add; }

private:
    void sync();

    AdminFilterBar *m_filters = nullptr;
    PlanSummary *m_summary;
    QuibButton *m_add;
    ProviderSubscription m_watch;
};
