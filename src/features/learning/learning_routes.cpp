/*
 * Keeps the making of the detail, player and class screens in one place, so that lists and tiles
 * can open them without including their headers; each function builds a new screen and hands it
 * straight to the app navigator.
 */
#include "features/learning/learning_routes.h"

#include "features/learning/courses/course_detail_screen.h"
#include "features/learning/courses/lesson_player_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/learning/rooms/live_class_screen.h"
#include "features/learning/rooms/recording_player_screen.h"
#include "features/learning/rooms/room_detail_screen.h"
#include "models/member/learning.h"
#include "widgets/pages/navigator.h"

namespace learning_routes {

void openCourse(const QString &slug, const QString &title)
{
    openOnAppNavigator(new CourseDetailScreen(slug, title));
}

void openLesson(const QString &slug, const QString &title)
{
    openOnAppNavigator(new LessonPlayerScreen(slug, title));
}

void openRoom(const QString &slug, const QString &title)
{
    openOnAppNavigator(new RoomDetailScreen(slug, title));
}

// Takes the whole card because the screen needs both its id, to load the instructor, and its name,
// as the title.
void openInstructor(const InstructorCard &instructor)
{
    openOnAppNavigator(new InstructorDetailScreen(instructor));
}

void openLiveClass(const QString &slug, const QString &title)
{
    openOnAppNavigator(new LiveClassScreen(slug, title));
}

void openRecording(const RoomRecording &recording, const QString &title)
{
    openOnAppNavigator(new RecordingPlayerScreen(recording, title));
}

} // namespace learning_routes
