/*
 * Stacks headers, notes and tiles from top to bottom in one widget, in the order the add methods
 * are called. The layout's own spacing is zero, so gaps come from addWidget, with each kind of
 * tile bringing its own. When filled, the column can be wrapped for scrolling.
 */
#include "features/learning/learning_column.h"

#include "features/learning/learning_tile_painters.h"
#include "features/learning/learning_widgets.h"
#include "widgets/pages/scroll_column.h"

#include <QVBoxLayout>

LearningColumn::LearningColumn(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void LearningColumn::addHeader(
    const QString &title, const QString &actionLabel, std::function<void()> action)
{
    m_layout->addWidget(new SectionHeader(title, actionLabel, std::move(action), this));
}

void LearningColumn::addNote(const QString &text)
{
    m_layout->addWidget(new EmptyNote(text, this));
}

// The gap follows the widget even when it is the last one. Zero or less adds none.
void LearningColumn::addWidget(QWidget *widget, int gap)
{
    m_layout->addWidget(widget);
    if (gap > 0) {
        m_layout->addSpacing(gap);
    }
}

void LearningColumn::addCourses(const std::vector<CourseCard> &courses)
{
    for (const CourseCard &course : courses) {
        addWidget(new CourseTile(course, this), learning_tiles::CourseTilePainter::kSpacingAfter);
    }
}

// Returns the number for the next lesson, so a caller can continue over several lists: three
// lessons from 4 are numbered 4, 5 and 6, and 7 comes back. An empty list returns the first number
// unchanged. Without a first number the tiles stay unnumbered and the result is 0.
int LearningColumn::addLessons(
    const std::vector<LessonCard> &lessons, std::optional<int> firstNumber)
{
    std::optional<int> number = firstNumber;
    for (const LessonCard &lesson : lessons) {
        addWidget(
            new LessonTile(lesson, number, this), learning_tiles::LessonTilePainter::kSpacingAfter);
        if (number) {
            ++*number;
        }
    }
    return number.value_or(0);
}

void LearningColumn::addRooms(const std::vector<RoomCard> &rooms)
{
    for (const RoomCard &room : rooms) {
        addWidget(new RoomTile(room, this), learning_tiles::RoomTilePainter::kSpacingAfter);
    }
}

void LearningColumn::addInstructors(const std::vector<InstructorCard> &instructors)
{
    for (const InstructorCard &instructor : instructors) {
        addWidget(new InstructorTile(instructor, this),
            learning_tiles::InstructorTilePainter::kSpacingAfter);
    }
}

// Place the returned widget on the page, not this column, which is handed to the wrapper.
QWidget *LearningColumn::scrolling()
{
    return new ScrollColumn(this, ScrollColumn::kFullWidth, ScrollColumn::kMargins);
}
