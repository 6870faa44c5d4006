/*
 * Shows expenses or capital entries with one page class; the kind picks the row type, the
 * provider, the amount's colour and the function that turns a row into a FinanceEntryCard. The
 * delegate and the spoken text work on that card alone, so they are written once. Presses come
 * back to the page: openForm() for a card or the floating button, askDelete() for the delete
 * control. askDelete() takes its action from m_deleting, and the delegate asks isDeleting() to
 * know which row turns a spinner.
 */
#include "features/admin/finance/finance_entries_page.h"

#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/finance/finance_deletion.h"
#include "features/admin/finance/finance_entry_card.h"
#include "features/admin/finance/finance_entry_form.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>

namespace finance_entries_page {

/// What the delete control tells a screen reader and a tooltip.
const QString kDelete = QStringLiteral("Delete");

/// The cards of `describe`d entries, the amount in `color`, the delete control on the top line
/// turning a spinner while its row is being deleted.
template <typename T>
AdminCardDelegate<T> *delegateFor(FinanceEntriesPage *page,
    std::function<FinanceEntryCard(const T &)> describe, const QColor &color)
{
    using Delegate = AdminCardDelegate<T>;
    // The pointer turns null when the page is destroyed, so the button lambdas test it before they
    // use the page.
    QPointer<FinanceEntriesPage> self(page);
    return new Delegate(
        { .title = [describe](const T &row) { return describe(row).label; },
            // Always one line, empty or not, so every card is as tall.
            .subtitle = [describe](const T &row) -> QList<typename Delegate::Line> {
                return { { describe(row).details, CardDelegate::smallColor() } };
            },
            .buttons = [self, describe](const T &row) -> QList<typename Delegate::Button> {
                // Busy is asked for each time the buttons are described, not kept in the delegate;
                // without a page the row counts as idle.
                const bool busy = self && self->isDeleting(describe(row).id);
                return { { kDelete,
                    { .icon = QStringLiteral("delete_outline"),
                        .style = card_buttons::Style::dangerText,
                        .busy = busy,
                        .iconSize = 20,
                        .compact = true } } };
            },
            .onButton =
                [self, describe](const T &row, const QString &) {
                    // The button's name is ignored because a card has just this one.
                    if (self) {
                        self->askDelete(describe(row).id);
                    }
                },
            .titleAmount
            = [describe, color](const T &row) -> std::optional<admin_person_card::Amount> {
                return admin_person_card::Amount { describe(row).amount, color };
            },
            .buttonsOnTitle = true },
        CardDelegate::Frame { .gap = 8, .padX = 16, .padY = 14 });
}

QString spoken(const FinanceEntryCard &card);

} // namespace finance_entries_page

// A label "Rent", an amount "TZS 1,500" and the details "Office" give "Rent, TZS 1,500, Office";
// with empty details it ends after the amount, without a loose comma.
QString finance_entries_page::spoken(const FinanceEntryCard &card)
{
    QString text = card.label + QStringLiteral(", ") + card.amount;
    if (!card.details.isEmpty()) {
        text += QStringLiteral(", ") + card.details;
    }
    return text;
}

FinanceEntriesPage::FinanceEntriesPage(Kind kind, QWidget *parent)
    : CardListPage(QString(), parent)
    , m_kind(kind)
{
    using namespace finance_entries_page;
    // The row type is a template argument, fixed at compile time, so the two kinds need a branch
    // each although the steps are the same. A change to one branch usually belongs in the other
    // too.
    if (kind == Kind::expenses) {
        auto *delegate = delegateFor<FinanceExpenseRow>(
            this, &finance_entry_card::expense, ThemeColors::danger);
        watchList(financeExpensesProvider,
            Cards<FinanceExpenseRow> { .name = QStringLiteral("financeExpenses"),
                .delegate = delegate,
                .text =
                    [](const FinanceExpenseRow &row) {
                        return spoken(finance_entry_card::expense(row));
                    },
                .open = [this](const FinanceExpenseRow &row) { openForm(row.id); } });
        setPrimaryAction(QStringLiteral("Expense"), QStringLiteral("add"), [this] {
            // No id is what makes the form a blank one that records a new entry instead of
            // editing.
            openForm(std::nullopt);
        })->setObjectName(QStringLiteral("newExpense"));
    } else {
        auto *delegate = delegateFor<FinanceCapitalRow>(
            this, &finance_entry_card::capital, ThemeColors::success);
        watchList(financeCapitalProvider,
            Cards<FinanceCapitalRow> { .name = QStringLiteral("financeCapital"),
                .delegate = delegate,
                .text =
                    [](const FinanceCapitalRow &row) {
                        return spoken(finance_entry_card::capital(row));
                    },
                .open = [this](const FinanceCapitalRow &row) { openForm(row.id); } });
        setPrimaryAction(QStringLiteral("Capital"), QStringLiteral("add"), [this] {
            openForm(std::nullopt);
        })->setObjectName(QStringLiteral("newCapital"));
    }
    // A tab has no title of its own to name its list by: the tab's is spoken.
    setListName(kind == Kind::expenses ? QStringLiteral("Expenses") : QStringLiteral("Capital"));
}

FinanceEntriesPage::~FinanceEntriesPage() = default;

// The form's kind comes from m_kind, so `id` has to be an entry of this page's own list: an
// expense and a capital entry are read through different providers.
void FinanceEntriesPage::openForm(std::optional<qint64> id)
{
    // The form invalidates what it changed; nothing reloads on return.
    openThenRefresh(new FinanceEntryForm(m_kind == Kind::expenses, id), {});
}

void FinanceEntriesPage::askDelete(qint64 id)
{
    // A second press on a row that is still being deleted ends here, before another reason is
    // asked for. Other rows are not held up, as the test is by id.
    if (isDeleting(id)) {
        return;
    }
    // Both calls below take this one flag and have to agree: entryAction() picks the providers to
    // reload by it, entrySend() the request to make.
    const bool expense = m_kind == Kind::expenses;
    // The list shows once rows came; a row pressed is on it.
    m_deleting.setView(list());
    // The row's key is its id as text, so entry 42 is "42". isDeleting() looks it up in the same
    // form; a different key here would leave the row without its spinner and let a second press
    // through.
    finance_deletion::entryAction(m_deleting.action(this, QString::number(id)), expense)
        .sendText(finance_deletion::entrySend(expense, id));
}

// The page is made without a parent, so the caller has to give it one or delete it.
QWidget *makeFinanceExpensesTab()
{
    return new FinanceEntriesPage(FinanceEntriesPage::Kind::expenses);
}

// Ownership passes to the caller here as well.
QWidget *makeFinanceCapitalTab()
{
    return new FinanceEntriesPage(FinanceEntriesPage::Kind::capital);
}
