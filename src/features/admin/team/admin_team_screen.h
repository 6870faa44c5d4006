#pragma once

#include "widgets/lists/card_list_page.h"

class QuibButton;

/// "Team": the admins of the console with their roles; an admin opens the form that changes
/// the role and permissions or revokes the access, "Add admin" the form that adds one.
class AdminTeamScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit AdminTeamScreen(QWidget *parent = nullptr);
    ~AdminTeamScreen() override;

    /// Shown once the list has loaded, also while it reloads.
    [[nodiscard]] QuibButton *addButton() const { return m_add; }

private:
    void sync();

    QuibButton *m_add;
    ProviderSubscription m_watch;
};
