#pragma once

#include "features/admin/admin_busy_rows.h"
#include "widgets/lists/card_list_page.h"

/// The "Expenses" and "Capital" tabs: the entries in the server's order with its amount
/// texts; a card opens the entry's form, the floating button a blank one, and each card's
/// delete control asks for a reason and deletes. Several deletes may run at once, each row
/// turning its own spinner.
class FinanceEntriesPage : public CardListPage
{
    Q_OBJECT

public:
    enum class Kind { expenses, capital };

    explicit FinanceEntriesPage(Kind kind, QWidget *parent = nullptr);
    ~FinanceEntriesPage() override;

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isDeleting(qint64 id) const
    {
        return m_deleting.contains(QString::number(id));
    }
    /// Asks for a reason, then deletes entry `id`; nothing while it is being deleted.
    void askDelete(qint64 id);

private:
    void openForm(std::optional<qint64> id);

    Kind m_kind;
    /// The rows being deleted, each turning its own spinner.
    AdminBusyRows m_deleting;
};

[[nodiscard]] QWidget *makeFinanceExpensesTab();
[[nodiscard]] QWidget *makeFinanceCapitalTab();
