#pragma once

#include "core/json_fwd.h"
#include "features/admin/learning/learning_extras_kit.h"

#include <optional>

/// "Topics": the topics of all courses or of one, with "Load more"; admins the server lets
/// manage add, edit and delete them. The course, the pages and the scroll stay while another
/// tab is shown.
class LearningTopicsTab : public learning_extras::ExtrasListTab
{
    Q_OBJECT

public:
    explicit LearningTopicsTab(QWidget *parent = nullptr);
    ~LearningTopicsTab() override;

    [[nodiscard]] std::optional<qint64> course() const { return m_course; }

private:
    QWidget *header(const learning_extras::ExtrasList::Page *first, const AdminPagedReload &reload);
    QWidget *row(const Json &topic, const AdminPagedReload &reload);
    void edit(std::optional<Json> topic);
    void remove(const Json &topic, const AdminPagedReload &reload);
    [[nodiscard]] Json courses() const;

    std::optional<qint64> m_course;
};
