#include "features/admin/learning/live_room_opener.h"

#include "features/admin/open_then_refresh.h"
#include "widgets/placeholder_page.h"
#include "widgets/page_scaffold.h"

void openLiveRoomAdmin(qint64 roomId)
{
    Q_UNUSED(roomId)
    // Stands in until the class's own admin page is built.
    openThenRefresh(placeholderScreen(QStringLiteral("liveRoom"), QStringLiteral("Live class")),
        std::vector<Invalidation>{});
}
