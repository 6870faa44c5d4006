#pragma once

#include "core/json_fwd.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_paged_list.h"
#include "models/admin_vpn.h"
#include "widgets/async_value_view.h"

#include <QCoro/QCoroTask>
#include <functional>

/// How one of the VPN lists loads and shows its rows.
struct VpnListSettings
{
    /// One page: the chosen filter key, the search applied ("" for none) and the page number.
    std::function<QCoro::Task<VpnPage>(QString filter, QString search, qint64 page)> fetch;
    /// A row's card; `reload` loads the list afresh from page 1.
    std::function<QWidget *(const Json &row, const std::function<void()> &reload)> cardBuilder;
    QString hint;
    /// The chips in this order; none for a list without a chip row.
    AdminFilterOptions filters;
    QString initialFilter;
    QString emptyText;
};

/// One VPN list (customers, payments or devices): a search on Enter, the chips, the total,
/// the cards and "Load more". It keeps its rows, chip and search for as long as it lives, so a
/// tab holding it shows them again as they were. F5 and the tab's refresh button load page 1
/// afresh; replies of a load begun before the newest are dropped.
class VpnList : public AsyncValueViewBase
{
    Q_OBJECT

public:
    explicit VpnList(VpnListSettings settings, QWidget *parent = nullptr);
    ~VpnList() override;

    void reload();
    void loadMore();

    [[nodiscard]] AdminPagedList<Json> *list() const { return m_list; }

private:
    AdminPagedList<Json> *m_list;
};
