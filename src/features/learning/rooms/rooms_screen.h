#pragma once

#include "widgets/lists/card_list_page.h"
#include "widgets/lists/tabbed_lists_page.h"

/// One tab of the class list: the classes the server files under `tab`, as tiles.
class RoomList : public CardListPage
{
    Q_OBJECT

public:
    RoomList(const QString &tab, const QString &emptyText, QWidget *parent = nullptr);

    [[nodiscard]] const QString &tab() const { return m_tab; }

private:
    QString m_tab;
};

/// "Live classes": the classes live now, upcoming and past, a tab each.
class RoomsScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit RoomsScreen(QWidget *parent = nullptr);

    /// The list of tab `index`, made when the tab is first shown; null before.
    [[nodiscard]] RoomList *list(int index) const;
};
