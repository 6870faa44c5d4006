/*
 * Opens the studio's pages through the app navigator and does nothing when there is none. The live
 * class and the two forms are coroutines that end when their page closes, so a caller can refresh
 * its data afterwards; the extras page opens without a wait.
 */
#include "features/studio/studio_routes.h"

#include "core/await_signal.h"
#include "features/learning/learning_routes.h"
#include "features/studio/lesson_form_screen.h"
#include "features/studio/room_form_screen.h"
#include "features/studio/studio_room_extras_screen.h"
#include "widgets/pages/navigator.h"

namespace studio_routes {

QCoro::Task<> openLiveClassUntilClosed(QString slug, QString title)
{
    if (!hasAppNavigator()) {
        co_return;
    }
    // openLiveClass() hands back no page here, so the top page is compared before and after. An
    // unchanged top means that nothing opened, and waiting on it would last until an unrelated
    // page closed.
    const QPointer<QWidget> before = appNavigator().top();
    learning_routes::openLiveClass(slug, title);
    const QPointer<QWidget> opened = hasAppNavigator() ? appNavigator().top() : nullptr;
    if (opened && opened != before) {
        co_await awaitSignal(opened.data(), &QObject::destroyed);
    }
}

void openRoomExtras(qint64 roomId, const QString &title)
{
    if (hasAppNavigator()) {
        appNavigator().open(new StudioRoomExtrasScreen(roomId, title));
    }
}

QCoro::Task<> openRoomForm(const StudioHome &home, std::optional<qint64> roomId)
{
    if (hasAppNavigator()) {
        co_await appNavigator().push(new RoomFormScreen(home, roomId));
    }
}

QCoro::Task<> openLessonForm(const StudioHome &home, std::optional<qint64> videoId)
{
    if (hasAppNavigator()) {
        co_await appNavigator().push(new LessonFormScreen(home, videoId));
    }
}

} // namespace studio_routes
