/*
 * Keeps a tab bar, a stack of pages and m_entries in step, so that one index means the same tab in
 * all three. addTab() puts an empty placeholder into the stack and stores the function that makes
 * the list. showTab(), called directly or by the tab bar's signal, swaps the list in on the first
 * visit and shows only that tab's refresh button.
 */
#include "widgets/tabbed_lists_page.h"

#include "theme/theme_colors.h"
#include "widgets/card_list_page.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TabbedListsPage::TabbedListsPage(const QString &title, const QString &name, QWidget *parent)
    : PageScaffold(title, parent)
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
    , m_column(new QWidget)
{
    QWidget *column = m_column;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs->setObjectName(name + QStringLiteral("Tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    // The tabs on the app bar's white, ruled off from the lists below.
    auto *bar = new QWidget(column);
    const QString barName = name + QStringLiteral("TabsBar");
    bar->setObjectName(barName);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border-bottom: 1px solid %3; }")
                           .arg(barName, ThemeColors::background.name(),
                               ThemeColors::outlineVariant.name()));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 8, 1);
    barRow->addWidget(m_tabs, 1, Qt::AlignLeft);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    setBody(column);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabbedListsPage::showTab);
}

CardListPage *TabbedListsPage::tabList(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].list : nullptr;
}

void TabbedListsPage::addTab(const QString &label, MakeList make)
{
    // QTabBar makes the first tab added current and would signal it before its entry exists.
    const QSignalBlocker quiet(m_tabs); // the first tab is shown by showTab(0)
    m_tabs->addTab(label);
    m_pages->addWidget(new QWidget);
    m_entries.append({ std::move(make) });
}

void TabbedListsPage::showTab(int index)
{
    // A tab bar reports -1 when it has no current tab.
    if (index < 0 || index >= m_entries.size()) {
        return;
    }
    Tab &tab = m_entries[index];
    if (!tab.list) {
        tab.list = tab.make();
        tab.list->setAppBarVisible(false); // this page has the one app bar
        QWidget *placeholder = m_pages->widget(index);
        // Inserting the list first pushes the placeholder to index + 1, so the pages after it end
        // up at their old indexes once it is removed.
        m_pages->insertWidget(index, tab.list);
        m_pages->removeWidget(placeholder);
        placeholder->deleteLater();
        tab.refresh = tab.list->view().makeRefreshButton(this);
        if (tab.refresh) {
            addAction(tab.refresh);
        }
    }
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].refresh) {
            m_entries[i].refresh->setVisible(i == index);
        }
    }
}

void TabbedListsPage::clearTabs()
{
    // Unblocked, removing the current tab would signal a new one, and showTab() could build a list
    // that is about to go.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) {
        m_tabs->removeTab(0);
    }
    for (Tab &tab : m_entries) {
        if (tab.refresh) {
            // Deletion waits for the event loop, so the button is hidden now.
            tab.refresh->hide();
            tab.refresh->deleteLater();
        }
    }
    // widget(0) is null once the stack is empty, which ends the loop.
    while (QWidget *page = m_pages->widget(0)) {
        m_pages->removeWidget(page);
        page->deleteLater();
    }
    m_entries.clear();
}

void TabbedListsPage::addAboveTabs(QWidget *strip)
{
    // The cast relies on the constructor giving m_column a QVBoxLayout. A later strip goes above
    // earlier ones.
    static_cast<QVBoxLayout *>(m_column->layout())->insertWidget(0, strip);
}
