/*
 * Lists the plans under one filter word at a time, with a summary above them for "all". The word
 * in m_filter picks the provider that feeds the cards, the chips' counts and the summary alike.
 * setFilter() moves all three to another word: it stores the word, points the list at the new
 * provider, then has watchFilter() do the same for the chips and the summary.
 */
#include "features/admin/ai_plans/ai_plans_screen.h"

#include "data/admin_accounts_api.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/ai_plans/plan_card_delegate.h"
#include "features/admin/ai_plans/plan_summary.h"
#include "features/admin/ai_plans/plan_texts.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ai_plans_screen {

struct FilterOption
{
    const char *word;
    const char *label;
    qint64 AiPlansPage::*count;
};

// The words serve three ends and must agree: they are the chips' keys, the provider's argument and
// what countOf() looks up. The member pointer ties a word to its figure, so a new row also needs
// its field in AiPlansPage.
const FilterOption kFilters[] = {
    { "all", "All", &AiPlansPage::total },
    { "expiring", "Ending soon", &AiPlansPage::expiring },
    { "expired", "Ended", &AiPlansPage::expired },
    { "active", "Running", &AiPlansPage::active },
    { "unknown", "No end date", &AiPlansPage::unknown },
};

AdminFilterOptions filterOptions()
{
    AdminFilterOptions options;
    for (const FilterOption &option : kFilters) {
        options.append({ QString::fromLatin1(option.word), QString::fromLatin1(option.label) });
    }
    return options;
}

QWidget *emptyState()
{
    auto *text = labels::styled(
        QStringLiteral("No plans here yet. Open an account and fill in \"Plan we bought\" "
                       "(bought on and ends on)."),
        { 14, QFont::Normal, ThemeColors::secondary });
    text->setObjectName(QStringLiteral("noPlans"));
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 16);
    column->addWidget(new QuibCard(text, 16));
    column->addStretch(1);
    return holder;
}

/// A chip's count in `page`: each filter word counts its own plans, "all" every plan.
std::optional<qint64> countOf(const AiPlansPage &page, const AdminFilterKey &word)
{
    for (const FilterOption &option : kFilters) {
        if (word == QLatin1String(option.word)) {
            return page.*option.count;
        }
    }
    // A word outside the table has no count, which is not the same as a count of zero.
    return std::nullopt;
}

} // namespace ai_plans_screen

// m_filter is declared before m_filters, so its "all" is already set when the bar is built with
// it.
AiPlansScreen::AiPlansScreen(QWidget *parent)
    : CardListPage(QStringLiteral("AI plans we bought"), parent)
    , m_filters(new AdminFilterBar(ai_plans_screen::filterOptions(), m_filter,
          [this](const AdminFilterKey &key) { setFilter(key.value_or(QStringLiteral("all"))); }))
    , m_summary(new PlanSummary)
{
    addHeader(m_filters);
    m_summary->setObjectName(QStringLiteral("planSummary"));
    m_summary->hide();
    addHeader(m_summary);
    watchList(aiPlansProvider(m_filter), &AiPlansPage::accounts,
        Cards<VaultAccount> { .name = QStringLiteral("planList"),
            .emptyState = ai_plans_screen::emptyState(),
            .delegate = new PlanCardDelegate,
            .text = [](const VaultAccount &account) -> QString {
                return account.product + QStringLiteral(", ") + plan_texts::badgeFor(account).text;
            },
            .open =
                [](const VaultAccount &account) {
                    openThenRefresh(new AccountDetailScreen(account.id), aiPlansProvider);
                } });
    m_add = setPrimaryAction(QStringLiteral("Add a plan"), QStringLiteral("add"), [] {
        openThenRefresh(new AccountFormScreen(std::nullopt), aiPlansProvider);
    });
    m_add->setObjectName(QStringLiteral("addPlan"));
    watchFilter();
}

AiPlansScreen::~AiPlansScreen() = default;

void AiPlansScreen::setFilter(const QString &word)
{
    // Comes before the early return so the bar is put right even when the word stays the same: a
    // bar reporting no key while "all" is in force asks for "all" again, and must show it
    // selected.
    m_filters->setSelected(word);
    if (word == m_filter) {
        return;
    }
    m_filter = word;
    rewatchList(aiPlansProvider(word));
    watchFilter();
}

void AiPlansScreen::watchFilter()
{
    // The counts are those of the page at hand, kept while it reloads.
    m_filters->followPage(aiPlansProvider(m_filter),
                          AdminFilterPageRules<AiPlansPage>{.count = &ai_plans_screen::countOf,
                                                            .form = AdminCountForm::bracketed});
    // Replaces the subscription to the filter before. The direct sync() settles the summary now
    // rather than at the provider's next change.
    m_watch = providers().listen(aiPlansProvider(m_filter), [this] { sync(); });
    sync();
}

void AiPlansScreen::sync()
{
    // Null while there is no page to show, which hides the summary too. Under another filter the
    // summary keeps its last page, unseen.
    const AiPlansPage *page = providers().read(aiPlansProvider(m_filter)).valueOrNull();
    const bool summarised = page && m_filter == QLatin1String("all");
    if (summarised) {
        m_summary->setPage(*page);
    }
    m_summary->setVisible(summarised);
}
