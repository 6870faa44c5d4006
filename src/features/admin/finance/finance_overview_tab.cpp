/*
 * Builds the finance overview: a totals card, two buttons and one card per product or tool line.
 * The overview provider's reply goes to overviewBody, which makes fresh widgets for it; the totals
 * card and the shape of a line's card come from functions of their own. Buttons and lines open
 * other screens, and the start date button names the overview provider as the one to refresh
 * afterwards. How a line opens is decided by its key alone, and two callbacks on the list must
 * agree on that.
 */
#include "features/admin/finance/finance_overview_tab.h"

#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/finance/finance_line_screen.h"
#include "features/admin/finance/finance_start_screen.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/finance/finance_unorganised_screen.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/page_scaffold.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace finance_overview_tab {

// Adds a label and its amount as one row. The label takes all the spare width, which pushes the
// amounts of successive rows to the same right edge. name goes on the amount's label, not on the
// row.
void addTotalsLine(
    QVBoxLayout *column, const QString &label, double amount, bool bold, const QString &name)
{
    const int size = bold ? 17 : 14;
    const QFont::Weight weight = bold ? QFont::Bold : QFont::Normal;
    auto *row = new QHBoxLayout;
    row->addWidget(labels::styled(label, { size, weight, ThemeColors::body }), 1);
    QLabel *value = labels::styled(
        finance_texts::money(amount), { size, weight, finance_texts::plainColor(amount) });
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    // The row and its labels have no parent until here; adding the row to a column that already
    // sits on a widget gives them one.
    column->addLayout(row);
}

QWidget *overviewBody(const FinanceOverview &overview)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeFinanceTotalsCard(overview.totals));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *start = new QuibButton(
        QStringLiteral("Start date"),
        [] { openThenRefreshOnTrue(makeFinanceStartScreen(), { financeOverviewProvider }); },
        QuibVariant::secondary, QStringLiteral("flag_outlined"), false, true);
    start->setObjectName(QStringLiteral("financeStartDate"));
    auto *unorganised = new QuibButton(
        QStringLiteral("Unorganised data"),
        [] { openThenRefresh(makeFinanceUnorganisedScreen(), {}); }, QuibVariant::secondary,
        QStringLiteral("inventory_2_outlined"), false, true);
    unorganised->setObjectName(QStringLiteral("financeUnorganised"));
    buttons->addWidget(start, 1);
    buttons->addWidget(unorganised, 1);
    column->addLayout(buttons);

    column->addSpacing(4);
    column->addWidget(new QuibSectionLabel(QStringLiteral("By product / tool")));
    auto *lines = new AdminCardColumn<FinanceRow>(overview.rows,
        new AdminCardDelegate<FinanceRow>(
            financeLineShape(), AdminCardDelegate<FinanceRow>::columnFrame(12)),
        [](const FinanceRow &line) { return line.label; });
    lines->setObjectName(QStringLiteral("financeLines"));
    lines->setAccessibleName(QStringLiteral("By product / tool"));
    // Only a line with a key has a page of its own.
    lines->setOnOpen([](const QModelIndex &index) {
        // recordAt returns a pointer, so it is tested for null before the key is read. The key
        // picks the page's data and the label becomes its title.
        const FinanceRow *line = recordAt<FinanceRow>(index);
        if (line && line->key) {
            openThenRefresh(new FinanceLineScreen(*line->key, line->label), {});
        }
    });
    // Must stay the same test as in setOnOpen above, or a row would look as if it opened and do
    // nothing, or the reverse.
    lines->setRowOpens([](const QModelIndex &index) {
        const FinanceRow *line = recordAt<FinanceRow>(index);
        return line && line->key.has_value();
    });
    column->addWidget(lines);
    // The content is wrapped in its own ScrollColumn, so buttons, totals and lines scroll together
    // as one page.
    return new ScrollColumn(content);
}

} // namespace finance_overview_tab

QWidget *makeFinanceTotalsCard(const FinanceRow &totals)
{
    using finance_overview_tab::addTotalsLine;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    addTotalsLine(
        column, QStringLiteral("Capital"), totals.capital, false, QStringLiteral("totalCapital"));
    addTotalsLine(
        column, QStringLiteral("Income"), totals.income, false, QStringLiteral("totalIncome"));
    // Expenses are negated for display only: 5000 is passed on as -5000, so both text and colour
    // follow a negative amount, while 0 becomes -0.0, which still does not count as below zero.
    // The balance is shown as it arrived and is not worked out from the rows above.
    addTotalsLine(column, QStringLiteral("Expenses"), -totals.expenses, false,
        QStringLiteral("totalExpenses"));
    column->addWidget(makeDivider());
    addTotalsLine(
        column, QStringLiteral("Balance"), totals.balance, true, QStringLiteral("totalBalance"));
    auto *card = new QuibCard(inner, 20);
    card->setObjectName(QStringLiteral("financeTotals"));
    return card;
}

// Describes a line's card as functions called per row, so nothing is captured from a particular
// reply. Expenses appear here without the minus the totals card gives them, because they stand in
// a sentence of labelled figures. No chevron is set: whether a line opens is told to the list
// through setRowOpens.
AdminCardDelegate<FinanceRow>::Shape financeLineShape()
{
    using finance_texts::money;
    return { .title = [](const FinanceRow &line) { return line.label; },
        .subtitle =
            [](const FinanceRow &line) {
                return QList<admin_person_card::Line> { { QStringLiteral("Capital ")
                        + money(line.capital) + QStringLiteral(" · Income ") + money(line.income)
                        + QStringLiteral(" · Expenses ") + money(line.expenses),
                    ThemeColors::secondary } };
            },
        .endAmount = [](const FinanceRow &line) -> std::optional<admin_person_card::Amount> {
            // Coloured by balanceColor, whereas the balance in the totals card goes through
            // plainColor like the rows above it.
            return admin_person_card::Amount { money(line.balance),
                finance_texts::balanceColor(line.balance) };
        } };
}

QWidget *makeFinanceOverviewTab()
{
    // overviewBody can be passed directly because it needs only the reply; its buttons reach the
    // provider by name and take no reload callback.
    auto *view = watchAsync(nullptr, financeOverviewProvider, &finance_overview_tab::overviewBody,
        refreshOf(financeOverviewProvider));
    view->setObjectName(QStringLiteral("financeOverview"));
    return view;
}
