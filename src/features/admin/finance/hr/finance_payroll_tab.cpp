/*
 * Builds the payroll page out of one PayrollData reply at a time. The constructor lets a view
 * watch financePayrollProvider and hands it makePayrollBody(), which stacks the latest payroll (or
 * a card saying there is none), the rates button and the history into one scrolling column. The
 * helpers keep no state between calls, so what the rates or draft screen changes reaches the page
 * through a refresh of the provider and a newly built body. Amounts are shown as the reply gives
 * them, save the NSSF figure, which is added up here.
 */
#include "features/admin/finance/hr/finance_payroll_tab.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/finance/hr/hr_stat.h"
#include "features/admin/finance/hr/payroll_rates_screen.h"
#include "features/admin/finance/hr/prepare_payroll_screen.h"
#include "features/admin/open_then_refresh.h"
#include "models/admin/finance/finance_hr.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace finance_payroll_tab {

// Wrapping is off so that an amount such as "TZS 1,250,000" stays on one line. Both callers give
// the text column beside it the row's stretch, so the names give way and the amount does not.
QLabel *rightText(const QString &text, int size, const QColor &color)
{
    QLabel *label = labels::styled(text, { size, QFont::Bold, color });
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(false);
    return label;
}

// The net pay comes from the line's own field and is not worked out as gross less PAYE and NSSF,
// so the figures on a card need not add up by themselves.
QWidget *lineCard(const PayrollLine &line)
{
    using format::tzsRounded;
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(line.staffName, { 14, QFont::Bold, hr::colors::ink }));
    QLabel *figures = labels::styled(QStringLiteral("Gross ") + tzsRounded(line.grossPay)
            + QStringLiteral(" · PAYE ") + tzsRounded(line.paye) + QStringLiteral(" · NSSF ")
            + tzsRounded(line.nssf),
        { 11, QFont::Normal, hr::colors::grey });
    figures->setObjectName(QStringLiteral("payrollLineFigures"));
    texts->addWidget(figures);
    row->addLayout(texts, 1);
    QLabel *net = rightText(tzsRounded(line.netPay), 14, hr::colors::green);
    net->setObjectName(QStringLiteral("payrollLineNet"));
    row->addWidget(net);
    auto *card = new QuibCard(content, 12);
    card->setObjectName(QStringLiteral("payrollLine"));
    return card;
}

// Returns the bare row, without the card that lineCard() puts round its content. The status is
// printed as received: 12 staff and the status "draft" read "12 staff · draft".
QWidget *historyRow(const PayrollPeriodRow &period)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(period.name, { 14, QFont::Normal, hr::colors::ink }));
    texts->addWidget(labels::styled(
        QString::number(period.staffCount) + QStringLiteral(" staff · ") + period.status,
        { 12, QFont::Normal, hr::colors::grey }));
    row->addLayout(texts, 1);
    row->addWidget(rightText(format::tzsRounded(period.netPay), 14, hr::colors::ink));
    content->setObjectName(QStringLiteral("payrollPeriod"));
    return content;
}

