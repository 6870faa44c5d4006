/*
 * Lists the courses as cards with a search field, and opens the course form for a card or for a
 * new course. The search text lives in adminCourseQueryProvider, which the constructor clears
 * before it builds the field. The "Course" button follows the right to manage that m_overview
 * reports, while the cards open without asking for it. Both ways in go through open(), which names
 * the lists and the overview to load again.
 */
#include "features/admin/learning/learning_courses_tab.h"

#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/learning/admin_course_screen.h"
#include "features/admin/learning/learning_list_query.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

QString courseCardLine(const AdminCourse &course)
{
    // Missing parts are left out before joining, so no separator is left dangling: without
    // category and instructor the line is just "4 lessons · 12 enrolled".
    QStringList parts;
    if (course.category) {
        parts << *course.category;
    }
    if (course.instructor) {
        parts << *course.instructor;
    }
    parts << QString::number(course.videosCount) + QStringLiteral(" lessons")
          << QString::number(course.enrolmentsCount) + QStringLiteral(" enrolled");
    return parts.join(QStringLiteral(" · "));
}

namespace learning_courses_tab {

AdminCardDelegate<AdminCourse> *makeDelegate()
{
    using Delegate = AdminCardDelegate<AdminCourse>;
    return new Delegate({ .title = [](const AdminCourse &c) { return c.title; },
        .subtitle = [](const AdminCourse &c) -> QList<Delegate::Line> {
            return { { courseCardLine(c), CardDelegate::smallColor() } };
        },
        .endBadge = [](const AdminCourse &c) -> std::optional<Delegate::Badge> {
            // Two looks only: a status other than Published is shown as "Draft".
            const bool published = c.status.is(AdminCourseStatus::Published);
            return Delegate::Badge::of(
                published ? QStringLiteral("Published") : QStringLiteral("Draft"),
                published ? QuibAppearance::success : QuibAppearance::neutral);
        } });
}

} // namespace learning_courses_tab

// The comma in the initialiser of m_search makes the order certain: the query is cleared first,
// then the field is built on it. A search left by an earlier tab therefore does not carry over.
LearningCoursesTab::LearningCoursesTab(QWidget *parent)
    : AdminListPage(QStringLiteral("Courses"), parent)
    , m_search((providers().set(adminCourseQueryProvider, LearningListQuery()),
          addSearchField<LearningListQuery>(
              adminCourseQueryProvider, [](const LearningListQuery &query) { return query.search; },
              [](LearningListQuery &query, const QString &text) { query.search = text; },
              QStringLiteral("Search courses"), AdminSearchField::Searches::asYouType)))
    , m_overview([this] {
        // Still null if the watch reports while the constructor runs; the last line of the
        // constructor catches up on that.
        if (m_new) {
            m_new->setVisible(m_overview.canManage());
        }
    })
{
    watchList(adminCourseListProvider,
        Cards<AdminCourse> { .name = QStringLiteral("courseList"),
            .emptyText = QStringLiteral("No courses yet."),
            .delegate = learning_courses_tab::makeDelegate(),
            .text = [](const AdminCourse &c) -> QString {
                return c.title + QStringLiteral(", ") + courseCardLine(c);
            },
            .open = [](const AdminCourse &c) { open(c.id); } });
    m_new = setPrimaryAction(
        QStringLiteral("Course"), QStringLiteral("add"), [] { open(std::nullopt); });
    m_new->setObjectName(QStringLiteral("newCourse"));
    m_new->setVisible(m_overview.canManage());
}

LearningCoursesTab::~LearningCoursesTab() = default;

// Static and without a pointer to the tab, so nothing here depends on the tab still being there
// when the form closes.
void LearningCoursesTab::open(std::optional<qint64> id)
{
    openThenRefresh(new AdminCourseScreen(id), adminCoursesProvider, adminCourseListProvider,
        adminLearningOverviewProvider);
}
