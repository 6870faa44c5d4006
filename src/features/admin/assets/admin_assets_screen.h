#pragma once

#include "features/admin/admin_list_page.h"

class AdminChipButton;
class QuibButton;

/// "Company assets": what the company pays for again and again, searched on Enter, narrowed
/// by category and state (with counts), a page at a time. A card opens the asset's page;
/// managers add assets. Whatever page it opened, the list reads its first page again after.
class AdminAssetsScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminAssetsScreen(QWidget *parent = nullptr);
    ~AdminAssetsScreen() override;

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminChipButton *categoryChip() const { return m_category; }
    [[nodiscard]] AdminFilterBar *stateBar() const { return m_states; }
    [[nodiscard]] QuibButton *addButton() const { return m_add; }

    /// Shows `page` over the list; page 1 is read again once it is gone.
    static void openPage(QWidget *page);

private:
    void showPage();

    AdminSearchField *m_search;
    AdminChipButton *m_category;
    AdminFilterBar *m_states;
    QuibButton *m_add;
    ProviderSubscription m_pageWatch;
    ProviderSubscription m_categoryWatch;
};
