/*
 * Holds the open group's name in m_open. select() and toggle() change it for collapsible groups
 * alone, and shows() derives from it which entries are listed.
 */
#include "features/shell/sidebar_accordion.h"

SidebarAccordion::SidebarAccordion(const QList<Destination> &table, int selected)
{
    select(table, selected);
}

void SidebarAccordion::select(const QList<Destination> &table, int position)
{
    if (position < 0 || position >= table.size()) {
        return;
    }
    const QString &group = table.at(position).group;
    if (isCollapsibleGroup(group)) {
        m_open = group;
    }
}

void SidebarAccordion::toggle(const QString &group)
{
    if (!isCollapsibleGroup(group)) {
        return;
    }
    m_open = m_open == group ? QString() : group;
}

bool SidebarAccordion::isOpen(const QString &group) const
{
    // Without the empty check, a nameless group would count as open while none is.
    return !m_open.isEmpty() && m_open == group;
}

bool SidebarAccordion::shows(const QString &group) const
{
    return !isCollapsibleGroup(group) || isOpen(group);
}
