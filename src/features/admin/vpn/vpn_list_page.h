#pragma once

#include "features/admin/admin_action.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/open_then_refresh.h"
#include "models/admin/admin_vpn.h"
#include "widgets/lists/record_list_model.h"

#include <QString>

// The VPN rows are keyed by their id as sent: a row whose id is no number still has one.
template <> struct RecordKey<VpnCustomer>
{
    [[nodiscard]] static const QString &of(const VpnCustomer &row) { return row.id.text; }
};
template <> struct RecordKey<VpnDevice>
{
    [[nodiscard]] static const QString &of(const VpnDevice &row) { return row.id.text; }
};
template <> struct RecordKey<VpnPayment>
{
    [[nodiscard]] static const QString &of(const VpnPayment &row) { return row.id.text; }
};

/// What a VPN list asks for: the chosen chip's key and the search applied ("" for none).
struct VpnListQuery
{
    QString filter;
    QString search;

    friend bool operator==(const VpnListQuery &, const VpnListQuery &) = default;
};

/// A list tab of the VPN administration: a search on Enter (cleared by its icon once one is
/// applied), the chips when it has any, "N total" over the rows and over an empty list, a
/// failed first page in the amber box, and the empty text as a grey note. A search or chip made
/// again loads page 1 again. The tab keeps its rows, chip and search while others are shown.
class VpnListPage : public AdminListPage
{
    Q_OBJECT

public:
    ~VpnListPage() override;

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    /// The chips; null for a list without any.
    [[nodiscard]] AdminFilterBar *filterBar() const { return m_chips; }
    /// The amber box of a failed first page; null while none shows.
    [[nodiscard]] QWidget *errorBox() const;

protected:
    VpnListPage(const QString &title, QWidget *parent);

    /// The search box with `hint` over `query`, the chips of `filters` (none: no chip row),
    /// the total line and the place of the amber box, in this order, and the empty text's grey
    /// note. A new tab starts the query afresh on `initialFilter`.
    void addQueryBar(const StateProvider<VpnListQuery> &query, const QString &hint,
        AdminFilterOptions filters, const QString &initialFilter);

private:
    AdminSearchField *m_search = nullptr;
    AdminFilterBar *m_chips = nullptr;
};
