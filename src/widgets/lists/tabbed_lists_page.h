#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <functional>

class CardListPage;
class QStackedWidget;
class QTabBar;

/// A page of the navigator whose body is a row of tabs on the app bar's white over one page
/// per tab. A tab's page is made when the tab is first shown (a tab loads when the member gets
/// to it); a kept tab stays as it was when another is shown, a fresh one is made anew each
/// time it is shown. A page's own app bar is hidden: this page has the one app bar, which
/// holds the refresh button of the list (or asynchronous value view) shown. Click, arrow keys on
/// the tabs, or Ctrl+Tab and Ctrl+PgDown (Ctrl+Shift+Tab, Ctrl+PgUp back) anywhere on the page
/// change tabs.
///
/// A screen derives from it (or holds one), adds its tabs and then calls showTab(0).
class TabbedListsPage : public PageScaffold
{
    Q_OBJECT

public:
    using MakePage = std::function<QWidget *()>;

    enum class TabLife {
        /// Made once, on first showing, and kept.
        kept,
        /// Made anew each time the tab is shown; dropped when another tab is shown.
        fresh,
    };

    /// `name` names the tab bar ("<name>Tabs") and the row holding it ("<name>TabsBar").
    TabbedListsPage(const QString &title, const QString &name, QWidget *parent = nullptr);

    [[nodiscard]] QTabBar *tabs() const { return m_tabs; }
    [[nodiscard]] int tabCount() const { return int(m_entries.size()); }
    /// The page of tab `index` while it is made; null before, and for a fresh tab not shown.
    [[nodiscard]] QWidget *tabPage(int index) const;
    /// The page of tab `index` when it is a card list; null otherwise.
    [[nodiscard]] CardListPage *tabList(int index) const;

    void addTab(const QString &label, MakePage make, TabLife life = TabLife::kept);
    /// Relabels tab `index` in place (a count that changed), keeping its page.
    void setTabLabel(int index, const QString &label);
    void showTab(int index);
    /// Removes every tab with its page and refresh button; add the new set, then showTab(0).
    void clearTabs();

protected:
    /// Puts `strip` above the row of tabs (a progress bar of the whole page).
    void addAboveTabs(QWidget *strip);
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Tab
    {
        MakePage make;
        TabLife life = TabLife::kept;
        QWidget *page = nullptr;
        QWidget *refresh = nullptr;
    };

    void makePage(int index);
    void dropPage(int index);

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QWidget *m_column;
    QList<Tab> m_entries;
};
