/*
 * Shows the selected destination's screen and maps between table positions and the shorter bottom
 * bar. A tap on the bar or a pick in the "More" sheet writes shellIndexProvider; the listener then
 * runs refresh(), which rebuilds the table, drops screens that left it and shows the clamped
 * position. Width changes touch the bar alone.
 */
#include "features/shell/home_shell.h"

#include "core/action_runner.h"
#include "features/auth/auth_controller.h"
#include "features/shell/bottom_nav_bar.h"
#include "features/shell/desktop_layout.h"
#include "features/shell/more_sheet.h"
#include "features/shell/shell_index.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QStackedWidget>
#include <QVBoxLayout>

HomeShell::HomeShell(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_bar(new BottomNavBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One stack for both layouts: switching only shows or hides the bar, the screens stay.
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_bar);
    connect(m_bar, &BottomNavBar::activated, this, &HomeShell::choose);

    // Must exist before refresh(), which reaches isCompact() through updateBar().
    m_watch = new DesktopLayoutWatch(this);
    connect(m_watch, &DesktopLayoutWatch::changed, this, [this] { updateBar(); });

    ProviderContainer &container = providers();
    m_auth = container.select(
        authControllerProvider, [](const AuthState &s) { return s.user; },
        [this](const std::optional<AppUser> &) { refresh(); });
    m_index = container.listen(shellIndexProvider, [this] { refresh(); });

    refresh();
    // The first destination counts as visited from the start.
    if (!m_table.isEmpty() && m_selected != 0) {
        // showScreen() overwrites m_selected, so the real selection is saved first. With position
        // 3 stored, screen 0 is built and 3 is then shown again.
        const int selected = m_selected;
        showScreen(0);
        showScreen(selected);
    }
}

QWidget *HomeShell::currentScreen() const
{
    return m_stack->currentWidget();
}

QWidget *HomeShell::screen(const QString &key) const
{
    return m_screens.value(key);
}

bool HomeShell::isCompact() const
{
    return !m_watch->isDesktop();
}

void HomeShell::refresh()
{
    const AuthState &state = providers().read(authControllerProvider).state();
    if (state.status != AuthStatus::authenticated) {
        return; // the gate is about to replace the shell
    }
    QList<Destination> table = destinationsFor(state.user);
    // Screens whose destination left the table go; the others keep their state.
    for (auto it = m_screens.begin(); it != m_screens.end();) {
        const QString &key = it.key();
        const bool kept = std::any_of(
            table.cbegin(), table.cend(), [&key](const Destination &d) { return d.key == key; });
        // An entry whose widget was destroyed elsewhere holds a null pointer and is dropped too,
        // even if its key is still in the table.
        if (kept && it.value()) {
            ++it;
            continue;
        }
        if (QWidget *gone = it.value()) {
            // removeWidget() only takes the screen out of the stack; it does not delete it.
            m_stack->removeWidget(gone);
            gone->deleteLater();
        }
        it = m_screens.erase(it);
    }
    m_table = std::move(table);
    showScreen(clampedIndex(providers().read(shellIndexProvider), m_table.size()));
}

void HomeShell::showScreen(int position)
{
    m_selected = position;
    if (position < m_table.size()) {
        const Destination &entry = m_table.at(position);
        // The lookup inserts a null pointer for a new key, so a first visit and a destroyed screen
        // both lead to building the screen. The stack then becomes its parent.
        QPointer<QWidget> &screen = m_screens[entry.key];
        if (!screen) {
            screen = entry.screen();
            m_stack->addWidget(screen);
        }
        m_stack->setCurrentWidget(screen);
    }
    updateBar();
}

void HomeShell::updateBar()
{
    m_bar->setVisible(isCompact());
    const bool selectedIsPrimary = m_selected < m_table.size() && m_table.at(m_selected).primary;
    QList<BottomNavBar::Item> items;
    int current = -1;
    for (qsizetype i = 0; i < m_table.size(); ++i) {
        const Destination &entry = m_table.at(i);
        if (entry.primary) {
            if (i == m_selected) {
                current = int(items.size());
            }
            items.append({ entry.label, entry.icon });
        }
    }
    // A selection outside the bar highlights "More", the item appended next. In the shortest
    // member table the primary positions are 0, 1, 7 and 9: selecting 7 highlights bar item 2,
    // selecting 3 highlights item 4, "More".
    if (!selectedIsPrimary) {
        current = int(items.size());
    }
    items.append({ tr("More"),
        selectedIsPrimary ? QStringLiteral("keyboard_control_outlined")
                          : QStringLiteral("keyboard_control") });
    m_bar->setItems(items);
    m_bar->setCurrentIndex(current);
}

void HomeShell::choose(int barIndex)
{
    int seen = 0;
    for (qsizetype i = 0; i < m_table.size(); ++i) {
        // `seen` advances on primary entries only, which reverses the mapping in updateBar(): bar
        // item 2 leads back to position 7.
        if (m_table.at(i).primary && seen++ == barIndex) {
            providers().set(shellIndexProvider, int(i));
            return;
        }
    }
    openMore(); // the last item
}

void HomeShell::openMore()
{
    auto *content = new MoreSheet(m_table, m_selected);
    // The shell may be destroyed while the sheet is open, so it is checked again after the wait.
    // An invalid result means no row was picked.
    QPointer<HomeShell> self(this);
    ProviderContainer *container = &providers();
    actions::run(this, [self, content, container]() -> QCoro::Task<> {
        const QVariant picked = co_await BottomSheet::open(self, content);
        if (self && picked.isValid()) {
            container->set(shellIndexProvider, picked.toInt());
        }
    });
}
