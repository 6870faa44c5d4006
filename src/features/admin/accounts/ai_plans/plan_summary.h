#pragma once

#include <QWidget>

class QLabel;
struct AiPlansPage;

/// The totals over the plans: how many, how many end soon, how many ended (the last two in
/// their warning colours when any), and what was paid per currency.
class PlanSummary : public QWidget
{
    Q_OBJECT

public:
    explicit PlanSummary(QWidget *parent = nullptr);

    void setPage(const AiPlansPage &page);

    [[nodiscard]] QLabel *totalValue() const { return m_total; }
    [[nodiscard]] QLabel *expiringCaption() const { return m_expiringCaption; }
    [[nodiscard]] QLabel *expiringValue() const { return m_expiring; }
    [[nodiscard]] QLabel *expiredValue() const { return m_expired; }
    /// Hidden when nothing was paid.
    [[nodiscard]] QLabel *paidLine() const { return m_paid; }

private:
    QLabel *m_total;
    QLabel *m_expiringCaption;
    QLabel *m_expiring;
    QLabel *m_expired;
    QLabel *m_paid;
};
