#include "features/admin/learning/learning_progress_tab.h"

#include "core/json.h"
#include "core/providers/provider_container.h"
#include "features/admin/learning/learner_progress_screen.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/segmented_switch.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace learning_progress_tab {

const QString kLearners = QStringLiteral("learners");
const QString kCourses = QStringLiteral("courses");

QWidget *learnerRow(const Json &learner)
{
    using namespace learning_extras;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString name = json::textForm(learner, "name");
    column->addWidget(bold(name));
    column->addWidget(sub(json::textForm(learner, "email")));
    column->addWidget(sub(json::textForm(learner, "enrolled") + QStringLiteral(" courses · ")
        + json::textForm(learner, "started") + QStringLiteral(" lessons started · ")
        + json::textForm(learner, "completed") + QStringLiteral(" done · ")
        + duration(learner, "watch_seconds") + QStringLiteral(" watched")));
    if (json::isPresent(learner, "last_activity_at")) {
        column->addWidget(sub(QStringLiteral("Last active ") + when(learner, "last_activity_at")));
    }
    const std::optional<qint64> id = rowId(learner);
    if (!id) {
        return card(content);
    }
    const qint64 userId = *id;
    return card(content, [userId, name] {
        openThenRefresh(new LearnerProgressScreen(userId, name), std::vector<Invalidation>{});
    });
}

QWidget *courseRow(const Json &course)
{
    using namespace learning_extras;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *badge = new QuibBadge(json::textForm(course, "average_completion")
            + QStringLiteral("% done"),
        QuibAppearance::neutral);
    column->addWidget(titleLine(json::textForm(course, "title"), badge));
    column->addWidget(sub(shownOr(course, "category") + QStringLiteral(" · ") + json::textForm(course, "lessons") + QStringLiteral(" lessons")));
    column->addWidget(sub(json::textForm(course, "enrolled") + QStringLiteral(" enrolled · ")
        + json::textForm(course, "started_learners") + QStringLiteral(" started · ")
        + json::textForm(course, "completed") + QStringLiteral(" finished")));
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
    ExtrasList *first = makeList(m_view);
    m_column->addWidget(first, 1);
    setList(first);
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
    ExtrasList *fresh = makeList(view);
    ExtrasList *before = list();
    delete m_column->replaceWidget(before, fresh);
    before->hide();
    before->deleteLater();
    setList(fresh);
    fresh->show();
}

ExtrasList *LearningProgressTab::makeList(const QString &view)
{
    const auto rowOf = [](const QString &shown) {
        std::function<QWidget *(const Json &, const AdminPagedReload &)> make;
        if (shown == learning_progress_tab::kCourses) {
            make = [](const Json &row, const AdminPagedReload &) {
                return learning_progress_tab::courseRow(row);
            };
        } else {
            make = [](const Json &row, const AdminPagedReload &) {
                return learning_progress_tab::learnerRow(row);
            };
        }
        return make;
    };
    const bool courses = view == learning_progress_tab::kCourses;
    ExtrasList *made
        = newList({ .load =
                        [view](const AdminPageQuery &query) {
                            return listPage(providers()
                                                .read(learningExtrasRepositoryProvider)
                                                .progress(view, query.search, query.page));
                        },
            .row = rowOf(view),
            .searchHint
            = courses ? QStringLiteral("Course title") : QStringLiteral("Learner name or email"),
            .emptyText = QStringLiteral("No progress yet.") });
    made->setObjectName(QStringLiteral("progressList"));
    return made;
}
