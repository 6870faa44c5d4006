#pragma once

#include "widgets/card_list_page.h"
#include "widgets/page_scaffold.h"

#include <QList>

class QStackedWidget;
class QTabBar;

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
class RoomsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit RoomsScreen(QWidget *parent = nullptr);

    [[nodiscard]] QTabBar *tabs() const { return m_tabs; }
    /// The list of tab `index`, made when the tab is first shown; null before.
    [[nodiscard]] RoomList *list(int index) const;

private:
    void showTab(int index);

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<RoomList *> m_lists;
    QList<QWidget *> m_refreshButtons;
};
