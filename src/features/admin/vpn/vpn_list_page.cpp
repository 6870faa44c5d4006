#include "features/admin/vpn/vpn_list_page.h"

#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/banner.h"

#include "widgets/lists/card_list_view.h"

#include <QLabel>
#include <QPointer>
#include <QShortcut>

VpnListPage::VpnListPage(const QString &title, QWidget *parent)
    : AdminListPage(title, parent)
{ }

VpnListPage::~VpnListPage() = default;

QWidget *VpnListPage::errorBox() const
{
    auto *box = findChild<Banner *>(QStringLiteral("vpnErrorBox"));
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
        m_chips = addFilterBar<VpnListQuery>(
            query, [](const VpnListQuery &q) -> AdminFilterKey { return q.filter; },
            [](VpnListQuery &q, const AdminFilterKey &key) { q.filter = key.value_or(QString()); },
            std::move(filters));
    }
    refreshFrom(m_search);
    if (m_chips) {
        refreshFrom(m_chips);
    }
    addTotalLine(true);
    setErrorView([](const QString &message) -> QWidget * {
        auto *box = new Banner(message, ThemeColors::warningBackground, ThemeColors::warningText);
        box->setObjectName(QStringLiteral("vpnErrorBox"));
        return box;
    });
}

void VpnListPage::styleEmptyText()
{
    if (auto *empty = findChild<QLabel *>(QStringLiteral("emptyText"))) {
        empty->setContentsMargins(0, 120, 0, 0);
        vpnStyleNote(empty);
    }
}

AdminAction VpnListPage::rowAction(const VpnId &row, Invalidation reload)
{
    const QPointer<VpnListPage> self(this);
    AdminAction action(this);
    action.busy([self, key = row.text](bool busy) {
        if (self) {
            self->setBusy(key, busy);
        }
    });
    action.refresh({ std::move(reload) });
    return action;
}

void VpnListPage::setBusy(const QString &row, bool busy)
{
    if (busy) {
        m_busy.insert(row);
    } else {
        m_busy.remove(row);
    }
    if (CardListView *rows = list()) {
        rows->viewport()->update();
    }
}

void VpnListPage::refreshFrom(QWidget *header)
{
    // The view's own F5 reaches only what is inside it; these stand above it.
    auto *refresh = new QShortcut(header);
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Refresh);
    if (!keys.contains(QKeySequence(Qt::Key_F5))) {
        keys.append(QKeySequence(Qt::Key_F5));
    }
    refresh->setKeys(keys);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { view().refresh(); });
}
