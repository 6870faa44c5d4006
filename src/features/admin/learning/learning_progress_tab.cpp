/*
 * Shows progress by learner or by course in one paged list. A shared query holds the view and the
 * search; the switch and the search field write to it, and page 1 and the field's hint follow it.
 * The replies for the two views have different row types, so they are turned into one page type
 * whose rows are a variant, and the small helpers choose title, lines and badge by the type a row
 * holds. Learners with an id open their own screen.
 */
#include "features/admin/learning/learning_progress_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/learning/learner_progress_screen.h"
#include "features/admin/learning/learning_texts.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/forms/segmented_switch.h"
#include "widgets/quib/quib_badge.h"

#include <QPushButton>
#include <QVBoxLayout>

const StateProvider<ProgressQuery> adminProgressQueryProvider { ProgressQuery() };

namespace learning_progress_tab {

const QString kLearners = QStringLiteral("learners");
const QString kCourses = QStringLiteral("courses");

using Row = LearningProgressTab::Row;
using Line = admin_person_card::Line;

// Wraps either reply's rows in the variant, so one list and one delegate serve both views. The
// rows are moved out, as the page is this function's own copy. A missing total stays missing, and
// listed() then counts the rows: three rows give a total of 3.
template <typename Page> ProgressPage asProgress(Page page)
{
    ProgressPage shown;
    shown.currentPage = page.currentPage;
    shown.lastPage = page.lastPage;
    shown.total = page.total;
    for (auto &row : page.data) {
        shown.data.emplace_back(std::move(row));
    }
    return shown;
}

// The query is taken by value because the coroutine may still be waiting when the stored one
// changes. The repository is only referenced and must outlive the wait. A view other than
// "courses" is read as learners.
QCoro::Task<ProgressPage> progressPage(
    LearningExtrasRepository &repository, ProgressQuery query, qint64 page)
{
    if (query.view == kCourses) {
        co_return asProgress(co_await repository.progressByCourse(query.search, page));
    }
    co_return asProgress(co_await repository.progressByLearner(query.search, page));
}

QString hintOf(const QString &view)
{
    return view == kCourses ? QStringLiteral("Course title")
                            : QStringLiteral("Learner name or email");
}

QString learnerCounts(const LearnerRow &learner)
{
    return learner.enrolled + QStringLiteral(" courses · ") + learner.started
        + QStringLiteral(" lessons started · ") + learner.completed + QStringLiteral(" done · ")
        + learning_texts::duration(learner.watchSeconds) + QStringLiteral(" watched");
}

QStringList linesOf(const ProgressRow &row)
{
    if (const auto *learner = std::get_if<LearnerRow>(&row)) {
        QStringList lines { learner->email, learnerCounts(*learner) };
        // The flag decides whether the line appears at all; the date only supplies its text.
        if (learner->hasLastActivity) {
            lines << QStringLiteral("Last active ") + learning_texts::when(learner->lastActivityAt);
        }
        return lines;
    }
    // std::get throws when the row holds another type, so a further row type would need its own
    // branch here and in titleOf(). A course with no category and "8" lessons starts with "— · 8
    // lessons".
    const auto &course = std::get<CourseProgressRow>(row);
    return { course.category.value_or(QStringLiteral("—")) + QStringLiteral(" · ") + course.lessons
            + QStringLiteral(" lessons"),
        course.enrolled + QStringLiteral(" enrolled · ") + course.startedLearners
            + QStringLiteral(" started · ") + course.completed + QStringLiteral(" finished") };
}

QString titleOf(const ProgressRow &row)
{
    if (const auto *learner = std::get_if<LearnerRow>(&row)) {
        return learner->name;
    }
    return std::get<CourseProgressRow>(row).title;
}

/// "50% done" on a course; nothing on a learner.
std::optional<QString> badgeOf(const ProgressRow &row)
{
    if (const auto *course = std::get_if<CourseProgressRow>(&row)) {
        return course->averageCompletion + QStringLiteral("% done");
    }
    return std::nullopt;
}

/// The learner a row opens; none for a course or a learner without an id.
std::optional<qint64> learnerOf(const ProgressRow &row)
{
    const auto *learner = std::get_if<LearnerRow>(&row);
    return learner ? learner->id : std::nullopt;
}

} // namespace learning_progress_tab

const FutureProvider<ProgressList> adminProgressProvider([](Ref ref) {
    // The whole query is watched, so a change of view and a change of search each read page 1
    // again.
    return learning_extras::listed(learning_progress_tab::progressPage(
        ref.read(learningExtrasRepositoryProvider), ref.watch(adminProgressQueryProvider), 1));
});

using namespace learning_progress_tab;

