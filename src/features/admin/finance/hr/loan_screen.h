#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QPointer>

class AdminFormSection;
class FormFrame;
struct LoanRow;
struct RepaymentRow;
template <typename T> class AsyncValueView;

/// "Loan repayments": one loan with its figures, a form that records a repayment dated today
/// and the repayments so far, each removable with a reason. The form lives as long as the
/// page, so a reload of the loan keeps what is being typed.
class LoanScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit LoanScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] FormFrame *repaymentForm() const;
    [[nodiscard]] AsyncValueView<LoanRow> *view() const { return m_view; }
    /// Asks for a reason, then removes the repayment.
    void remove(const RepaymentRow &repayment);

private:
    QWidget *body(const LoanRow &loan);
    void repay();

    qint64 m_id;
    AdminFormSection *m_section;
    AsyncValueView<LoanRow> *m_view;
};
