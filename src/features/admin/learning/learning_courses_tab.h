#pragma once

#include "core/providers/provider_container.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/learning/learning_overview_watch.h"

#include <QString>
#include <optional>

class QuibButton;
struct AdminCourse;

/// "Data science · Dr Mrema · 4 lessons · 12 enrolled": the small line of a course card.
[[nodiscard]] QString courseCardLine(const AdminCourse &course);

/// "Courses": the courses as cards, searched while typing; a card opens the course's form and
/// "Course" a new one, for admins who may manage.
class LearningCoursesTab : public AdminListPage
{
    Q_OBJECT

public:
    explicit LearningCoursesTab(QWidget *parent = nullptr);
    ~LearningCoursesTab() override;

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] QuibButton *newButton() const { return m_new; }

    /// Opens the course's form (a new one without an id); once it has gone, the course lists
    /// and the overview load again.
    static void open(std::optional<qint64> id);

private:
    AdminSearchField *m_search;
    QuibButton *m_new = nullptr;
    LearningOverviewWatch m_overview;
};