// The stored query is reset before the search field and the list begin to use it, so nothing
// chosen in an earlier tab is carried over. The switch starts on the learners.
LearningProgressTab::LearningProgressTab(QWidget *parent)
    : ExtrasListPage(QStringLiteral("Progress"), parent)
    , m_switch((providers().set(adminProgressQueryProvider, ProgressQuery()),
          new SegmentedSwitch({ { QStringLiteral("Learners"), kLearners },
                                  { QStringLiteral("Courses"), kCourses } },
              kLearners)))
    , m_search(nullptr)
{
    auto *switchRow = new QWidget;
    auto *column = new QVBoxLayout(switchRow);
    column->setContentsMargins(16, 12, 16, 0);
    m_switch->setObjectName(QStringLiteral("progressView"));
    m_switch->setOnChosen([this](const QString &view) { showView(view); });
    column->addWidget(m_switch);
    addHeader(switchRow);
    // The field reads and writes only the search part of the query, so typing leaves the chosen
    // view alone.
    m_search = addSearchField<ProgressQuery>(
        adminProgressQueryProvider, [](const ProgressQuery &query) { return query.search; },
        [](ProgressQuery &query, const QString &text) { query.search = text; }, hintOf(kLearners));
    m_search->setClearable(false);
    // The hint follows the stored query and not the switch, so it matches the view the list is
    // reading. The field was made with the learners' hint, which serves until the first change.
    m_queryWatch = providers().listen(adminProgressQueryProvider,
        [this] { m_search->setPlaceholderText(hintOf(progressView())); });

    using Delegate = AdminCardDelegate<Row>;
    watchExtras<ProgressPage>(
        adminProgressProvider,
        [](ProviderContainer &c, qint64 page) {
            // View and search are read when the page is asked for and copied into the request.
            return progressPage(
                c.read(learningExtrasRepositoryProvider), c.read(adminProgressQueryProvider), page);
        },
        { .name = QStringLiteral("progressList"),
            .emptyText = QStringLiteral("No progress yet."),
            .delegate = new Delegate({ .title = [](const Row &r) { return titleOf(r.row); },
                .cornerBadge = [](const Row &r) -> std::optional<Delegate::Badge> {
                    if (const std::optional<QString> badge = badgeOf(r.row)) {
                        return Delegate::Badge::of(*badge, QuibAppearance::neutral);
                    }
                    return std::nullopt;
                },
                .subtitle = [](const Row &r) -> QList<Line> {
                    QList<Line> lines;
                    for (const QString &line : linesOf(r.row)) {
                        lines.append({ line, CardDelegate::smallColor() });
                    }
                    return lines;
                } }),
            .text = [](const Row &r) -> QString {
                // A course may read "Algebra, 50% done, Math · 8 lessons, 10 enrolled · 6 started
                // · 4 finished"; a learner has no badge, so the lines follow the name directly.
                QStringList parts { titleOf(r.row) };
                if (const std::optional<QString> badge = badgeOf(r.row)) {
                    parts << *badge;
                }
                return (parts + linesOf(r.row)).join(QStringLiteral(", "));
            },
            .open =
                [](const Row &r) {
                    // Relies on `opens` below having let the row through: a course would make
                    // std::get throw, and a learner without an id has nothing to dereference.
                    const auto &learner = std::get<LearnerRow>(r.row);
                    openThenRefresh(new LearnerProgressScreen(*learner.id, learner.name),
                        std::vector<Invalidation> {});
                },
            .opens = [](const Row &r) { return learnerOf(r.row).has_value(); } },
        [](const ProgressPage &) {});
}

LearningProgressTab::~LearningProgressTab() = default;

QString LearningProgressTab::progressView() const
{
    return providers().read(adminProgressQueryProvider).view;
}

// Points into the provider's current value, so it is for use at once; a later load may replace
// what it points to.
const ProgressPage *LearningProgressTab::firstPage() const
{
    const AsyncValue<ProgressList> &value = providers().read(adminProgressProvider);
    return value.hasValue() ? &value.value().meta : nullptr;
}

// Serves both the switch and a caller that asks for a view. With the switch on "learners", a call
// with "courses" checks that segment and returns; the switch then calls again with the values
// equal, and that inner call stores the query.
void LearningProgressTab::showView(const QString &view)
{
    if (m_switch->value() != view) {
        // Picking the segment comes back here through the switch.
        if (QPushButton *segment = m_switch->segment(view)) {
            segment->setChecked(true);
        }
        // Leaving here keeps the outer call from storing the query as well. A view without a
        // segment also ends here, with nothing changed.
        return;
    }
    // Choosing the current view again keeps its search. A new view is stored together with an
    // empty search in one step, so the list does not read the new view with the old text.
    if (view != progressView()) {
        providers().set(adminProgressQueryProvider, ProgressQuery { view, QString() });
    }
}
