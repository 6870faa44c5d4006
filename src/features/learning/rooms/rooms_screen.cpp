/*
 * Lists live classes in three tabs, each a card list fed by the provider for that tab's key. The
 * screen registers a builder per tab from one table and then shows the first; opening a card goes
 * to that class's page.
 */
#include "features/learning/rooms/rooms_screen.h"

#include "data/member/learning_repository.h"
#include "features/learning/learning_filters.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"

namespace rooms_screen {

// `key` selects the provider, `label` is the tab's text, and `emptyText` stands in for a list with
// no classes.
struct Tab
{
    const char *key;
    const char *label;
    const char *emptyText;
};

// In the order the tabs stand.
constexpr Tab kTabs[] = {
    { "live", "Live now", "No class is live right now." },
    { "upcoming", "Upcoming", "No upcoming classes scheduled." },
    { "completed", "Past", "No past classes yet." },
};

} // namespace rooms_screen

RoomList::RoomList(const QString &tab, const QString &emptyText, QWidget *parent)
    : CardListPage(QString(), parent)
    , m_tab(tab)
{
    watchList(roomsProvider(tab),
        Cards<RoomCard> { .name = QStringLiteral("roomList"),
            .emptyText = emptyText,
            .emptyState = EmptyNote::atTop(emptyText),
            .delegate = new RoomTileDelegate,
            .text = [](const RoomCard &room) { return room.title; },
            .open
            = [](const RoomCard &room) { learning_routes::openRoom(room.slug, room.title); } });
}

RoomsScreen::RoomsScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Live classes"), QStringLiteral("room"), parent)
{
    for (const auto &tab : rooms_screen::kTabs) {
        // The builder may run long after this loop. Holding `tab` by reference is fine because it
        // names an element of kTabs, which lives as long as the program.
        addTab(QString::fromUtf8(tab.label), [&tab] {
            return new RoomList(QString::fromUtf8(tab.key), QString::fromUtf8(tab.emptyText));
        });
    }
    showTab(0);
}

RoomList *RoomsScreen::list(int index) const
{
    // The cast relies on the builders above making nothing but RoomList; null stays null.
    return static_cast<RoomList *>(tabList(index));
}
