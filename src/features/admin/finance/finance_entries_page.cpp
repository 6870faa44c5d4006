#include "features/admin/finance/finance_entries_page.h"

#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/finance_deletion.h"
#include "features/admin/finance/finance_entry_card.h"
#include "features/admin/finance/finance_entry_form.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>
#include <QTimer>

namespace finance_entries_page {

constexpr int kSpinStepMs = 40;

template <typename T>
FinanceEntryDelegate<T> *delegateFor(FinanceEntriesPage *page,
    std::function<FinanceEntryCard(const T &)> describe, const QColor &color)
{
    QPointer<FinanceEntriesPage> self(page);
    return new FinanceEntryDelegate<T>({ .describe = std::move(describe),
        .amountColor = color,
        .isDeleting = [self](qint64 id) { return self && self->isDeleting(id); },
        .onDelete =
            [self](qint64 id) {
                if (self) {
                    self->askDelete(id);
                }
            } });
}

QString spoken(const FinanceEntryCard &card);

} // namespace finance_entries_page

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
    , m_spin(new QTimer(this))
{
    using namespace finance_entries_page;
    m_spin->setInterval(kSpinStepMs);
    connect(m_spin, &QTimer::timeout, this, [this] {
        if (CardListView *rows = list()) {
            rows->viewport()->update();
        }
    });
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
}

FinanceEntriesPage::~FinanceEntriesPage() = default;

void FinanceEntriesPage::openForm(std::optional<qint64> id)
{
    // The form invalidates what it changed; nothing reloads on return.
    openThenRefresh(new FinanceEntryForm(m_kind == Kind::expenses, id), {});
}

void FinanceEntriesPage::askDelete(qint64 id)
{
    if (m_deleting.contains(id)) {
        return;
    }
    const bool expense = m_kind == Kind::expenses;
    finance_deletion::entryAction(this, expense)
        .busy([this, id](bool busy) { setDeleting(id, busy); })
        .sendText(finance_deletion::entrySend(expense, id));
}

void FinanceEntriesPage::setDeleting(qint64 id, bool deleting)
{
    if (deleting) {
        m_deleting.insert(id);
    } else {
        m_deleting.remove(id);
    }
    if (m_deleting.isEmpty()) {
        m_spin->stop();
    } else if (!m_spin->isActive()) {
        m_spin->start();
    }
    if (CardListView *rows = list()) {
        rows->viewport()->update();
    }
}

QWidget *makeFinanceExpensesTab()
{
    return new FinanceEntriesPage(FinanceEntriesPage::Kind::expenses);
}

QWidget *makeFinanceCapitalTab()
{
    return new FinanceEntriesPage(FinanceEntriesPage::Kind::capital);
}
