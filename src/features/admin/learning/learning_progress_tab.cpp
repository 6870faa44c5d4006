#include "features/admin/learning/learning_progress_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/learning/learner_progress_screen.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/forms/segmented_switch.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace learning_progress_tab {

const QString kLearners = QStringLiteral("learners");
const QString kCourses = QStringLiteral("courses");

QWidget *learnerRow(const LearnerRow &learner)
{
    using namespace learning_extras;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString name = learner.name;
    column->addWidget(bold(name));
    column->addWidget(sub(learner.email));
    column->addWidget(sub(learner.enrolled + QStringLiteral(" courses · ") + learner.started
        + QStringLiteral(" lessons started · ") + learner.completed + QStringLiteral(" done · ")
        + duration(learner.watchSeconds) + QStringLiteral(" watched")));
    if (learner.hasLastActivity) {
        column->addWidget(sub(QStringLiteral("Last active ") + when(learner.lastActivityAt)));
    }
    const std::optional<qint64> id = learner.id;
    if (!id) {
        return card(content);
    }
    const qint64 userId = *id;
    return card(content, [userId, name] {
        openThenRefresh(new LearnerProgressScreen(userId, name), std::vector<Invalidation> {});
    });
}

QWidget *courseRow(const CourseProgressRow &course)
{
    using namespace learning_extras;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *badge = new QuibBadge(
        course.averageCompletion + QStringLiteral("% done"), QuibAppearance::neutral);
    column->addWidget(titleLine(course.title, badge));
    column->addWidget(sub(course.category.value_or(QStringLiteral("—")) + QStringLiteral(" · ")
        + course.lessons + QStringLiteral(" lessons")));
    column->addWidget(sub(course.enrolled + QStringLiteral(" enrolled · ") + course.startedLearners
        + QStringLiteral(" started · ") + course.completed + QStringLiteral(" finished")));
    return card(content);
}

} // namespace learning_progress_tab

using namespace learning_extras;

LearningProgressTab::LearningProgressTab(QWidget *parent)
    : ExtrasListTab(parent)
    , m_switch(
          new SegmentedSwitch({ { QStringLiteral("Learners"), learning_progress_tab::kLearners },
                                  { QStringLiteral("Courses"), learning_progress_tab::kCourses } },
              m_view))
    , m_column(nullptr)
{
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_switch->setObjectName(QStringLiteral("progressView"));
    m_switch->setOnChosen([this](const QString &view) { showView(view); });
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *switchRow = new QVBoxLayout;
    switchRow->setContentsMargins(16, 12, 16, 0);
    switchRow->addWidget(m_switch);
    m_column->addLayout(switchRow);
    m_column->addWidget(makeList(m_view), 1);
    showData(body);
}

LearningProgressTab::~LearningProgressTab() = default;

void LearningProgressTab::showView(const QString &view)
{
    if (m_switch->value() != view) {
        // Picking the segment comes back here through the switch.
        if (QPushButton *segment = m_switch->segment(view)) {
            segment->setChecked(true);
        }
        return;
    }
    m_view = view;
    AdminPagedListBase *before = list();
    AdminPagedListBase *fresh = makeList(view);
    delete m_column->replaceWidget(before, fresh);
    before->hide();
    before->deleteLater();
    fresh->show();
}

AdminPagedListBase *LearningProgressTab::makeList(const QString &view)
{
    using namespace learning_progress_tab;
    AdminPagedListBase *made = nullptr;
    if (view == kCourses) {
        auto *courses = newList<CourseProgressRow, CourseProgressPage>({ .load
            =
                [](const AdminPageQuery &query) {
                    return listPage<CourseProgressRow>(
                        providers()
                            .read(learningExtrasRepositoryProvider)
                            .progressByCourse(query.search, query.page));
                },
            .row
            = [](const CourseProgressRow &row, const AdminPagedReload &) { return courseRow(row); },
            .searchHint = QStringLiteral("Course title"),
            .emptyText = QStringLiteral("No progress yet.") });
        setList(courses);
        made = courses;
    } else {
        auto *learners = newList<LearnerRow, LearnersPage>({ .load
            =
                [](const AdminPageQuery &query) {
                    return listPage<LearnerRow>(providers()
                                                    .read(learningExtrasRepositoryProvider)
                                                    .progressByLearner(query.search, query.page));
                },
            .row = [](const LearnerRow &row, const AdminPagedReload &) { return learnerRow(row); },
            .searchHint = QStringLiteral("Learner name or email"),
            .emptyText = QStringLiteral("No progress yet.") });
        setList(learners);
        made = learners;
    }
    made->setObjectName(QStringLiteral("progressList"));
    return made;
}
