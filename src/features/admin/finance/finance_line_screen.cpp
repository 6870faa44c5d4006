/*
 * Lays out one line's page as a single column: the period, a card of totals, then a titled list
 * for each group of records that has any. The screen only ties the provider for its key to
 * lineBody, which builds new widgets from the detail it is given and keeps nothing between calls.
 * Every figure shown is taken from the detail as it stands; nothing is added up here.
 */
#include "features/admin/finance/finance_line_screen.h"

#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/finance/money_record_list.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QVBoxLayout>

namespace finance_line_screen {

QWidget *lineBody(const FinanceLineDetail &line)
{
    using finance_texts::money;
    QVBoxLayout *layout = nullptr;
    // contentColumn fills in layout through the pointer, so layout is null until this call
    // returns.
    QWidget *content = ScrollColumn::contentColumn(&layout);
    QLabel *period = labels::text(line.periodLabel, AppTheme::TextRole::bodySmall);
    period->setObjectName(QStringLiteral("linePeriod"));
    layout->addWidget(period);
    layout->addSpacing(8);

    auto *rowsInner = new QWidget;
    auto *rows = new QVBoxLayout(rowsInner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new AdminRow(QStringLiteral("Capital"), money(line.capital)));
    rows->addWidget(new AdminRow(QStringLiteral("Income"), money(line.income)));
    rows->addWidget(new AdminRow(QStringLiteral("Expenses"), money(line.expenses)));
    // Both an absent and a zero repayment leave the row out, while the other four rows show even
    // at zero.
    if (line.repaid && *line.repaid != 0) {
        rows->addWidget(new AdminRow(QStringLiteral("Loans repaid"), money(*line.repaid)));
    }
    rows->addWidget(new AdminRow(QStringLiteral("Balance"), money(line.balance)));
    auto *card = new QuibCard(rowsInner, 20);
    card->setObjectName(QStringLiteral("lineTotals"));
    layout->addWidget(card);

    // The table fixes the order of the sections. It holds pointers so the record vectors are not
    // copied; they point into line, so they must not be kept beyond this call.
    const std::pair<QString, const std::vector<MoneyRecord> *> sections[] = {
        { QStringLiteral("Income"), &line.incomeRecords },
        { QStringLiteral("Capital & loans"), &line.capitalRecords },
        { QStringLiteral("Expenses"), &line.expenseRecords },
        { QStringLiteral("Loan repayments"), &line.repaidRecords },
        { QStringLiteral("Money given to this line"), &line.givenRecords },
    };
    for (const auto &[title, records] : sections) {
        if (records->empty()) {
            continue;
        }
        layout->addSpacing(16);
        // The heading carries the count, so three income records read "Income (3)"; the list's
        // accessible name below is the bare title.
        auto *label = new QuibSectionLabel(
            title + QStringLiteral(" (") + QString::number(records->size()) + u')');
        label->setObjectName(QStringLiteral("lineSection"));
        layout->addWidget(label);
        layout->addSpacing(8);
        // No callbacks are passed, so this page gives its records nothing to open.
        auto *list = new MoneyRecordList(*records, false);
        list->setAccessibleName(title);
        layout->addWidget(list);
    }
    return content;
}

} // namespace finance_line_screen

FinanceLineScreen::FinanceLineScreen(const QString &key, const QString &title, QWidget *parent)
    : AdminDetailPage(title, parent)
{
    setObjectName(QStringLiteral("financeLineScreen"));
    watch(financeLineProvider(key), [](const FinanceLineDetail &line, AdminDetailColumn &c) {
        c.addWidget(finance_line_screen::lineBody(line));
    });
    view().setErrorLook(finance_texts::errorLook());
    view().setSpinnerOnReload(true);
}
