#pragma once

#include "core/providers/provider_element.h"
#include "features/shell/destinations.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class BottomNavBar;
class DesktopLayoutWatch;
class QStackedWidget;

/// The signed-in home: the selected destination's screen, with the bottom bar on a compact
/// window (the sidebar of a wide one comes from the desktop frame).
///
/// Each destination's screen is made on its first visit and kept alive while the shell exists,
/// across window resizes and across changes of the table (a screen that is still in the new
/// table keeps its place in the stack and its state).
class HomeShell : public QWidget
{
    Q_OBJECT

public:
    explicit HomeShell(QWidget *parent = nullptr);

    [[nodiscard]] const QList<Destination> &destinations() const { return m_table; }
    /// The clamped selected position.
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] QWidget *currentScreen() const;
    /// The built screen of the destination with `key`, or null when not visited yet.
    [[nodiscard]] QWidget *screen(const QString &key) const;
    [[nodiscard]] BottomNavBar *bottomBar() const { return m_bar; }
    [[nodiscard]] bool isCompact() const;

private:
    void refresh();
    void showScreen(int position);
    void updateBar();
    void choose(int barIndex);
    void openMore();

    QStackedWidget *m_stack;
    BottomNavBar *m_bar;
    DesktopLayoutWatch *m_watch;
    QList<Destination> m_table;
    int m_selected = 0;
    QHash<QString, QPointer<QWidget>> m_screens;
    ProviderSubscription m_auth;
    ProviderSubscription m_index;
};
