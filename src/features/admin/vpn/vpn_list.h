#pragma once

#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_paged_list.h"
#include "models/admin/admin_list.h"
#include "widgets/async_value_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

/// How one of the VPN lists loads and shows its rows of `Row`.
template <typename Row> struct VpnListSettings
{
    /// One page: the chosen filter key, the search applied ("" for none) and the page number.
    std::function<QCoro::Task<AdminList<Row>>(QString filter, QString search, qint64 page)> fetch;
    /// A row's card; `reload` loads the list afresh from page 1.
    std::function<QWidget *(const Row &row, const std::function<void()> &reload)> cardBuilder;
    QString hint;
    /// The chips in this order; none for a list without a chip row.
    AdminFilterOptions filters;
    QString initialFilter;
    QString emptyText;
};

namespace vpn_list {

/// The amber box a failed first page shows.
[[nodiscard]] QWidget *errorBox(const QString &message);
/// The empty list's text as the VPN screens write a note: small and grey, under a blank 120
/// pixels high.
void styleEmptyNote(QWidget *list);

} // namespace vpn_list

/// A paged VPN list of widget rows (the tabs are VpnListPage lists): a search on Enter,
/// the chips, the total, the cards and "Load more". It keeps its rows, chip and search for as long
/// as it lives, so a tab holding it shows them again as they were. F5 and the tab's refresh button
/// load page 1 afresh; replies of a load begun before the newest are dropped.
class VpnList : public AsyncValueViewBase
{
    Q_OBJECT

public:
    template <typename Row>
    explicit VpnList(VpnListSettings<Row> settings, QWidget *parent = nullptr)
        : AsyncValueViewBase({}, parent)
    {
        auto fetch = std::move(settings.fetch);
        auto cardBuilder = std::move(settings.cardBuilder);
        m_list = new AdminPagedList<Row>({
            .load = [fetch](const AdminPageQuery &query) { return load<Row>(fetch, query); },
            .row = [cardBuilder](const Row &row,
                       const AdminPagedReload &reload) { return cardBuilder(row, reload); },
            .searchHint = settings.hint,
            .clearableSearch = true,
            .filters = settings.filters,
            .initialFilter = settings.initialFilter,
            .emptyText = settings.emptyText,
            .totalWhenEmpty = true,
            // A reply of the wrong shape ends the load in the box too, not in a notice over rows.
            .otherFailuresInPlace = true,
            .errorView = &vpn_list::errorBox,
            .refreshKey = false,
        });
        setUp();
    }
    ~VpnList() override;

    void reload();
    void loadMore();

    /// An AdminPagedList of the list's rows.
    [[nodiscard]] AdminPagedListBase *list() const { return m_list; }

private:
    template <typename Row>
    using Fetch = std::function<QCoro::Task<AdminList<Row>>(QString, QString, qint64)>;

    template <typename Row>
    static QCoro::Task<AdminRowPage<Row>> load(Fetch<Row> fetch, AdminPageQuery query)
    {
        AdminList<Row> loaded = co_await fetch(query.filter, query.search, query.page);
        AdminRowPage<Row> page;
        page.rows = std::move(loaded.data);
        page.page = loaded.currentPage;
        page.lastPage = loaded.lastPage;
        page.total = loaded.total.value_or(qint64(page.rows.size()));
        co_return page;
    }

    void setUp();

    AdminPagedListBase *m_list;
};
