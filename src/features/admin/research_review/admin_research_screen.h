#pragma once

#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_list_page.h"

class AdminFilterBar;
class AdminSearchField;
class QToolButton;

/// "Research review": the research on the platform by review state, searched by title or
/// author while typing; "To review" carries the number waiting. A research opens its review;
/// once that closes, every queue loads again. The app bar opens the categories.
class AdminResearchScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminResearchScreen(QWidget *parent = nullptr);
    ~AdminResearchScreen() override;

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    [[nodiscard]] QToolButton *categoriesButton() const { return m_categories; }

private:
    AdminSearchField *m_search;
    AdminFilterBar *m_filters;
    QToolButton *m_categories;
};
