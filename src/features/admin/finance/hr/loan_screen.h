#pragma once

#include "features/admin/admin_detail_page.h"

class AdminFormSection;
class FormFrame;
struct LoanRow;
struct RepaymentRow;

/// "Loan repayments": one loan with its figures, a form that records a repayment dated today
/// and the repayments so far, each removable with a reason. The form lives as long as the
/// page, so a reload of the loan keeps what is being typed.
class LoanScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit LoanScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] FormFrame *repaymentForm() const;
    /// Asks for a reason, then removes the repayment.
    void remove(const RepaymentRow &repayment);

private:
    QWidget *body(const LoanRow &loan);
    void repay();

    qint64 m_id;
    AdminFormSection *m_section;
};
