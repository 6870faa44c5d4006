/*
 * Builds the report page of one learner: totals first, then cards for courses, recent lessons and
 * live classes. The constructor asks reportProvider under a fresh key, the provider reads the
 * repository, and the view hands the reply to content(), which lays out the page. content() passes
 * a row vector and a matching card builder to addSection(), so the three sections share one layout
 * and differ only in their cards. The only state shared between screens is the counter behind the
 * key.
 */
#include "features/admin/learning/learner_progress_screen.h"

#include "core/providers/provider_container.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/admin/learning/learning_texts.h"
#include "widgets/async_value_view.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QPointer>
#include <QVBoxLayout>

namespace learner_progress_screen {

using namespace learning_texts;

/// A learner's report; each page reads its own (its number), also for a learner shown twice.
const FutureFamily<LearnerReport, std::pair<qint64, int>> reportProvider(
    [](Ref ref, std::pair<qint64, int> read) {
        // Only the learner's id goes to the repository; the second number just keeps the keys of
        // two screens apart.
        return ref.read(learningExtrasRepositoryProvider).learner(read.first);
    });
// Raised before use, so two screens opened in turn for learner 7 read under {7, 1} and {7, 2} and
// neither gets the other's reply. It is a plain int without a lock, which relies on widgets being
// built on the GUI thread alone.
int reads = 0;

// The counts are joined to their words as text as they come; only the watched time is a number
// that needs duration().
void addTotals(AdminDetailColumn &column, const LearnerReport &reply)
{
    const LearnerStats &stats = reply.stats;
    QuibCard *card = column.addFacts({ { QStringLiteral("Email"), reply.email },
        { QStringLiteral("Courses"),
            stats.coursesEnrolled + QStringLiteral(" enrolled · ") + stats.coursesCompleted
                + QStringLiteral(" finished") },
        { QStringLiteral("Lessons"),
            stats.started + QStringLiteral(" started · ") + stats.completed
                + QStringLiteral(" done") },
        { QStringLiteral("Watched"), duration(stats.watchSeconds) } });
    card->setObjectName(QStringLiteral("learnerTotals"));
}

// Uses three forms of one completion: percentText for the badge, percent for its colour and
// wholePercent for the bar. The widget comes back without a parent, so the caller has to place it.
QWidget *courseCard(const LearnerCourse &course)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The colour turns at 100: a course at 99 still gets the info look, one at 100 or more the
    // success look.
    auto *badge = new QuibBadge(course.percentText + u'%',
        course.percent >= 100 ? QuibAppearance::success : QuibAppearance::info);
    badge->setObjectName(QStringLiteral("coursePercent"));
    column->addWidget(AdminDetailColumn::titleLine(course.title, badge));
    column->addWidget(new ProgressLine(course.wholePercent));
    // A course can be in the report without an enrolment; its line then ends like "3 of 12 lessons
    // · not enrolled" and enrolledAt is not looked at.
    const QString enrolled = course.enrolled
        ? QStringLiteral(" · enrolled ") + when(course.enrolledAt, QStringLiteral("d MMM y"))
        : QStringLiteral(" · not enrolled");
    column->addWidget(labels::text(course.completed + QStringLiteral(" of ") + course.total
            + QStringLiteral(" lessons") + enrolled,
        AppTheme::TextRole::bodySmall));
    return content;
}

QWidget *lessonCard(const LearnerLesson &lesson)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // An unfinished lesson has no badge at all, so titleLine() is given null for it.
    QWidget *done = lesson.completed
        ? new QuibBadge(QStringLiteral("Done"), QuibAppearance::success)
        : nullptr;
    column->addWidget(AdminDetailColumn::titleLine(lesson.title, done));
    column->addWidget(labels::text(lesson.course + QStringLiteral(" · ")
            + duration(lesson.watchedSeconds) + QStringLiteral(" of ")
            + duration(lesson.durationSeconds) + QStringLiteral(" · ") + when(lesson.lastWatchedAt),
        AppTheme::TextRole::bodySmall));
    return content;
}

QWidget *classCard(const LearnerLiveClass &entry)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(labels::bold(entry.roomTitle, AppTheme::TextRole::titleSmall));
    // The role is named only when it says more than plain attendance: a participant's line ends in
    // "joined 3x", while a role worded "Host" makes it "joined 3x · Host". The brackets around the
    // choice below are needed, because + binds tighter than ?:.
    const bool participant = entry.role.kind == LiveRoleKind::participant;
    column->addWidget(labels::text(when(entry.joinedAt) + QStringLiteral(" · ")
            + duration(entry.totalSeconds) + QStringLiteral(" · joined ") + entry.joinCount + u'x'
            + (participant ? QString() : QStringLiteral(" · ") + entry.role.text),
        AppTheme::TextRole::bodySmall));
    return content;
}

/// A section: its label, then a card per row, or `none` when it has no rows.
template <typename Row>
void addSection(AdminDetailColumn &column, const QString &label, const std::vector<Row> &rows,
    const QString &none, QWidget *(*contentOf)(const Row &))
{
    // Added before the rows are looked at, so an empty section keeps its heading.
    column.addSection(label);
    if (rows.empty()) {
        column.addWidget(labels::text(none, AppTheme::TextRole::bodySmall));
    }
    for (const Row &row : rows) {
        column.addCard(contentOf(row));
    }
}

QWidget *content(const LearnerReport &reply)
{
    auto *column = new AdminDetailColumn;
    addTotals(*column, reply);
    // Row is deduced from the vector and from the builder alike, so pairing a vector with the card
    // of another row type does not compile.
    addSection(*column, QStringLiteral("Courses"), reply.courses, QStringLiteral("No courses yet."),
        courseCard);
    addSection(*column, QStringLiteral("Recent lessons"), reply.lessons,
        QStringLiteral("No lessons watched yet."), lessonCard);
    addSection(*column, QStringLiteral("Live classes"), reply.attendance,
        QStringLiteral("No live classes yet."), classCard);
    return AdminDetailPage::recordBody(column);
}

} // namespace learner_progress_screen

// The key is made once per screen, in the initialiser. Making it inside the builder lambda or on
// each watch would start another read under a new number.
LearnerProgressScreen::LearnerProgressScreen(qint64 userId, const QString &name, QWidget *parent)
    : AdminDetailPage(name, parent)
    , m_view(watchAsync(this,
          learner_progress_screen::reportProvider({ userId, ++learner_progress_screen::reads }),
          [](const LearnerReport &reply) { return learner_progress_screen::content(reply); }))
{
    // Read once: no "Retry", F5 or refresh; the page is opened again for a new read.
    m_view->setErrorLook(learning_feedback::readLook());
    m_view->setObjectName(QStringLiteral("learnerProgress"));
    showView(m_view, nullptr);
}

LearnerProgressScreen::~LearnerProgressScreen() = default;
