/*
 * Keeps a tab bar, a stack of pages and a list of entries in step: one index means the same tab in
 * all three. addTab() puts an empty placeholder in the stack, and showTab() swaps in the real page
 * when the tab is first needed. A tab change by mouse or key reaches showTab() through the bar's
 * currentChanged signal, while calls from code go the other way and move the bar silently.
 * Dropping a fresh page puts a placeholder back, so the indexes never shift.
 */
#include "widgets/lists/tabbed_lists_page.h"

#include "theme/theme_colors.h"
#include "widgets/lists/card_list_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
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
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    // The tabs on the app bar's white, ruled off from the lists below.
    auto *bar = new QWidget(column);
    const QString barName = name + QStringLiteral("TabsBar");
    bar->setObjectName(barName);
    bar->setAttribute(Qt::WA_StyledBackground);
    // The `#name` selector keeps the background and border to this row, so the tabs inside do not
    // inherit them. The row's bottom margin of 1 leaves the border line uncovered.
    bar->setStyleSheet(
        QStringLiteral("#%1 { background-color: %2; border-bottom: 1px solid %3; }")
            .arg(barName, ThemeColors::background.name(), ThemeColors::outlineVariant.name()));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 8, 1);
    barRow->addWidget(m_tabs, 1, Qt::AlignLeft);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    setBody(column);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabbedListsPage::showTab);
}

QWidget *TabbedListsPage::tabPage(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].page : nullptr;
}

CardListPage *TabbedListsPage::tabList(int index) const
{
    return qobject_cast<CardListPage *>(tabPage(index));
}

void TabbedListsPage::addTab(const QString &label, MakePage make, TabLife life)
{
    const QSignalBlocker quiet(m_tabs); // the first tab is shown by showTab(0)
    m_tabs->addTab(label);
    // Holds the tab's place in the stack until makePage() replaces it.
    m_pages->addWidget(new QWidget);
    m_entries.append({ std::move(make), life });
}

void TabbedListsPage::setTabLabel(int index, const QString &label)
{
    if (index >= 0 && index < m_tabs->count() && m_tabs->tabText(index) != label) {
        m_tabs->setTabText(index, label);
    }
}

void TabbedListsPage::showTab(int index)
{
    // Also covers the -1 a tab bar reports when it has no current tab.
    if (index < 0 || index >= m_entries.size()) {
        return;
    }
    // Differs only when the call did not come from the bar. Signals are blocked so that moving the
    // bar does not call showTab() a second time.
    if (m_tabs->currentIndex() != index) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    // A fresh tab left behind is dropped, so the next showing makes it anew.
    for (int i = 0; i < m_entries.size(); ++i) {
        // The tab being shown is spared, so showing a fresh tab that is already up keeps its page.
        if (i != index && m_entries[i].life == TabLife::fresh && m_entries[i].page) {
            dropPage(i);
        }
    }
    if (!m_entries[index].page) {
        makePage(index);
    }
    // Set after the swaps above, because inserting and removing widgets can move the stack's
    // current index.
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].refresh) {
            m_entries[i].refresh->setVisible(i == index);
        }
    }
}

// Expects a valid index whose page is null, with its placeholder still in the stack. The maker
// must not add or clear tabs, since `tab` refers into m_entries while it runs.
void TabbedListsPage::makePage(int index)
{
    Tab &tab = m_entries[index];
    tab.page = tab.make();
    if (auto *page = qobject_cast<PageScaffold *>(tab.page)) {
        page->setAppBarVisible(false); // this page has the one app bar
    }
    QWidget *placeholder = m_pages->widget(index);
    // The page takes the index and pushes the placeholder one further; removing that restores the
    // count. For index 1 of 3, the page sits at 1 and the placeholder at 2 of 4, then 3 widgets
    // remain.
    m_pages->insertWidget(index, tab.page);
    m_pages->removeWidget(placeholder);
    placeholder->deleteLater();
    // The refresh button comes from the page itself if it is a value view, from a card list's
    // view, or from a scaffold whose body is one. Any other page gets no button.
    AsyncValueViewBase *view = qobject_cast<AsyncValueViewBase *>(tab.page);
    if (auto *list = qobject_cast<CardListPage *>(tab.page)) {
        view = &list->view();
    } else if (auto *page = qobject_cast<PageScaffold *>(tab.page); page && !view) {
        view = qobject_cast<AsyncValueViewBase *>(page->body());
    }
    if (view) {
        tab.refresh = view->makeRefreshButton(this);
        if (tab.refresh) {
            addAction(tab.refresh);
        }
    }
}

void TabbedListsPage::dropPage(int index)
{
    Tab &tab = m_entries[index];
    if (tab.refresh) {
        // Hidden at once, because deleteLater() leaves it in place until the event loop gets to
        // it.
        tab.refresh->hide();
        tab.refresh->deleteLater();
        tab.refresh = nullptr;
    }
    // Later, not at once: what asked for the change may be an event of this very page.
    QWidget *page = tab.page;
    // A null page is what makes the next showTab() call the maker again.
    tab.page = nullptr;
    auto *placeholder = new QWidget;
    m_pages->insertWidget(index, placeholder);
    m_pages->removeWidget(page);
    page->hide();
    page->deleteLater();
}

void TabbedListsPage::clearTabs()
{
    // Removing the current tab makes the bar pick another and emit currentChanged, which would
    // have showTab() make pages in the middle of the teardown.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0) {
        m_tabs->removeTab(0);
    }
    for (Tab &tab : m_entries) {
        if (tab.refresh) {
            tab.refresh->hide();
            tab.refresh->deleteLater();
        }
    }
    // widget(0) is null once the stack is empty, which ends the loop. Placeholders of tabs not yet
    // shown go the same way as pages.
    while (QWidget *page = m_pages->widget(0)) {
        m_pages->removeWidget(page);
        page->deleteLater();
    }
    m_entries.clear();
}

void TabbedListsPage::addAboveTabs(QWidget *strip)
{
    // Inserted at 0, so a second strip would land above the first.
    static_cast<QVBoxLayout *>(m_column->layout())->insertWidget(0, strip);
}

void TabbedListsPage::keyPressEvent(QKeyEvent *event)
{
    const int count = m_tabs->count();
    if (count > 0 && (event->modifiers() & Qt::ControlModifier)) {
        int step = 0;
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_PageDown:
            step = (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
            break;
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
            step = -1;
            break;
        default:
            break;
        }
        if (step != 0) {
            // Adding `count` keeps the sum from going negative, so the ends wrap. With 3 tabs,
            // back from 0 gives (0 - 1 + 3) % 3 = 2, and on from 2 gives (2 + 1 + 3) % 3 = 0. The
            // bar's signal then shows the page.
            m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
            event->accept();
            return;
        }
    }
    PageScaffold::keyPressEvent(event);
}
