/*
 * Finishes a VpnList once its constructor has made m_list, which setUp needs: it styles the empty
 * note, shows the list and hooks up the refresh.
 */
#include "features/admin/vpn/vpn_list.h"

#include "features/admin/vpn/vpn_common.h"

#include <QLabel>

namespace vpn_list {

QWidget *errorBox(const QString &message)
{
    return new VpnErrorBox(message);
}

void styleEmptyNote(QWidget *list)
{
    if (auto *empty = list->findChild<QLabel *>(QStringLiteral("pagedEmpty"))) {
        empty->setContentsMargins(0, 120, 0, 0);
        vpnStyleNote(empty);
    }
}

} // namespace vpn_list

VpnList::~VpnList() = default;

void VpnList::setUp()
{
    setObjectName(QStringLiteral("vpnList"));
    vpn_list::styleEmptyNote(m_list);
    showData(m_list);
    // A QPointer turns null when the list is destroyed, so the stored refresh holds no dangling
    // pointer.
    const QPointer<AdminPagedListBase> list(m_list);
    setRefresh([list] { return AdminPagedListBase::reloadAndWait(list); });
}

void VpnList::reload()
{
    m_list->reload();
}

void VpnList::loadMore()
{
    m_list->loadMore();
}