// Appends to the caller's column instead of returning a widget, so its rows share that column's
// spacing with the history that follows. It needs a payroll to exist; makePayrollBody() checks
// that before the call.
void addLatest(QVBoxLayout *column, const PayrollLatest &latest)
{
    using format::tzsRounded;
    using hr::stat;
    namespace c = hr::colors;
    QLabel *heading = labels::styled(
        latest.name + QStringLiteral(" · ") + latest.status, { 15, QFont::Bold, c::ink });
    heading->setObjectName(QStringLiteral("payrollHeading"));
    column->addWidget(heading);
    column->addWidget(
        hr::statRow({ stat(QStringLiteral("Gross"), tzsRounded(latest.grossPay), c::ink),
            stat(QStringLiteral("Net pay"), tzsRounded(latest.netPay), c::green) }));
    // NSSF is the one figure here made of two fields, the staff share and the employer share:
    // 50,000 and 50,000 stand as 100,000. The other cards each show a single field.
    column->addWidget(
        hr::statRow({ stat(QStringLiteral("PAYE (TRA)"), tzsRounded(latest.paye), c::ink),
            stat(QStringLiteral("NSSF"), hr_money::exactSum(latest.nssfStaff, latest.nssfEmployer),
                c::ink, QStringLiteral("payrollNssf")) }));
    column->addWidget(hr::statRow({ stat(QStringLiteral("SDL"), tzsRounded(latest.sdl), c::ink),
        stat(QStringLiteral("WCF"), tzsRounded(latest.wcf), c::ink) }));
    column->addWidget(
        hr::statRow({ stat(QStringLiteral("Provisions"), tzsRounded(latest.provisions), c::amber),
            stat(QStringLiteral("Employer cost"), tzsRounded(latest.employerCost), c::indigo) }));
    // A count of 0 leaves the line out altogether, so a payroll with nothing left to pay shows no
    // amber text.
    if (latest.returnsPending > 0) {
        QLabel *pending = labels::styled(QString::number(latest.returnsPending)
                + QStringLiteral(" statutory returns still to pay (see Returns tab)."),
            { 12, QFont::Normal, c::amber });
        pending->setObjectName(QStringLiteral("payrollReturnsPending"));
        column->addWidget(pending);
    }
    column->addWidget(new QuibSectionLabel(QStringLiteral("Staff in this payroll")));
    for (const PayrollLine &line : latest.items) {
        column->addWidget(lineCard(line));
    }
}

// The screen starts from the rates of the reply on show. Only the payroll provider is listed for
// the refresh, while preparing a draft lists the returns as well.
void openRates(const PayrollRates &rates)
{
    openThenRefreshOnTrue(new PayrollRatesScreen(rates), { financePayrollProvider });
}

} // namespace finance_payroll_tab

QWidget *makePayrollBody(const PayrollData &payroll)
{
    using namespace finance_payroll_tab;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The payroll is optional and may be dereferenced in this branch only. The other branch uses
    // the head count instead: with 12 it reads "No payroll yet. 12 active staff ready. Tap Prepare
    // draft."
    if (payroll.latest) {
        addLatest(column, *payroll.latest);
    } else {
        QLabel *none = labels::styled(QStringLiteral("No payroll yet. ")
                + QString::number(payroll.activeStaff)
                + QStringLiteral(" active staff ready. Tap Prepare draft."),
            { 14, QFont::Normal, hr::colors::ink });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("payrollNone"));
        column->addWidget(card);
    }
    auto *historyBar = new QHBoxLayout;
    historyBar->addWidget(new QuibSectionLabel(QStringLiteral("Payroll history")), 1);
    // Copied out of the reply because the button's callback runs long after this function has
    // returned; a captured reference to `payroll` could dangle by then.
    const PayrollRates rates = payroll.rates;
    auto *ratesButton = new QuibButton(
        QStringLiteral("Statutory rates"), [rates] { openRates(rates); }, QuibVariant::ghost,
        QStringLiteral("tune"));
    ratesButton->setObjectName(QStringLiteral("payrollRates"));
    historyBar->addWidget(ratesButton);
    column->addLayout(historyBar);
    for (const PayrollPeriodRow &period : payroll.periods) {
        column->addWidget(historyRow(period));
    }
    // Takes up the spare height, so a short page keeps its cards at the top instead of spreading
    // them out.
    column->addStretch(1);
    return new ScrollColumn(content);
}

FinancePayrollTab::FinancePayrollTab(QWidget *parent)
    : PageScaffold(QStringLiteral("Payroll"), parent)
{
    setObjectName(QStringLiteral("financePayroll"));
    auto *view = watchAsync(
        this, financePayrollProvider, &makePayrollBody, refreshOf(financePayrollProvider));
    view->setObjectName(QStringLiteral("financePayrollView"));
    setBody(view);
    // A draft brings its statutory returns with it, so both providers are listed; with the payroll
    // one alone, the Returns tab could keep showing the list from before the draft. Each tap makes
    // a new screen.
    setPrimaryAction(QStringLiteral("Prepare draft"), QStringLiteral("calculate"), [] {
        openThenRefreshOnTrue(
            new PreparePayrollScreen, { financePayrollProvider, financeReturnsProvider });
    })->setObjectName(QStringLiteral("preparePayroll"));
}
