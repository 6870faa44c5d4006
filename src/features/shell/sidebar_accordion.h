#pragma once

#include "features/shell/destinations.h"

#include <QString>

/// Which collapsible group of the sidebar is open: at most one, none when empty.
///
/// Groups without a name, "System" and "Account" are always open and never change it.
class SidebarAccordion
{
public:
    /// Opens the group of the entry at `selected` (none when it has no collapsible group).
    SidebarAccordion(const QList<Destination> &table, int selected);

    /// The selection moved to `position`: its collapsible group becomes the open one. Other
    /// entries, and positions outside the table, leave the open group as it was.
    void select(const QList<Destination> &table, int position);
    /// A tap on a group header: opens `group` and closes the other, or closes it when open.
    void toggle(const QString &group);

    [[nodiscard]] const QString &openGroup() const { return m_open; }
    [[nodiscard]] bool isOpen(const QString &group) const;
    /// Whether an entry of `group` is listed.
    [[nodiscard]] bool shows(const QString &group) const;

private:
    QString m_open;
};
