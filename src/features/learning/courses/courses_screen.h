#pragma once

#include "data/member/learning_repository.h"
#include "widgets/lists/card_list_page.h"

class ChoiceChips;
class QLabel;
class QLineEdit;

/// "Courses": every course or only the member's own, searched when the search is submitted.
class CoursesScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit CoursesScreen(QWidget *parent = nullptr);

    /// What the list shows now.
    [[nodiscard]] const CoursesKey &key() const { return m_key; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] ChoiceChips *chips() const { return m_chips; }

private:
    void filterBy(CoursesKey key);

    CoursesKey m_key;
    QLineEdit *m_search;
    ChoiceChips *m_chips;
    QLabel *m_emptyText = nullptr;
};
