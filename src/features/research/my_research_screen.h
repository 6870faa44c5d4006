#pragma once

#include "widgets/lists/card_list_page.h"

class QuibButton;

/// "My Research": the author's own papers in any review state, with their reviewers' notes,
/// and the start of a new one.
class MyResearchScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit MyResearchScreen(QWidget *parent = nullptr);
    ~MyResearchScreen() override;

    [[nodiscard]] QuibButton *newResearchButton() const { return m_newResearch; }

private:
    QuibButton *m_newResearch;
};
