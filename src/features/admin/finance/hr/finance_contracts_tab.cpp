/*
 * Shows the contracts of one filter, with filter chips and a button for a new contract above the
 * cards. m_filter names the filter on show, and the view watches the provider for it. Each loaded
 * page is turned into a fresh widget by body(), chips included. Picking a chip calls showFilter(),
 * which points the same view at another provider, and that leads back to body().
 */
#include "features/admin/finance/hr/finance_contracts_tab.h"

#include "features/admin/admin_card_column.h"

#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/finance/hr/contract_card.h"
#include "features/admin/finance/hr/new_contract_screen.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QPointer>
#include <QVBoxLayout>

namespace finance_contracts_tab {

// The first of each pair is the key that goes to the provider and into the counts, the second is
// the chip's text. The list is built once and lives on, so handing out a reference is fine.
const AdminFilterOptions &filterOptions()
{
    static const AdminFilterOptions options { { QStringLiteral("all"), QStringLiteral("All") },
        { QStringLiteral("active"), QStringLiteral("Active") },
        { QStringLiteral("expiring"), QStringLiteral("Ending in 30 days") },
        { QStringLiteral("expired"), QStringLiteral("Expired") } };
    return options;
}

void openNewContract(const ContractsPage &page)
{
    // The provider is named without a filter here, unlike in showFilter(), so the refresh is not
    // tied to the filter the form was opened from. It happens only when the form closes with true.
    openThenRefreshOnTrue(
        new NewContractScreen(page.staff, page.statuses), { financeContractsProvider });
}

} // namespace finance_contracts_tab

using namespace finance_contracts_tab;

FinanceContractsTab::FinanceContractsTab(QWidget *parent)
    : PageScaffold(QStringLiteral("Contracts"), parent)
{
    setObjectName(QStringLiteral("financeContracts"));
    // m_filter has its default "all" by now, so the first load and the chip marked in body()
    // agree.
    const AsyncProvider<ContractsPage> first = financeContractsProvider(m_filter);
    m_view = new AsyncValueView<ContractsPage>(
        first, [this](const ContractsPage &page) { return body(page); }, refreshOf(first));
    setBody(m_view);
}

AsyncValueViewBase *FinanceContractsTab::view() const
{
    return m_view;
}

void FinanceContractsTab::showFilter(const QString &filter)
{
    // Set before the view is told to watch, because body() reads m_filter to mark the chosen chip
    // and may run as soon as a page is at hand.
    m_filter = filter;
    const AsyncProvider<ContractsPage> provider = financeContractsProvider(filter);
    // The refresh action is replaced along with the provider; the old one would reload the
    // previous filter's page.
    m_view->watch(provider, refreshOf(provider));
}

QWidget *FinanceContractsTab::body(const ContractsPage &page)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The chips call back later, so the tab is held through a QPointer and a click after its end
    // does nothing. An empty key is ignored too, since every filter here has one.
    QPointer<FinanceContractsTab> self(this);
    auto *chips = new AdminFilterBar(filterOptions(), m_filter, [self](const AdminFilterKey &key) {
        if (self && key) {
            self->showFilter(*key);
        }
    });
    chips->setObjectName(QStringLiteral("contractFilters"));
    chips->setWrapping(true);
    chips->setFlush(true);
    // `page` is only lent for this call, so the function given to the chips keeps its own copy of
    // the counts.
    const QHash<QString, qint64> counts = page.counts;
    chips->showCounts(
        [counts](const AdminFilterKey &key) -> std::optional<qint64> {
            // "All" carries no number. For the others a key missing from the counts reads as 0, so
            // the chip shows a zero instead of going bare.
            if (!key || *key == u"all") {
                return std::nullopt;
            }
            return counts.value(*key, 0);
        },
        AdminCountForm::bracketed);
    column->addWidget(chips);

    // Copied for the same reason: the button may be pressed long after this call, and the form
    // needs the staff and statuses of the page it was opened from.
    const ContractsPage shown = page;
    // A contract needs someone to belong to, so without staff the button gets an empty function
    // and is faded to match. Both tests must stay the same, or the button would look usable and do
    // nothing.
    auto *add = new QuibButton(
        QStringLiteral("New contract"),
        page.staff.empty() ? std::function<void()>() : [shown] { openNewContract(shown); },
        QuibVariant::primary, QStringLiteral("note_add"), false, true);
    add->setObjectName(QStringLiteral("newContract"));
    setFaded(add, page.staff.empty());
    column->addWidget(add);

    if (page.data.empty()) {
        QLabel *none = labels::styled(
            QStringLiteral("No contracts here."), { 14, QFont::Normal, ThemeColors::secondary });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("noContracts"));
        column->addWidget(card);
    }
    if (!page.data.empty()) {
        // The delegate draws the card, while the function beside it gives a contract's name as
        // plain text, with the same "—" as the card's title when the staff member is not known.
        auto *cards = new AdminCardColumn<StaffContract>(
            page.data, new ContractCardDelegate, [](const StaffContract &contract) {
                return contract.staff.value_or(QStringLiteral("—"));
            });
        cards->setObjectName(QStringLiteral("contracts"));
        cards->setAccessibleName(QStringLiteral("Contracts"));
        column->addWidget(cards);
    }
    column->addStretch(1);
    return new ScrollColumn(content);
}

QWidget *makeFinanceContractsTab()
{
    return new FinanceContractsTab;
}
