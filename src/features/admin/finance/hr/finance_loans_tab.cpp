#include "features/admin/finance/hr/finance_loans_tab.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_api.h"
#include "features/admin/admin_titled_card.h"
#include "features/admin/finance/hr/hr_kit.h"
#include "features/admin/finance/hr/loan_screen.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace finance_loans_tab {

QWidget *loanCard(const LoanRow &loan)
{
    using format::tzsRounded;
    auto *badge = loan.fullyRepaid
        ? new QuibBadge(QStringLiteral("Repaid"), QuibAppearance::success)
        : new QuibBadge(
            QStringLiteral("Owes ") + tzsRounded(loan.outstanding), QuibAppearance::warning);
    badge->setObjectName(QStringLiteral("loanBadge"));
    const auto [inner, column] = adminTitledColumn(
        labels::styled(loan.label, { 14, QFont::Bold, hr::colors::ink }), badge, Qt::AlignTop);
    const QString line = QStringLiteral("From ") + loan.source + QStringLiteral(" · borrowed ")
        + tzsRounded(loan.amount) + QStringLiteral(" · repaid ") + tzsRounded(loan.repaid);
    QLabel *figures = labels::styled(line, { 12, QFont::Normal, hr::colors::grey });
    figures->setObjectName(QStringLiteral("loanFigures"));
    column->addWidget(figures);
    const qint64 id = loan.id;
    auto *card = new QuibCard(
        inner, 16, [id] { openThenRefresh(new LoanScreen(id), financeLoansProvider); });
    card->setObjectName(QStringLiteral("loanCard"));
    card->setAccessibleName(loan.label);
    return card;
}

} // namespace finance_loans_tab

QWidget *makeLoansBody(const LoansData &loans)
{
    using format::tzsRounded;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const double owed = loans.totals.outstanding;
    column->addWidget(hr::statRow(
        { hr::stat(QStringLiteral("Borrowed"), tzsRounded(loans.totals.borrowed), hr::colors::ink),
            hr::stat(QStringLiteral("Repaid"), tzsRounded(loans.totals.repaid), hr::colors::green),
            hr::stat(QStringLiteral("Still owed"), tzsRounded(owed),
                owed > 0 ? hr::colors::amber : hr::colors::ink, QStringLiteral("stillOwed")) }));
    if (loans.loans.empty()) {
        QLabel *none = labels::styled(
            QStringLiteral("No loans. Capital marked \"This is a loan\" appears here."),
            { 14, QFont::Normal, hr::colors::darkGrey });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("noLoans"));
        column->addWidget(card);
    }
    for (const LoanRow &loan : loans.loans) {
        column->addWidget(finance_loans_tab::loanCard(loan));
    }
    column->addStretch(1);
    return new ScrollColumn(content);
}

FinanceLoansTab::FinanceLoansTab(QWidget *parent)
    : AsyncValueView<LoansData>(
        financeLoansProvider, &makeLoansBody, refreshOf(financeLoansProvider), parent)
{
    setObjectName(QStringLiteral("financeLoans"));
}
