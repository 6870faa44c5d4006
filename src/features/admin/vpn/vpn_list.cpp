#include "features/admin/vpn/vpn_list.h"

#include "core/await_signal.h"
#include "features/admin/vpn/vpn_common.h"

#include <QLabel>

namespace vpn_list {

QWidget *errorBox(const QString &message)
{
    return new VpnErrorBox(message);
}

QCoro::Task<> reloadAndWait(QPointer<AdminPagedListBase> list)
{
    if (!list) {
        co_return;
    }
    list->reload();
    if (list && list->isLoading()) {
        auto ended = awaitSignal(list.data(), &AdminPagedListBase::reloadEnded);
        co_await std::move(ended);
    }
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
    const QPointer<AdminPagedListBase> list(m_list);
    setRefresh([list] { return vpn_list::reloadAndWait(list); });
}

void VpnList::reload()
{
    m_list->reload();
}

void VpnList::loadMore()
{
    m_list->loadMore();
}
