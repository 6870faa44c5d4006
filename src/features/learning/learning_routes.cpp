#include "features/learning/learning_routes.h"

#include "features/learning/course_detail_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/learning/lesson_player_screen.h"
#include "features/learning/live_class_screen.h"
#include "features/learning/recording_player_screen.h"
#include "features/learning/room_detail_screen.h"
#include "models/learning.h"
#include "widgets/navigator.h"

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
