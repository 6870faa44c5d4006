/*
 * Keeps the sidebar beside the pages in step with the sign-in state, the chosen destination and
 * the window's width. A change in one of these leads to refresh(), which builds, updates or drops
 * the sidebar. The sidebar only sends requests: a chosen entry is written to shellIndexProvider,
 * and the new selection returns through the listener and refresh(). Choosing an entry and signing
 * out both first ask the pages stacked above the shell, and nothing changes when one of them
 * refuses.
 */
#include "features/shell/desktop_frame.h"

#include "core/action_runner.h"
#include "core/config.h"
#include "core/open_external.h"
#include "features/auth/auth_controller.h"
#include "features/shell/desktop_layout.h"
#include "features/shell/destinations.h"
#include "features/shell/shell_index.h"
#include "features/shell/sidebar.h"
#include "theme/theme_colors.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QUrl>

namespace {

/// Holds the page; framed pages stand on the lighter page background.
class PageArea : public QWidget
{
public:
    using QWidget::QWidget;

    void setFramed(bool framed)
    {
        // Repaints only on a real change, since refresh() calls this on each provider or width
        // change.
        if (framed != m_framed) {
            m_framed = framed;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), m_framed ? ThemeColors::surface : ThemeColors::background);
    }

private:
    bool m_framed = false;
};

void popToFirstPage()
{
    // Without a navigator there is nothing to pop, so callers need no check of their own.
    if (hasAppNavigator()) {
        appNavigator().popToFirst();
    }
}

// Pages over the shell may hold unsaved work: they are asked before they go.
void leavePagesThen(QWidget *owner, std::function<void()> then)
{
    // The answer may come much later, so the coroutine owns `then` by move instead of referring to
    // the caller's copy.
    actions::run(owner, [then = std::move(then)]() -> QCoro::Task<> {
        if (hasAppNavigator()) {
            const bool letGo = co_await appNavigator().mayLeaveAll();
            if (!letGo) {
                co_return;
            }
        }
        // Popping waits until the pages have agreed, and `then` runs last, so a refusal leaves
        // both the page stack and the shell's state as they were.
        popToFirstPage();
        then();
    });
}

/// The first control Tab reaches inside `page`, or null.
QWidget *firstControlIn(QWidget *page)
{
    // The focus chain is a ring through the whole window. It therefore also passes controls
    // outside `page`, which the ancestor test filters out, and coming back to `page` ends the
    // search.
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

DesktopFrame::DesktopFrame(QWidget *page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_pageArea(new PageArea(this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *pageLayout = new QHBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(page);
    m_layout->addWidget(m_pageArea, 1);
    setNoticeArea(m_pageArea);

    // The watch has to exist before the first refresh(), which asks it for the current width
    // class.
    m_watch = new DesktopLayoutWatch(this);
    connect(m_watch, &DesktopLayoutWatch::changed, this, [this] { refresh(); });
    ProviderContainer &container = providers();
    m_auth = container.listen(authControllerProvider, [this] { refresh(); });
    m_index = container.listen(shellIndexProvider, [this] { refresh(); });
    refresh();

    // The desktop's move between the panes, wherever the focus is in the application.
    for (const QKeySequence &keys :
        { QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6) }) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, &DesktopFrame::switchPane);
    }
}

Sidebar *DesktopFrame::sidebar() const
{
    return m_sidebar;
}

void DesktopFrame::refresh()
{
    ProviderContainer &container = providers();
    const AuthState &state = container.read(authControllerProvider).state();
    const bool framed = state.status == AuthStatus::authenticated && m_watch->isDesktop();
    // The cast holds because the constructor makes m_pageArea a PageArea; the header knows it only
    // as a QWidget.
    static_cast<PageArea *>(m_pageArea)->setFramed(framed);
    update();
    if (!framed) {
        if (m_sidebar) {
            // Later: this may run inside one of the sidebar's own handlers.
            m_layout->removeWidget(m_sidebar);
            // Hidden at once because the deletion waits for the event loop. Clearing the pointer
            // lets a refresh() that comes before the deletion build a new sidebar instead of
            // reusing the dying one.
            m_sidebar->hide();
            m_sidebar->deleteLater();
            m_sidebar = nullptr;
        }
        return;
    }

    if (!m_sidebar) {
        m_sidebar = new Sidebar(this);
        connect(m_sidebar, &Sidebar::selectRequested, this, &DesktopFrame::select);
        connect(m_sidebar, &Sidebar::signOutRequested, this, &DesktopFrame::signOut);
        connect(m_sidebar, &Sidebar::publicSiteRequested, this, &DesktopFrame::openPublicSite);
        // Index 0 puts the sidebar left of the page area, which the constructor added first.
        m_layout->insertWidget(0, m_sidebar);
    }
    const QList<Destination> table = destinationsFor(state.user);
    // The stored index can exceed a table that became shorter, so it is clamped for display; the
    // provider keeps its value.
    const int selected = clampedIndex(container.read(shellIndexProvider), table.size());
    m_sidebar->setModel(table, selected, state.user && state.user->isAdmin,
        state.user ? state.user->name : QString(), state.user ? state.user->email : QString());
}

void DesktopFrame::switchPane()
{
    QWidget *focused = QApplication::focusWidget();
    // An open sheet keeps the keyboard until it closes.
    if (!m_sidebar || !m_sidebar->isVisible() || (focused && BottomSheet::of(focused))) {
        return;
    }
    // The shortcut works application-wide, so another window may be active when it fires.
    window()->activateWindow();
    if (focused && m_sidebar->isAncestorOf(focused)) {
        if (QWidget *first = firstControlIn(m_page)) {
            first->setFocus(Qt::ShortcutFocusReason);
        }
    } else {
        m_sidebar->focusSelected();
    }
}

void DesktopFrame::select(int position)
{
    // Pages pushed over the shell close first, so the chosen destination is what shows.
    ProviderContainer *container = &providers();
    // The position is captured by value because the pages may take a while to answer.
    leavePagesThen(this, [container, position] { container->set(shellIndexProvider, position); });
}

void DesktopFrame::signOut()
{
    ProviderContainer *container = &providers();
    leavePagesThen(this, [container] {
        // The index returns to the first destination before logout starts, so the old user's
        // position is not left behind.
        container->set(shellIndexProvider, 0);
        actions::runInBackground(QStringLiteral("sign-out"),
            [container] { return container->read(authControllerProvider).logout(); });
    });
}

void DesktopFrame::openPublicSite()
{
    // A failed open is ignored.
    openExternal(QUrl(AppConfig::webOrigin()));
}

void DesktopFrame::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ThemeColors::frameBackground);
}
