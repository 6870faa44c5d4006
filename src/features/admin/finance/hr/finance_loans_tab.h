#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_hr.h"
#include "widgets/async_value_view.h"

/// The "Loans" tab: what was borrowed, repaid and is still owed, and one card per loan that
/// opens its repayments; the loans read again when that page closes.
class FinanceLoansTab : public AsyncValueView<LoansData>
{
public:
    explicit FinanceLoansTab(QWidget *parent = nullptr);
};

/// A loan's card: what it still owes at the name's end, where it came from and its figures.
[[nodiscard]] AdminCardDelegate<LoanRow>::Shape loanShape();

/// The tab's content for `loans`.
[[nodiscard]] QWidget *makeLoansBody(const LoansData &loans);
