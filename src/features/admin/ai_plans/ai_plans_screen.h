#pragma once

#include "widgets/card_list_page.h"

class AdminFilterBar;
class QuibButton;
class PlanSummary;

/// "AI plans we bought": the vault's accounts seen by the plans bought for them, under a
/// filter by the plans' state that starts on "all" each time. A plan opens its account;
/// whatever happens there, every plans list loads again once that page closes.
class AiPlansScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit AiPlansScreen(QWidget *parent = nullptr);
    ~AiPlansScreen() override;

    [[nodiscard]] const QString &filter() const { return m_filter; }
    /// Shows the plans of `word`: "all", "expiring", "expired", "active" or "unknown".
    void setFilter(const QString &word);

    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    /// Shown only over the plans of "all".
    [[nodiscard]] PlanSummary *summary() const { return m_summary; }
    [[nodiscard]] QuibButton *addButton() const { return m_add; }

private:
    void watchFilter();
    void sync();

    QString m_filter = QStringLiteral("all");
    AdminFilterBar *m_filters;
    PlanSummary *m_summary;
    QuibButton *m_add;
    ProviderSubscription m_watch;
};
