/*
 * Shows the loans with three totals above them, and opens a loan when its card is picked.
 * FinanceLoansTab is itself the async view: it watches financeLoansProvider and has makeLoansBody
 * build the content from the loaded data. The body keeps no state of its own, so a change made on
 * a loan's screen shows up here through a refresh of that provider.
 */
#include "features/admin/finance/hr/finance_loans_tab.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/finance/hr/hr_stat.h"
#include "features/admin/finance/hr/loan_screen.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

// Describes a loan's card. The functions capture nothing and read only the loan they are given, so
// one shape serves every row.
AdminCardDelegate<LoanRow>::Shape loanShape()
{
    using admin_person_card::Badge;
    using format::tzsRounded;
    return { .title = [](const LoanRow &loan) { return loan.label; },
        .cornerBadge = [](const LoanRow &loan) -> std::optional<Badge> {
            // The fullyRepaid flag decides, not the amount: a loan with the flag set reads
            // "Repaid" even if its outstanding sum is not zero, and one without it reads "Owes"
            // even at zero.
            return loan.fullyRepaid
                ? Badge::of(QStringLiteral("Repaid"), QuibAppearance::success)
                : Badge::of(QStringLiteral("Owes ") + tzsRounded(loan.outstanding),
                    QuibAppearance::warning);
        },
        .subtitle =
            [](const LoanRow &loan) {
                return QList<admin_person_card::Line> { { QStringLiteral("From ") + loan.source
                        + QStringLiteral(" · borrowed ") + tzsRounded(loan.amount)
                        + QStringLiteral(" · repaid ") + tzsRounded(loan.repaid),
                    hr::colors::grey } };
            } };
}

// Builds the whole content from `loans` alone, as a free function, so it can be handed to the view
// without a tab to belong to.
QWidget *makeLoansBody(const LoansData &loans)
{
    using format::tzsRounded;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Taken from the totals as sent, not added up from the rows. It turns amber only above zero;
    // at zero, or below it after an overpayment, it keeps the plain ink colour.
    const double owed = loans.totals.outstanding;
    column->addWidget(hr::statRow(
        { hr::stat(QStringLiteral("Borrowed"), tzsRounded(loans.totals.borrowed), hr::colors::ink),
            hr::stat(QStringLiteral("Repaid"), tzsRounded(loans.totals.repaid), hr::colors::green),
            hr::stat(QStringLiteral("Still owed"), tzsRounded(owed),
                owed > 0 ? hr::colors::amber : hr::colors::ink, QStringLiteral("stillOwed")) }));
    // This card explains how a loan comes to be listed. The list below is added in either case and
    // is simply empty here.
    if (loans.loans.empty()) {
        QLabel *none = labels::styled(
            QStringLiteral("No loans. Capital marked \"This is a loan\" appears here."),
            { 14, QFont::Normal, hr::colors::darkGrey });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("noLoans"));
        column->addWidget(card);
    }
    auto *list = new AdminCardColumn<LoanRow>(loans.loans,
        new AdminCardDelegate<LoanRow>(loanShape(), AdminCardDelegate<LoanRow>::columnFrame(12)),
        [](const LoanRow &loan) { return loan.label; });
    list->setObjectName(QStringLiteral("loanCards"));
    list->setAccessibleName(QStringLiteral("Loans"));
    // recordAt gives null when the index holds no loan, and then nothing opens. The refresh after
    // the loan's screen does not ask for a result of true, unlike the one after a new contract.
    list->setOnOpen([](const QModelIndex &index) {
        if (const LoanRow *loan = recordAt<LoanRow>(index)) {
            openThenRefresh(new LoanScreen(loan->id), financeLoansProvider);
        }
    });
    column->addWidget(list);
    column->addStretch(1);
    return new ScrollColumn(content);
}

// The provider is given twice, once to watch and once inside the refresh action, and both must
// name the same one for a retry to reload what is shown.
FinanceLoansTab::FinanceLoansTab(QWidget *parent)
    : AsyncValueView<LoansData>(
        financeLoansProvider, &makeLoansBody, refreshOf(financeLoansProvider), parent)
{
    setObjectName(QStringLiteral("financeLoans"));
}
