#include "features/learning/learning_routes.h"

#include "app/navigator.h"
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
    Q_UNUSED(slug);
    openPlaceholder("course", title);
}

void openLesson(const QString &slug, const QString &title)
{
    Q_UNUSED(slug);
    openPlaceholder("lesson", title);
}

void openRoom(const QString &slug, const QString &title)
{
    openOnAppNavigator(new RoomDetailScreen(slug, title));
}

void openInstructor(const InstructorCard &instructor)
{
    openPlaceholder("instructor", instructor.name);
}

void openLiveClass(const QString &slug, const QString &title)
{
    Q_UNUSED(slug);
    openPlaceholder("liveClass", title);
}

void openRecording(const RoomRecording &recording, const QString &title)
{
    Q_UNUSED(recording);
    openPlaceholder("recording", title);
}

} // namespace learning_routes
