#include "features/learning/learning_routes.h"

#include "app/navigator.h"
#include "features/learning/course_detail_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/learning/live_class_screen.h"
#include "features/learning/lesson_player_screen.h"
#include "features/learning/recording_player_screen.h"
#include "features/learning/room_detail_screen.h"
#include "models/learning.h"
#include "widgets/placeholder_page.h"

namespace learning_routes {

namespace {

// Until its screen exists an item opens a page titled with its name.
void openPlaceholder(const char *kind, const QString &title)
{
    openOnAppNavigator(placeholderScreen(QLatin1String(kind), title));
}

} // namespace

void openCourse(const QString &slug, const QString &title)
{
    open(new CourseDetailScreen(slug, title));
}

void openLesson(const QString &slug, const QString &title)
{
    open(new LessonPlayerScreen(slug, title));
}

void openRoom(const QString &slug, const QString &title)
{
    openOnAppNavigator(new RoomDetailScreen(slug, title));
}

void openInstructor(const InstructorCard &instructor)
{
    open(new InstructorDetailScreen(instructor));
}

void openLiveClass(const QString &slug, const QString &title)
{
    open(new LiveClassScreen(slug, title));
}

void openRecording(const RoomRecording &recording, const QString &title)
{
    open(new RecordingPlayerScreen(recording, title));
}

} // namespace learning_routes
