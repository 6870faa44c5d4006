#pragma once

#include "widgets/page_scaffold.h"

#include <QList>
#include <functional>

class CardListPage;
class QStackedWidget;
class QTabBar;

/// A page of the navigator whose body is a row of tabs on the app bar's white over one card
/// list per tab. A tab's list is made when the tab is first shown (a tab loads when the member
/// gets to it), and the app bar holds the refresh button of the list shown.
///
/// A screen derives from it, adds its tabs in its constructor and then calls showTab(0).
class TabbedListsPage : public PageScaffold
{
    Q_OBJECT

public:
    using MakeList = std::function<CardListPage *()>;

    /// `name` names the tab bar ("<name>Tabs") and the row holding it ("<name>TabsBar").
    TabbedListsPage(const QString &title, const QString &name, QWidget *parent = nullptr);

    [[nodiscard]] QTabBar *tabs() const { return m_tabs; }
    /// The list of tab `index`, made when the tab is first shown; null before.
    [[nodiscard]] CardListPage *tabList(int index) const;

protected:
    void addTab(const QString &label, MakeList make);
    void showTab(int index);
    /// Removes every tab with its list and refresh button; add the new set, then showTab(0).
    void clearTabs();
    /// Puts `strip` above the row of tabs (a progress bar of the whole page).
    void addAboveTabs(QWidget *strip);

private:
    struct Tab
    {
        MakeList make;
        CardListPage *list = nullptr;
        QWidget *refresh = nullptr;
    };

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QWidget *m_column;
    QList<Tab> m_entries;
};
