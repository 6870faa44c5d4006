/*
 * Fills the learning home, category, instructor and progress pages. Each screen's constructor
 * hands a provider and a fill function to showLearningColumn, which builds a fresh LearningColumn
 * from each loaded value, so the fill functions keep no state between loads. The fill functions
 * add sections from top to bottom, and the order of their calls is the order on the page.
 * Shortcuts and category cards lead onward through the app navigator and do nothing when there is
 * none.
 */
#include "features/learning/learning_home_screen.h"

#include "core/format.h"
#include "data/member/learning_repository.h"
#include "features/learning/courses/courses_screen.h"
#include "features/learning/courses/lessons_screen.h"
#include "features/learning/learning_column.h"
#include "features/learning/learning_more_screens.h"
#include "features/learning/learning_widgets.h"
#include "features/learning/rooms/rooms_screen.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace learning_home_screen {

using C = ThemeColors;

// Being a template without captures, each instance is a plain function whose address fits both the
// shortcut table and a header's action. The navigator is checked before the screen is made, so no
// screen is left without an owner.
template <typename Screen> void openScreen()
{
    if (hasAppNavigator()) {
        appNavigator().open(new Screen);
    }
}

// A compact white chip with a small indigo icon and a bold label.
class Shortcut : public QToolButton
{
public:
    Shortcut(const QString &icon, const QString &label, void (*action)(), QWidget *parent)
        : QToolButton(parent)
    {
        setObjectName(QStringLiteral("learningShortcut"));
        setText(label);
        setAccessibleName(label);
        setIcon(Icons::icon(icon, C::primary, 18));
        setIconSize({ 18, 18 });
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setCursor(Qt::PointingHandCursor);
        // The rules are tied to the object name set above, so renaming the object would drop the
        // styling. The five colours fill %1 to %5 in order: background, text, border, hover
        // background and focus border.
        setStyleSheet(QStringLiteral("#learningShortcut { background-color: %1; color: %2;"
                                     " border: 1px solid %3; border-radius: 8px;"
                                     " padding: 6px 12px 6px 8px; font-size: 13px;"
                                     " font-weight: 600; }"
                                     "#learningShortcut:hover { background-color: %4; }"
                                     "#learningShortcut:focus { border-color: %5; }")
                          .arg(C::background.name(), C::onSurface.name(), C::outlineVariant.name(),
                              C::chip.name(), C::focus.name()));
        connect(this, &QToolButton::clicked, this, action);
    }
};

// One shortcut as constant data; the function pointer makes a new screen at each tap, so nothing
// is built before it is needed.
struct ShortcutEntry
{
    const char *label;
    const char *icon;
    void (*open)();
};

// The order here is the order of the chips on the page. The label is also what a screen reader
// speaks, and the second text is the icon's name.
const ShortcutEntry kShortcuts[] = {
    { "Search", "search", &openScreen<LearningSearchScreen> },
    { "Courses", "school", &openScreen<CoursesScreen> },
    { "Lessons", "play_lesson", &openScreen<LessonsScreen> },
    { "Live", "sensors", &openScreen<RoomsScreen> },
    { "Categories", "category", &openScreen<CategoriesScreen> },
    { "Instructors", "people", &openScreen<InstructorsScreen> },
    { "Calendar", "calendar_month", &openScreen<LearningCalendarScreen> },
    { "Progress", "insights", &openScreen<LearningProgressScreen> },
};

QWidget *shortcutRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("learningShortcuts"));
    auto *flow = new FlowLayout(8, row);
    for (const ShortcutEntry &entry : kShortcuts) {
        flow->addWidget(new Shortcut(
            QLatin1String(entry.icon), QString::fromUtf8(entry.label), entry.open, row));
    }
    // The chips wrap, so a narrower row needs more height. The flag tells the layout around it to
    // ask for the height at a given width; setting the policy without it would lose that.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

