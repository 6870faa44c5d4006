#pragma once

#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_person_card.h"
#include "widgets/lists/card_list_page.h"

class AdminFilterBar;
class QLabel;

/// "Deleted 3 Mar 2026", or nothing for an item without a date.
[[nodiscard]] QString trashItemLine(const TrashItem &item);

/// "Trash": what was moved to the learning trash, one type at a time, with how long the server
/// keeps it; an item is restored at once or deleted for good with a reason.
class LearningTrashTab : public CardListPage
{
    Q_OBJECT

public:
    explicit LearningTrashTab(QWidget *parent = nullptr);
    ~LearningTrashTab() override;

    [[nodiscard]] AdminFilterBar *typeBar() const { return m_types; }
    [[nodiscard]] QLabel *retentionLine() const { return m_retention; }
    /// Where `row`'s card puts its parts in the list ("Restore", then "Delete for good").
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;
    /// The type asked for; none until a chip is chosen (the server's choice).
    [[nodiscard]] const TrashTypeKey &chosenType() const;

    void choose(const TrashTypeKey &type);
    void restore(const TrashItem &item);
    void purge(const TrashItem &item);

private:
    void showPage();
    /// An action on the trash: the trash and the lists it feeds load again after it.
    [[nodiscard]] AdminAction trashAction();

    /// The type of the page shown, which restores and purges name.
    QString m_shownType;
    AdminFilterBar *m_types;
    QLabel *m_retention;
    AdminCardDelegate<TrashItem> *m_delegate = nullptr;
    ProviderSubscription m_pageWatch;
};
