#pragma once

#include "features/admin/learning/learning_extras_kit.h"

#include <optional>
#include <vector>

/// "Topics": the topics of all courses or of one, with "Load more"; admins the server lets
/// manage add, edit and delete them. The course, the pages and the scroll stay while another
/// tab is shown.
class LearningTopicsTab : public learning_extras::ExtrasListTab
{
    Q_OBJECT

public:
    explicit LearningTopicsTab(QWidget *parent = nullptr);
    ~LearningTopicsTab() override;

    using List = learning_extras::ExtrasList<LearningTopic, LearningTopicsPage>;

    [[nodiscard]] std::optional<qint64> course() const { return m_course; }
    [[nodiscard]] List *list() const { return m_list; }

private:
    QWidget *header(const List::Page *first, const AdminPagedReload &reload);
    QWidget *row(const LearningTopic &topic, const AdminPagedReload &reload);
    void edit(std::optional<LearningTopic> topic);
    void remove(const LearningTopic &topic, const AdminPagedReload &reload);
    [[nodiscard]] std::vector<LearningPick> courses() const;

    std::optional<qint64> m_course;
    List *m_list;
};
