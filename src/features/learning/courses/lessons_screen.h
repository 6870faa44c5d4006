#pragma once

#include "data/member/learning_repository.h"
#include "widgets/lists/card_list_page.h"

class ChoiceChips;
class QLineEdit;

/// "Lessons": every lesson, filtered by the member's progress and searched when the search is
/// submitted.
class LessonsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit LessonsScreen(QWidget *parent = nullptr);

    /// What the list shows now.
    [[nodiscard]] const LessonsKey &key() const { return m_key; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] ChoiceChips *chips() const { return m_chips; }

private:
    void filterBy(LessonsKey key);

    LessonsKey m_key;
    QLineEdit *m_search;
    ChoiceChips *m_chips;
};
