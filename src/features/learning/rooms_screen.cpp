/*
 * Lists live classes in three tabs under one app bar, creating each tab's list when it is first
 * shown. The constructor fills the stack with empty placeholders, and showTab() replaces one with
 * a real list on demand. The tab bar, the page stack, m_lists and m_refreshButtons share one
 * index, so their order has to stay in step with kTabs.
 */
#include "features/learning/rooms_screen.h"

#include "data/learning_api.h"
#include "features/learning/learning_filters.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"

#include "theme/theme_colors.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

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
    setAppBarVisible(false); // the tabs' screen has the one app bar
    watchList(roomsProvider(tab),
        Cards<RoomCard> { .name = QStringLiteral("roomList"),
            .emptyText = emptyText,
            .emptyState = learning_filters::topAligned(new EmptyNote(emptyText)),
            .delegate = new RoomTileDelegate,
            .text = [](const RoomCard &room) { return room.title; },
            .open
            = [](const RoomCard &room) { learning_routes::openRoom(room.slug, room.title); } });
}

RoomsScreen::RoomsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Live classes"), parent)
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs->setObjectName(QStringLiteral("roomTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    for (const auto &tab : rooms_screen::kTabs) {
        m_tabs->addTab(QString::fromUtf8(tab.label));
        // An empty page holds the tab's place so that stack indexes match tab indexes from the
        // start; the null entries mark the list as not yet made.
        auto *placeholder = new QWidget;
        m_pages->addWidget(placeholder);
        m_lists.append(nullptr);
        m_refreshButtons.append(nullptr);
    }
    // The tabs on the app bar's white, ruled off from the lists below.
    auto *bar = new QWidget(column);
    bar->setObjectName(QStringLiteral("roomTabsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#roomTabsBar { background-color: %1; border-bottom: 1px solid %2; }")
            .arg(ThemeColors::background.name(), ThemeColors::outlineVariant.name()));
    auto *barRow = new QHBoxLayout(bar);
    // The 1 px at the bottom keeps the tabs off the border drawn by the style sheet.
    barRow->setContentsMargins(8, 0, 8, 1);
    barRow->addWidget(m_tabs, 1, Qt::AlignLeft);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    setBody(column);
    // Connected after the tabs are added: QTabBar already emits currentChanged for the first one,
    // when the stack and lists are not filled yet. The first tab is therefore shown by hand.
    connect(m_tabs, &QTabBar::currentChanged, this, &RoomsScreen::showTab);
    showTab(0);
}

RoomList *RoomsScreen::list(int index) const
{
    // Null both for an index out of range and for a tab not opened yet.
    return index >= 0 && index < m_lists.size() ? m_lists[index] : nullptr;
}

void RoomsScreen::showTab(int index)
{
    // QTabBar reports -1 when it has no current tab.
    if (index < 0 || index >= m_lists.size()) {
        return;
    }
    // A tab loads when it is first shown, as a member gets to it.
    if (!m_lists[index]) {
        const auto &tab = rooms_screen::kTabs[index];
        auto *list = new RoomList(QString::fromUtf8(tab.key), QString::fromUtf8(tab.emptyText));
        QWidget *placeholder = m_pages->widget(index);
        // Inserting pushes the placeholder to index + 1 and the later pages up by one; removing it
        // brings them back. Opening tab 1 of 3 moves the last page to 3 and then back to 2.
        // removeWidget() does not delete, so the placeholder is disposed of separately.
        m_pages->insertWidget(index, list);
        m_pages->removeWidget(placeholder);
        placeholder->deleteLater();
        m_lists[index] = list;
        m_refreshButtons[index] = list->view().makeRefreshButton(this);
        // There may be no button for a list, so the entry can stay null even after the tab has
        // been opened.
        if (m_refreshButtons[index]) {
            addAction(m_refreshButtons[index]);
        }
    }
    m_pages->setCurrentIndex(index);
    // The buttons of all opened tabs sit in the one app bar, so those of the other tabs are
    // hidden.
    for (int i = 0; i < m_refreshButtons.size(); ++i) {
        if (m_refreshButtons[i]) {
            m_refreshButtons[i]->setVisible(i == index);
        }
    }
}