// One of a row of three figures: the value large and bold over a small grey label.
QuibCard *stat(const QString &label, const QString &value)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *figure = labels::styled(value, { 22, QFont::Bold, C::onSurface }, content);
    figure->setObjectName(QStringLiteral("statValue"));
    QLabel *caption = labels::styled(label, { 12, QFont::Normal, C::secondary }, content);
    caption->setObjectName(QStringLiteral("statLabel"));
    // Both labels are centred and added in this order, which puts the figure above its caption.
    for (QLabel *text : { figure, caption }) {
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
    auto *card = new QuibCard(content, 14);
    card->setObjectName(QStringLiteral("stat"));
    // The card is named after its caption, so the figure itself is not part of the accessible
    // name.
    card->setAccessibleName(label);
    return card;
}

// Joins each count and its noun with a middle dot: { 12, "courses" } and { 30, "lessons" } give
// "12 courses · 30 lessons". A zero count is listed like the others, and an empty list gives an
// empty string. The nouns are read as Latin-1.
QString countsLine(std::initializer_list<std::pair<qint64, const char *>> counts)
{
    QStringList parts;
    for (const auto &[count, noun] : counts) {
        parts << QString::number(count) + u' ' + QLatin1String(noun);
    }
    return parts.join(QStringLiteral(" · "));
}

// A category's card: its icon, name and counts, and a chevron; tapping opens the category.
QuibCard *categoryCard(const LearningCategoryCard &category)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(labels::icon(QStringLiteral("category"), C::primary, 24, content));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(category.name, { 15, QFont::Bold, C::onSurface }, content));
    texts->addWidget(labels::styled(
        countsLine({ { category.coursesCount, "courses" }, { category.lessonsCount, "lessons" } }),
        { 12, QFont::Normal, C::secondary }, content));
    // The texts take the spare width, which pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(labels::icon(QStringLiteral("chevron_right"), C::hint, 20, content));
    // The card is captured by value because a tap comes long after the fill function has returned,
    // when the list it was read from may have been replaced by a refresh.
    auto *card = new QuibCard(content, 14, [category] {
        if (hasAppNavigator()) {
            appNavigator().open(new CategoryDetailScreen(category));
        }
    });
    card->setObjectName(QStringLiteral("category"));
    card->setAccessibleName(category.name);
    return card;
}

// What a category and an instructor both list, each part only when it has something.
void addCatalogue(LearningColumn &column, const std::vector<CourseCard> &courses,
    const std::vector<LessonCard> &lessons, const std::vector<RoomCard> &rooms)
{
    // addSection leaves out the header along with the tiles when a list is empty, so a category
    // with lessons alone shows a single section.
    column.addSection(QStringLiteral("Courses"), courses);
    column.addSection(QStringLiteral("Lessons"), lessons);
    column.addSection(QStringLiteral("Live classes"), rooms);
}

// Most sections vanish when they are empty, but "My courses" keeps its header so that a member
// without courses still has the way to all of them.
void fillHome(LearningColumn &column, const LearningHome &home)
{
    column.addWidget(shortcutRow(), 4);
    column.addSection(QStringLiteral("Live now"), home.live);
    column.addSection(QStringLiteral("Continue watching"), home.continueWatching);
    column.addHeader(
        QStringLiteral("My courses"), QStringLiteral("All courses"), &openScreen<CoursesScreen>);
    // The note stands in for the tiles, between the header and the sections that follow.
    if (home.myCourses.empty()) {
        column.addNote(
            QStringLiteral("You have not joined a course yet. Browse courses to get started."));
    }
    column.addCourses(home.myCourses);
    // Written out rather than passed to addSection, because that one cannot give its header an
    // action. The check for an empty list therefore has to be made here.
    if (!home.upcoming.empty()) {
        column.addHeader(QStringLiteral("Upcoming live classes"), QStringLiteral("See all"),
            &openScreen<RoomsScreen>);
        column.addRooms(home.upcoming);
    }
    column.addSection(QStringLiteral("Completed lessons"), home.completed);
}

