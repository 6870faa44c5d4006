#pragma once

#include "features/shell/destinations.h"
#include "features/shell/sidebar_accordion.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

/// The wide window's dark sidebar: the brand header, the destinations with the admin groups
/// folding as an accordion, and a footer with the user, "Public site" and "Sign out".
///
/// It only shows and asks: choosing an entry or signing out is up to whoever listens.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 256;

    explicit Sidebar(QWidget *parent = nullptr);

    /// What to show. The first call opens the selected entry's group; later calls open the
    /// group of a newly selected entry (see SidebarAccordion).
    void setModel(const QList<Destination> &table, int selected, bool isAdmin, const QString &name,
        const QString &email);

    [[nodiscard]] const SidebarAccordion &accordion() const { return m_accordion; }
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] QScrollArea *entryList() const { return m_scroll; }
    /// Gives the keyboard to the selected entry, or to its group's header while the group is
    /// folded.
    void focusSelected();

Q_SIGNALS:
    void selectRequested(int position);
    void signOutRequested();
    void publicSiteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildEntries();
    void applyState(bool animate);
    void toggleGroup(const QString &group);

    QList<Destination> m_table;
    int m_selected = 0;
    bool m_isAdmin = false;
    bool m_hasModel = false;
    SidebarAccordion m_accordion { {}, 0 };

    QWidget *m_adminBadge = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_entries = nullptr;
    QWidget *m_user = nullptr;
    QWidget *m_name = nullptr;
    QWidget *m_email = nullptr;
    QList<QWidget *> m_links;
    QHash<QString, QWidget *> m_headers;
};
