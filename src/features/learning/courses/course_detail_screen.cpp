/*
 * Shows one course from courseDetailProvider and lets the member join it. Once the course is
 * loaded, the callback given to showLearningColumn fills the column from top to bottom: header
 * card, live classes, then lessons by section. Joining runs as an action that invalidates the
 * course and the learning home, so the page changes through the reload and not in the click
 * handler. The busy state is kept on the screen because a reload replaces the join button.
 */
#include "features/learning/courses/course_detail_screen.h"

#include "core/action_runner.h"
#include "data/member/learning_repository.h"
#include "features/learning/learning_column.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_tile_painters.h"
#include "features/learning/learning_widgets.h"
#include "theme/theme_colors.h"
#include "widgets/progress_line.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace course_detail_screen {

const labels::Look kGrey { 13, QFont::Normal, ThemeColors::secondary };

// Instructor, level and lesson count, those that exist.
QString factsLine(const CourseCard &course)
{
    // A part that is absent goes in as an empty string. The count is tested for presence and not
    // for its value, so a known count of 0 is still written.
    return learning_tiles::joinPresent(
        { course.instructor ? QStringLiteral("By ") + course.instructor->name : QString(),
            course.levelLabel.value_or(QString()),
            course.lessonsCount ? QString::number(*course.lessonsCount) + QStringLiteral(" lessons")
                                : QString() });
}

// Hands the same label back so that it can be created, named and added to a layout in one
// expression.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace course_detail_screen

CourseDetailScreen::CourseDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    m_view = showLearningColumn(*this, courseDetailProvider(m_slug),
        [this](LearningColumn &column, const CourseDetail &course) {
            column.addWidget(headerCard(course));
            if (!course.rooms.empty()) {
                column.addHeader(QStringLiteral("Live classes"));
                column.addRooms(course.rooms);
            }
            // The number is carried from section to section: when the first section holds lessons
            // 1 to 3, addLessons returns 4 and the second section goes on from there.
            int next = 1;
            for (const CourseSection &section : course.sections) {
                column.addHeader(section.title);
                next = column.addLessons(section.lessons, next);
            }
            // Looks at the sections only: a section without lessons still gets its header, and
            // this note does not appear.
            if (course.sections.empty()) {
                column.addHeader(QStringLiteral("Lessons"));
                column.addNote(QStringLiteral("No lessons published yet."));
            }
        });
}

QWidget *CourseDetailScreen::headerCard(const CourseDetail &course)
{
    using namespace course_detail_screen;
    const CourseCard &card = course.card;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (card.thumbnailUrl) {
        auto *picture = new LearningThumb(card.thumbnailUrl, QStringLiteral("play_circle"), 0, 170);
        picture->setObjectName(QStringLiteral("coursePicture"));
        // An expanding widget still stops at its maximum width, so the limit is lifted to let the
        // picture fill the card.
        picture->setMaximumWidth(QWIDGETSIZE_MAX);
        picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(picture);
    }
    column->addWidget(
        named(labels::bold(card.title, AppTheme::TextRole::titleLarge, content), "courseTitle"));
    column->addWidget(named(labels::styled(factsLine(card), kGrey, content), "courseFacts"));
    // The summary stands in only when the description is absent; when both are absent there is no
    // label at all.
    const std::optional<QString> description
        = course.description ? course.description : card.summary;
    if (description) {
        column->addWidget(named(
            labels::text(*description, AppTheme::TextRole::bodyMedium, content), "courseAbout"));
    }
    // Progress is optional even for an enrolled member, so both are tested before it is
    // dereferenced.
    if (course.isEnrolled && card.progress) {
        const CourseProgress &progress = *card.progress;
        column->addSpacing(4);
        auto *bar = new ProgressLine(progress.percent, content);
        bar->setObjectName(QStringLiteral("courseProgress"));
        column->addWidget(bar);
        column->addWidget(
            named(labels::styled(learning_tiles::courseDone(progress) + QStringLiteral(" · ")
                          + QString::number(progress.percent) + u'%',
                      kGrey, content),
                "courseProgressText"));
    }
    // Without an action the gap above the button is left out too.
    if (QuibButton *action = actionButton(course)) {
        column->addSpacing(8);
        column->addWidget(action);
    }
    return new QuibCard(content, 16);
}

QuibButton *CourseDetailScreen::actionButton(const CourseDetail &course)
{
    // Joining comes first: while the course can be joined, a known next lesson is not offered.
    // Passing m_busy lets a button that is rebuilt during a running request start out busy.
    if (course.canEnroll) {
        m_join = new QuibButton(
            QStringLiteral("Join this course"), [this] { enroll(); }, QuibVariant::primary,
            QStringLiteral("add_task"), m_busy, true);
        m_join->setObjectName(QStringLiteral("joinCourse"));
        return m_join;
    }
    if (!course.nextLessonSlug) {
        return nullptr;
    }
    // Missing progress counts as not started, which gives "Start: ".
    const bool started = course.card.progress && course.card.progress->started;
    const QString title = course.nextLessonTitle.value_or(QString());
    // The click handler owns copies of the slug and title, because it runs long after the `course`
    // reference has gone out of use.
    auto *button = new QuibButton(
        (started ? QStringLiteral("Continue: ") : QStringLiteral("Start: ")) + title,
        [slug = *course.nextLessonSlug, title] { learning_routes::openLesson(slug, title); },
        QuibVariant::primary, QStringLiteral("play_arrow"), false, true);
    button->setObjectName(QStringLiteral("nextLesson"));
    return button;
}

void CourseDetailScreen::enroll()
{
    if (m_busy) {
        return;
    }
    // The reloads belong to the container: they happen also when this page has closed.
    ProviderContainer *container = &providers();
    // The page can be destroyed while the request is awaited. Only the notice needs the page, so
    // only that step depends on this pointer.
    QPointer<CourseDetailScreen> self(this);
    actions::run(this,
        [self, container, slug = m_slug]() -> QCoro::Task<> {
            const QString message
                = co_await container->read(learningRepositoryProvider).enroll(slug);
            // Reached only when enroll has returned. An exception leaves the coroutine before this
            // point, and then neither provider is reloaded.
            container->invalidate(courseDetailProvider(slug));
            container->invalidate(learningHomeProvider);
            if (self) {
                showNotice(self, message);
            }
        },
        { .setBusy = [this](bool busy) { setBusy(busy); } });
}

void CourseDetailScreen::setBusy(bool busy)
{
    // Stored even when there is no button, since enroll tests it and actionButton hands it to the
    // next join button.
    m_busy = busy;
    if (m_join) {
        m_join->setBusy(busy);
    }
}
