/*
 * Shows the user's classes as cards and carries out their actions. A press on a card's button or a
 * menu item ends in trigger(), which opens a page or hands a repository call to act(). act() runs
 * it, reloads the studio's home so that the cards follow, and reports the outcome. m_busy is the
 * shared state: the delegate reads it to draw and to filter clicks, the menu to disable items, and
 * trigger() to refuse a second change.
 */
#include "features/studio/studio_classes_tab.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "data/member/studio_repository.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"
#include "features/studio/studio_delegates.h"
#include "features/studio/studio_routes.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"

#include <QMenu>

using studio_cards::RoomAction;

// The list is looked up by its object name, so watchList() must have created it first, and the
// name must stay the same here and in act().
StudioClassesTab::StudioClassesTab(QWidget *parent)
    : StudioTab(
        QStringLiteral("New class"), QStringLiteral("add"), [this] { openRoomForm(std::nullopt); },
        parent)
{
    newButton()->setObjectName(QStringLiteral("newClass"));
    const QString empty = QStringLiteral("No classes yet. Tap New class to schedule one.");
    watchList(
        studioHomeProvider,
        [this](const StudioHome &home) -> const std::vector<StudioRoom> & {
            // The lambda's written return type keeps this a reference; a deduced one would copy
            // the whole list.
            return follow(home, home.canHostRooms).rooms;
        },
        Cards<StudioRoom> { .name = QStringLiteral("studioRoomList"),
            .emptyText = empty,
            .emptyState = EmptyNote::atTop(empty),
            .delegate = new StudioRoomDelegate(
                [this](const StudioRoom &room, RoomAction action) { trigger(room, action); },
                [this] { return m_busy; }),
            .text = [](const StudioRoom &room) { return room.title; } });
    // The card's buttons again as a menu, for the keyboard (menu key) and a right click.
    auto *list = findChild<CardListView *>(QStringLiteral("studioRoomList"));
    // Without this policy Qt does not emit customContextMenuRequested.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
        [this, list](const QPoint &at) { showActionMenu(list, at); });
}

void StudioClassesTab::showActionMenu(CardListView *list, QPoint at)
{
    QModelIndex index = list->indexAt(at);
    // A position that hits no card falls back to the current row, and the menu then opens at the
    // middle of that card instead. With no current row either, there is no record and no menu
    // appears.
    if (!index.isValid()) {
        index = list->currentIndex();
        at = list->visualRect(index).center();
    }
    const StudioRoom *shown = recordAt<StudioRoom>(index);
    if (!shown) {
        return;
    }
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("roomActions"));
    // popup() returns at once, so the menu has to outlive this call; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const RoomAction action : studio_cards::roomActions(*shown)) {
        QAction *item = menu->addAction(studio_cards::actionLabel(action));
        item->setEnabled(!(m_busy && studio_cards::changesClass(action)));
        // The class is copied because the list may reload while the menu is open, which could
        // leave `shown` dangling.
        connect(item, &QAction::triggered, this,
            [this, room = *shown, action] { trigger(room, action); });
    }
    menu->popup(list->viewport()->mapToGlobal(at));
}

// The busy check is needed here even though buttons and menu items are disabled: a menu opened
// before a change began still has its items enabled.
void StudioClassesTab::trigger(const StudioRoom &room, RoomAction action)
{
    // While a change runs, only another change waits; joining and the extras stay open.
    if (m_busy && studio_cards::changesClass(action)) {
        return;
    }
    StudioRepository *repo = &providers().read(studioRepositoryProvider);
    switch (action) {
    case RoomAction::joinAsHost:
        learning_routes::openLiveClass(room.slug, room.title);
        break;
    case RoomAction::goLive: {
        // The tab may be gone by the time the class has started; the live class is then not
        // opened. While it is open the action is still running, so other changes keep waiting.
        const QPointer<StudioClassesTab> self(this);
        // The home is reloaded only once the class has closed: meanwhile it stays scheduled.
        act([repo, self, slug = room.slug, title = room.title]() -> QCoro::Task<> {
            co_await repo->startRoom(slug);
            if (self) {
                co_await studio_routes::openLiveClassUntilClosed(slug, title);
            }
        });
        break;
    }
    case RoomAction::endClass:
        act([repo, slug = room.slug] { return repo->endRoom(slug); },
            QStringLiteral("Class ended."));
        break;
    case RoomAction::edit:
        openRoomForm(room.id);
        break;
    case RoomAction::extras:
        studio_routes::openRoomExtras(room.id, room.title);
        break;
    case RoomAction::cancel:
        act([repo, id = room.id]() -> QCoro::Task<> { co_await repo->cancelRoom(id); },
            QStringLiteral("Class cancelled."));
        break;
    }
}

// An exception from `action` skips both the reload and the notice and ends in onError. The
// container is fetched up front so that the reload does not go through the tab, which may have
// been destroyed during the wait; the notice needs the tab and is guarded by `self`.
void StudioClassesTab::act(std::function<QCoro::Task<>()> action, const QString &notice)
{
    ProviderContainer *container = &providers();
    const QPointer<StudioClassesTab> self(this);
    actions::run(this,
        [action = std::move(action), notice, container, self]() -> QCoro::Task<> {
            co_await action();
            container->invalidate(studioHomeProvider);
            if (self && !notice.isEmpty()) {
                showNotice(self, notice);
            }
        },
        { .setBusy =
                [this](bool busy) {
                    m_busy = busy;
                    // The delegate asks for m_busy when it paints, so the cards must be repainted
                    // for their buttons to change.
                    if (auto *list = findChild<CardListView *>(QStringLiteral("studioRoomList"))) {
                        list->viewport()->update();
                    }
                },
            .onError = [this](const QString &,
                           const ApiException *api) { showNotice(this, formErrorText(api)); } });
}

void StudioClassesTab::openRoomForm(std::optional<qint64> roomId)
{
    openForm(
        [roomId](const StudioHome &home) { return studio_routes::openRoomForm(home, roomId); });
}