// The figures are counted from the same lists that are shown below them, so 3 courses and 12
// completed lessons give "3" and "12" over sections of that length. The live time comes from its
// own total in seconds and not from the attendance entries.
void fillProgress(LearningColumn &column, const LearningProgressDashboard &progress)
{
    auto *stats = new QWidget;
    auto *row = new QHBoxLayout(stats);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // All three cards get a stretch of 1, so they share the spare width evenly however long their
    // figures are.
    row->addWidget(stat(QStringLiteral("Courses"), QString::number(progress.courses.size())), 1);
    row->addWidget(
        stat(QStringLiteral("Completed"), QString::number(progress.completedLessons.size())), 1);
    row->addWidget(
        stat(QStringLiteral("Live time"), format::hoursMinutes(progress.attendedSeconds)), 1);
    column.addWidget(stats);
    column.addSection(QStringLiteral("Course progress"), progress.courses);
    column.addSection(QStringLiteral("Completed lessons"), progress.completedLessons);
    if (!progress.attendance.empty()) {
        // The header stands for the attendance list even when no entry names its class.
        column.addHeader(QStringLiteral("Live attendance"));
        for (const RoomAttendance &attended : progress.attendance) {
            // The class is optional in an attendance entry, and reading it without this check
            // would be undefined when it is absent. Of 3 entries with one lacking its class, 2 get
            // a tile.
            if (attended.room) {
                // Each entry is added by itself as a list of one, which keeps the order of the
                // entries and shows a class attended twice two times.
                column.addRooms({ *attended.room });
            }
        }
    }
}

} // namespace learning_home_screen

using namespace learning_home_screen;

// The view is kept through its untyped base, so the header needs no knowledge of the value type.
// The column is filled by fillHome for each value that arrives.
LearningHomeScreen::LearningHomeScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Learning"), parent)
    , m_view(showLearningColumn(*this, learningHomeProvider, &fillHome))
{ }

CategoriesScreen::CategoriesScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Categories"), parent)
    , m_view(showLearningColumn(*this, learningCategoriesProvider,
          [](LearningColumn &column, const std::vector<LearningCategoryCard> &categories) {
              // Categories have no tile overload in LearningColumn, so each card is added as a
              // plain widget with 10 pixels below it.
              for (const LearningCategoryCard &category : categories) {
                  column.addWidget(categoryCard(category), 10);
              }
          }))
{ }

// The provider is keyed by m_slug, which works because m_slug is declared before m_view and so is
// initialised first. Swapping the two members would read the slug before it exists.
CategoryDetailScreen::CategoryDetailScreen(const LearningCategoryCard &category, QWidget *parent)
    : PageScaffold(category.name, parent)
    , m_slug(category.slug)
    , m_view(showLearningColumn(*this, learningCategoryProvider(m_slug),
          [](LearningColumn &column, const LearningCategoryDetail &detail) {
              // A missing description and an empty one are treated alike: neither adds a note.
              const QString description = detail.category.description.value_or(QString());
              if (!description.isEmpty()) {
                  column.addNote(description);
              }
              addCatalogue(column, detail.courses, detail.lessons, detail.rooms);
          }))
{ }

// As with the category page, m_id must stay declared before m_view, since the provider is made
// from it.
InstructorDetailScreen::InstructorDetailScreen(const InstructorCard &instructor, QWidget *parent)
    : PageScaffold(instructor.name, parent)
    , m_id(instructor.id)
    , m_view(showLearningColumn(*this, instructorProvider(m_id),
          [](LearningColumn &column, const InstructorDetail &detail) {
              // The counts come from the loaded instructor rather than the card that opened the
              // page, so a refresh brings them up to date while the title stays.
              const InstructorCard &loaded = detail.instructor;
              QLabel *counts = labels::styled(
                  countsLine({ { loaded.coursesCount, "courses" },
                      { loaded.lessonsCount, "lessons" }, { loaded.roomsCount, "live classes" } }),
                  { 14, QFont::Normal, C::body });
              counts->setObjectName(QStringLiteral("instructorCounts"));
              column.addWidget(new QuibCard(counts, 14));
              addCatalogue(column, detail.courses, detail.lessons, detail.rooms);
          }))
{ }

// Each refresh runs fillProgress on a new column, so the figures and the lists under them change
// together.
LearningProgressScreen::LearningProgressScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("My progress"), parent)
    , m_view(showLearningColumn(*this, learningProgressProvider, &fillProgress))
{ }
