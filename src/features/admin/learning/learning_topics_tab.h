#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/learning/learning_extras_list.h"

#include <optional>
#include <vector>

class FormChoice;
class QToolButton;

using LearningTopicsList = learning_extras::ListedPage<LearningTopicsPage>;

/// The topics tab's course; none: all courses. Each new tab starts without one.
extern const StateProvider<std::optional<qint64>> adminTopicsCourseProvider;
/// Page 1 of the topics of the course in adminTopicsCourseProvider.
extern const FutureProvider<LearningTopicsList> adminTopicsProvider;

/// "Topics": the topics of all courses or of one, with "Load more"; admins the server lets
/// manage add, edit and delete them. The course, the pages and the scroll stay while another
/// tab is shown.
class LearningTopicsTab : public learning_extras::ExtrasListPage
{
    Q_OBJECT

public:
    explicit LearningTopicsTab(QWidget *parent = nullptr);
    ~LearningTopicsTab() override;

    using Row = learning_extras::Listed<LearningTopic>;

    [[nodiscard]] std::optional<qint64> course() const;
    /// The meta of the first page shown; null before one came.
    [[nodiscard]] const LearningTopicsPage *firstPage() const;
    [[nodiscard]] FormChoice *courseChoice() const { return m_choice; }
    [[nodiscard]] QToolButton *addButton() const { return m_add; }
    /// Where `row`'s card puts its parts in the list (its "Edit" and "Delete" buttons).
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;

private:
    void edit(std::optional<LearningTopic> topic);
    void remove(const LearningTopic &topic);
    void showFirst(const LearningTopicsPage &first);
    [[nodiscard]] bool canManage() const;

    FormChoice *m_choice;
    QToolButton *m_add;
    AdminCardDelegate<Row> *m_delegate;
};
