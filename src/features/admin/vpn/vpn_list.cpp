#include "features/admin/vpn/vpn_list.h"

#include "core/await_signal.h"
#include "features/admin/vpn/vpn_common.h"

#include <QLabel>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace vpn_list {

using Page = AdminRowPage<Json>;
using Fetch = std::function<QCoro::Task<VpnPage>(QString, QString, qint64)>;

QCoro::Task<Page> load(Fetch fetch, AdminPageQuery query)
{
    VpnPage loaded = co_await fetch(query.filter, query.search, query.page);
    Page page;
    page.rows = std::move(loaded.data);
    page.page = loaded.page;
    page.lastPage = loaded.lastPage;
    page.total = loaded.total;
    co_return page;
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

/// The empty list's text as the VPN screens write a note: small and grey, under a blank 120
/// pixels high.
void styleEmptyNote(QWidget *list)
{
    if (auto *empty = list->findChild<QLabel *>(QStringLiteral("pagedEmpty"))) {
        empty->setContentsMargins(0, 120, 0, 0);
        vpnStyleNote(empty);
    }
}

} // namespace vpn_list

VpnList::VpnList(VpnListSettings settings, QWidget *parent)
    : AsyncValueViewBase({}, parent)
{
    setObjectName(QStringLiteral("vpnList"));
    auto fetch = std::move(settings.fetch);
    auto cardBuilder = std::move(settings.cardBuilder);
    m_list = new AdminPagedList<Json>({
        .load = [fetch](const AdminPageQuery &query) { return vpn_list::load(fetch, query); },
        .row = [cardBuilder](const Json &row,
                   const AdminPagedReload &reload) { return cardBuilder(row, reload); },
        .searchHint = settings.hint,
        .clearableSearch = true,
        .filters = settings.filters,
        .initialFilter = settings.initialFilter,
        .emptyText = settings.emptyText,
        .totalWhenEmpty = true,
        // A reply of the wrong shape ends the load in the box too, not in a notice over rows.
        .otherFailuresInPlace = true,
        .errorView = [](const QString &message) -> QWidget * { return new VpnErrorBox(message); },
        .refreshKey = false,
    });
    vpn_list::styleEmptyNote(m_list);
    showData(m_list);
    const QPointer<AdminPagedListBase> list(m_list);
    setRefresh([list] { return vpn_list::reloadAndWait(list); });
}

VpnList::~VpnList() = default;

void VpnList::reload()
{
    m_list->reload();
}

void VpnList::loadMore()
{
    m_list->loadMore();
}
