/*
 * Holds the learning search, the instructor list and the learning calendar. The search screen runs
 * its own requests and numbers them, so that a late reply cannot replace a newer one or the
 * prompt. The other two leave loading to providers and switch to another provider when their key
 * changes: the trimmed search text for instructors, the month for the calendar. In each, the
 * stored key is updated before the new provider is made from it.
 */
#include "features/learning/learning_more_screens.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "data/member/learning_repository.h"
#include "features/learning/learning_column.h"
#include "features/learning/learning_filters.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/surface_page.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace learning_more_screens {

QToolButton *monthButton(const char *icon, const QString &name, std::function<void()> go)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(Icons::icon(QString::fromLatin1(icon), ThemeColors::onSurface));
    button->setIconSize({ 24, 24 });
    button->setAutoRaise(true);
    // The object name also chooses the spoken name and the tooltip: "previousMonth" gives
    // "Previous month", and any other name gives "Next month".
    button->setAccessibleName(
        name == u"previousMonth" ? QStringLiteral("Previous month") : QStringLiteral("Next month"));
    button->setToolTip(button->accessibleName());
    // The button is the connection's context too, so the stored callback goes away with the button
    // when the column is rebuilt.
    QObject::connect(button, &QToolButton::clicked, button, std::move(go));
    return button;
}

} // namespace learning_more_screens

LearningSearchScreen::LearningSearchScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Search learning"), parent)
    , m_search(
          learning_filters::searchField(QStringLiteral("Search courses, lessons, live classes")))
    , m_results(new AsyncValueViewBase([this]() -> QCoro::Task<> {
        // The action given to the results view starts a new search for the current query. It
        // finishes at once and does not wait for the replies, which arrive through search()
        // itself.
        search();
        co_return;
    }))
{
    m_results->setObjectName(QStringLiteral("searchResults"));
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(learning_filters::header(m_search));
    layout->addWidget(m_results, 1);
    setBody(new SurfacePage(column));
    // The page takes the focus when it opens; the field is where it goes.
    setFocusProxy(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &LearningSearchScreen::onTextChanged);
    // Connecting the signal does not fire it, so this first call puts the prompt on screen.
    onTextChanged(QString());
}

// Spaces around the text do not count: "  algebra " searches for "algebra", and a field of spaces
// alone brings back the prompt.
void LearningSearchScreen::onTextChanged(const QString &text)
{
    m_query = text.trimmed();
    if (m_query.isEmpty()) {
        ++m_latest; // whatever is still under way is not wanted any more
        m_showingResults = false;
        m_results->showData(learning_filters::topAligned(
            new EmptyNote(QStringLiteral("Type something to search your learning library."))));
        return;
    }
    // Every change searches again, also one that leaves the query as it was.
    search();
}

// Each search takes the next number and its outcome counts only while that number is still the
// latest. If "al" is search 5 and "alg" is search 6, a reply to 5 that comes last finds m_latest
// at 6 and is dropped. Clearing the field raises the number as well, with the same effect.
void LearningSearchScreen::search()
{
    const quint64 number = ++m_latest;
    const QString query = m_query;
    // Earlier results stay visible until the new ones arrive, so typing does not flash a spinner
    // at each letter. After the prompt or a failure there is nothing worth keeping.
    if (!m_showingResults) {
        m_results->showLoading();
    }
    ProviderContainer *container = &providers();
    // The coroutine may resume after the screen has been closed. It therefore reaches the screen
    // through this pointer, which turns null on deletion, and carries its own copies of the number
    // and the query.
    QPointer<LearningSearchScreen> self(this);
    actions::Options options;
    options.onError = [this, number](const QString &, const ApiException *api) {
        if (number != m_latest) {
            return;
        }
        // Cleared so that the next search shows the spinner in place of the failure.
        m_showingResults = false;
        // An API failure is passed on as a copy of its exception; other failures get a general
        // one.
        m_results->showError(api ? std::make_exception_ptr(*api)
                                 : std::make_exception_ptr(std::runtime_error("search failed")));
    };
    actions::run(
        this,
        [self, container, number, query]() -> QCoro::Task<> {
            LearningRepository &learning = container->read(learningRepositoryProvider);
            // All four at once; the replies are taken in turn.
            QCoro::Task<std::vector<CourseCard>> courses = learning.courses(query);
            QCoro::Task<std::vector<LessonCard>> lessons = learning.lessons(query);
            QCoro::Task<std::vector<RoomCard>> rooms = learning.rooms(QStringLiteral("all"));
            QCoro::Task<std::vector<InstructorCard>> instructors = learning.instructors(query);
            // A failure in one of the four requests throws at its await, so showResults is not
            // reached with only part of the answer.
            const std::vector<CourseCard> foundCourses = co_await std::move(courses);
            const std::vector<LessonCard> foundLessons = co_await std::move(lessons);
            const std::vector<RoomCard> allRooms = co_await std::move(rooms);
            const std::vector<InstructorCard> foundInstructors = co_await std::move(instructors);
            // The pointer has to be tested first, as m_latest belongs to the screen.
            if (self && number == self->m_latest) {
                self->showResults(query, foundCourses, foundLessons, allRooms, foundInstructors);
            }
        },
        std::move(options));
}

