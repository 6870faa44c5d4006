#pragma once

#include "models/admin/admin_research.h"
#include "widgets/lists/card_list_page.h"

#include <optional>

class QuibButton;
template <typename T> class AdminCardDelegate;

/// "Research categories": the categories authors sort their research into, with how much
/// research each holds. "Category" adds one, a card edits it, its red icon deletes it.
class AdminResearchCategoriesScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit AdminResearchCategoriesScreen(QWidget *parent = nullptr);
    ~AdminResearchCategoriesScreen() override;

    [[nodiscard]] QuibButton *addButton() const { return m_add; }
    [[nodiscard]] AdminCardDelegate<admin_research::ResearchCategoryRow> *delegate() const
    {
        return m_delegate;
    }

    /// Opens the form for `category`, or for a new one, then saves what was typed. A refusal
    /// shows its message and opens the form again holding it.
    void edit(std::optional<admin_research::ResearchCategoryRow> category);
    /// Asks, then deletes `category`.
    void remove(const admin_research::ResearchCategoryRow &category);

private:
    AdminCardDelegate<admin_research::ResearchCategoryRow> *m_delegate;
    QuibButton *m_add;
};
