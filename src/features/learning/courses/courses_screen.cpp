/*
 * Lists the courses that match a CoursesKey. The chips and the search field each copy the current
 * key, change their own part and pass it to filterBy, so the two filters combine. filterBy then
 * points the list at the provider for the new key.
 */
#include "features/learning/courses/courses_screen.h"

#include "features/learning/learning_filters.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"

#include <QLabel>
#include <QLineEdit>

namespace courses_screen {

QString emptyTextFor(const CoursesKey &key)
{
    return key.mine ? QStringLiteral("You have not joined a course yet.")
                    : QStringLiteral("No courses found.");
}

} // namespace courses_screen

CoursesScreen::CoursesScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Courses"), parent)
    , m_search(learning_filters::searchField(QStringLiteral("Search courses")))
{
    m_chips = new ChoiceChips(
        { QStringLiteral("All courses"), QStringLiteral("My courses") }, 0, [this](int index) {
            CoursesKey key = m_key;
            key.mine = index == 1;
            filterBy(key);
        });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        CoursesKey key = m_key;
        // Trimmed so that "math" and " math " make the same key and do not count as a change.
        key.search = m_search->text().trimmed();
        filterBy(key);
    });
    addHeader(learning_filters::header(m_search, m_chips));

    auto *note = new EmptyNote(courses_screen::emptyTextFor(m_key));
    // The label inside the note is kept because the note is built once, while its wording depends
    // on the key.
    m_emptyText = qobject_cast<QLabel *>(note->child());
    watchList(coursesProvider(m_key),
        Cards<CourseCard> { .name = QStringLiteral("courseList"),
            .emptyState = learning_filters::topAligned(note),
            .delegate = new CourseTileDelegate,
            .text = [](const CourseCard &course) { return course.title; },
            .open =
                [](const CourseCard &course) {
                    learning_routes::openCourse(course.slug, course.title);
                } });
}

void CoursesScreen::filterBy(CoursesKey key)
{
    // Submitting an unchanged search ends here, without watching the list again.
    if (key == m_key) {
        return;
    }
    // `key` is moved from here on, so the lines below read m_key.
    m_key = std::move(key);
    m_emptyText->setText(courses_screen::emptyTextFor(m_key));
    rewatchList(coursesProvider(m_key));
}
