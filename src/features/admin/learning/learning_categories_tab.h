#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/learning/learning_overview_watch.h"
#include "widgets/lists/card_list_page.h"

#include <optional>

class QuibButton;
struct AdminLearningCategory;

/// "3 courses · 12 lessons · 2 classes": a category card's line (plural also for 1).
[[nodiscard]] QString categoryCardLine(const AdminLearningCategory &category);

/// "Categories": the learning categories with their counts; admins who may manage add and
/// edit them in a sheet and move them to the trash.
class LearningCategoriesTab : public CardListPage
{
    Q_OBJECT

public:
    explicit LearningCategoriesTab(QWidget *parent = nullptr);
    ~LearningCategoriesTab() override;

    [[nodiscard]] QuibButton *newButton() const { return m_new; }
    /// Where `row`'s card puts its parts in the list (its trash button).
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;

    /// Opens the sheet for `category` (a new one when absent) and saves what it gives. A save
    /// the server refuses opens the sheet again holding what was typed.
    void edit(std::optional<AdminLearningCategory> category);
    void trash(const AdminLearningCategory &category);

private:
    QuibButton *m_new = nullptr;
    AdminCardDelegate<AdminLearningCategory> *m_delegate = nullptr;
    LearningOverviewWatch m_overview;
};
