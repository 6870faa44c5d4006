/*
 * Gives a VPN list tab its shared parts: a derived tab passes its query provider to addQueryBar,
 * the search field and the chips both write into that one VpnListQuery, and errorBox finds the
 * banner by the name the error view gave it.
 */
#include "features/admin/vpn/vpn_list_page.h"

#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/banner.h"

VpnListPage::VpnListPage(const QString &title, QWidget *parent)
    : AdminListPage(title, parent)
{ }

VpnListPage::~VpnListPage() = default;

QWidget *VpnListPage::errorBox() const
{
    auto *box = findChild<Banner *>(QStringLiteral("vpnErrorBox"));
    // isHidden reads the box's own flag, so a box on a tab out of sight still counts.
    return box && !box->isHidden() ? box : nullptr;
}

void VpnListPage::addQueryBar(const StateProvider<VpnListQuery> &query, const QString &hint,
    AdminFilterOptions filters, const QString &initialFilter)
{
    providers().set(query, VpnListQuery { initialFilter, QString() });
    setReloadOnRepeat(true);
    m_search = addSearchField<VpnListQuery>(
        query, [](const VpnListQuery &q) { return q.search; },
        [](VpnListQuery &q, const QString &text) { q.search = text; }, hint);
    if (!filters.isEmpty()) {
        // With no chip chosen the key has no value, and the query holds an empty filter.
        m_chips = addFilterBar<VpnListQuery>(
            query, [](const VpnListQuery &q) -> AdminFilterKey { return q.filter; },
            [](VpnListQuery &q, const AdminFilterKey &key) { q.filter = key.value_or(QString()); },
            std::move(filters));
    }
    addTotalLine(true);
    setEmptyTextLook(120, 12, ThemeColors::secondary);
    setErrorView([](const QString &message) -> QWidget * {
        auto *box = new Banner(message, ThemeColors::warningBackground, ThemeColors::warningText);
        box->setObjectName(QStringLiteral("vpnErrorBox"));
        return box;
    });
}