void LearningSearchScreen::showResults(const QString &query, const std::vector<CourseCard> &courses,
    const std::vector<LessonCard> &lessons, const std::vector<RoomCard> &rooms,
    const std::vector<InstructorCard> &instructors)
{
    // The classes come unsearched; a class is found by its title only.
    const QString needle = query.toLower();
    // Both sides are lowered, so the query "ALG" finds the class "Linear Algebra".
    std::vector<RoomCard> found;
    std::copy_if(rooms.begin(), rooms.end(), std::back_inserter(found),
        [&](const RoomCard &room) { return room.title.toLower().contains(needle); });

    auto *column = new LearningColumn;
    column->addSection(QStringLiteral("Courses"), courses);
    column->addSection(QStringLiteral("Lessons"), lessons);
    column->addSection(QStringLiteral("Live classes"), found);
    column->addSection(QStringLiteral("Instructors"), instructors);
    // Tests the filtered classes, not those received: the server may return many classes of which
    // none matches, and the note is still due.
    if (courses.empty() && lessons.empty() && found.empty() && instructors.empty()) {
        column->addNote(QStringLiteral("No learning results found."));
    }
    // Set for the empty outcome too, so a search that follows "No learning results found." keeps
    // that note up until its reply.
    m_showingResults = true;
    m_results->showData(column->scrolling());
}

InstructorsScreen::InstructorsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Instructors"), parent)
    , m_search(learning_filters::searchField(QStringLiteral("Search instructors")))
{
    addHeader(learning_filters::header(m_search));
    // m_text is still empty here, so the list opens with the provider for an empty search.
    watchList(instructorsProvider(m_text),
        Cards<InstructorCard> { .name = QStringLiteral("instructorList"),
            .delegate = new InstructorTileDelegate,
            .text = [](const InstructorCard &instructor) { return instructor.name; },
            .open =
                [](const InstructorCard &instructor) {
                    learning_routes::openInstructor(instructor);
                } });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        // A change that only adds or removes outer spaces leaves the list alone, unlike the search
        // screen, which searches again.
        if (trimmed != m_text) {
            m_text = trimmed;
            rewatchList(instructorsProvider(m_text));
        }
    });
}

// The month key must be set before the provider is made from it. The given function is asked once,
// here; later months come from the server's answer.
LearningCalendarScreen::LearningCalendarScreen(std::function<QDate()> today, QWidget *parent)
    : PageScaffold(QStringLiteral("Learning calendar"), parent)
    , m_month(format::serverMonth(today ? today() : QDate::currentDate()))
{
    using learning_more_screens::monthButton;
    m_view = showLearningColumn(*this, learningCalendarProvider(m_month),
        [this](LearningColumn &column, const LearningCalendar &calendar) {
            // The row is rebuilt with each value, so its buttons carry the neighbours of the month
            // on screen. They copy the keys because the calendar is only borrowed for this call.
            auto *row = new QWidget;
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            // The server names the neighbouring months; an empty key is asked for as it is.
            layout->addWidget(monthButton("chevron_left", QStringLiteral("previousMonth"),
                [this, month = calendar.prevMonth] { showMonth(month); }));
            QLabel *label = labels::bold(calendar.month, AppTheme::TextRole::titleMedium, row);
            label->setObjectName(QStringLiteral("monthLabel"));
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label, 1);
            layout->addWidget(monthButton("chevron_right", QStringLiteral("nextMonth"),
                [this, month = calendar.nextMonth] { showMonth(month); }));
            column.addWidget(row, 8);
            // The note comes below the month row, so an empty month can still be left in either
            // direction.
            if (calendar.events.empty()) {
                column.addNote(QStringLiteral("No classes in this month."));
            }
            column.addRooms(calendar.events);
        });
}

// Defined here because the header only declares AsyncValueView, and turning it into its base needs
// the full type.
AsyncValueViewBase &LearningCalendarScreen::view() const
{
    return *m_view;
}

// Points the existing view at another month instead of opening a page. month() gives the new key
// at once, before the calendar has loaded. The refresh action is passed again along with the
// provider, as the earlier one belongs to the month being left.
void LearningCalendarScreen::showMonth(const QString &month)
{
    m_month = month;
    const AsyncProvider<LearningCalendar> provider = learningCalendarProvider(m_month);
    m_view->watch(provider, refreshOf(provider));
}
