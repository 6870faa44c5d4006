/*
 * Shows one page of plans as a list, as counts on the filter chips and as a summary above. The
 * chosen word lives in aiPlansFilterProvider, and the page with its counts comes from
 * aiPlansProvider. One table supplies the chips' words, labels and counts, so these cannot drift
 * apart. When the plans provider reports a change, sync() decides whether the summary is shown.
 * Pages opened from here reload the plans on closing.
 */
#include "features/admin/accounts/ai_plans/ai_plans_screen.h"

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/accounts/ai_plans/plan_card.h"
#include "features/admin/accounts/ai_plans/plan_summary.h"
#include "features/admin/accounts/ai_plans/plan_texts.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ai_plans_screen {

// Ties a filter's word and label to the way its count is read from a page. The function pointer
// takes lambdas that capture nothing, so the table needs no other state.
struct FilterOption
{
    const char *word;
    const char *label;
    qint64 (*count)(const AiPlansPage &page);
};

// The order here is the order of the chips. Only the total can be absent, and it then counts as 0.
const FilterOption kFilters[] = {
    { "all", "All", [](const AiPlansPage &page) { return page.total.value_or(0); } },
    { "expiring", "Ending soon", [](const AiPlansPage &page) { return page.expiring; } },
    { "expired", "Ended", [](const AiPlansPage &page) { return page.expired; } },
    { "active", "Running", [](const AiPlansPage &page) { return page.active; } },
    { "unknown", "No end date", [](const AiPlansPage &page) { return page.unknown; } },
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
    // The holder has no parent here and is handed over through the list's settings. Its stretch
    // takes the spare height, which keeps the card at the top.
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
            return option.count(page);
        }
    }
    // A word outside the table has no count, which differs from a count of 0.
    return std::nullopt;
}

} // namespace ai_plans_screen

// The filter is set before the bar, the list and the first sync() are created or run, so that they
// start from "all" and not from the word left by an earlier visit.
AiPlansScreen::AiPlansScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("AI plans we bought"), parent)
    , m_summary(new PlanSummary)
{
    // Each visit starts on "all".
    providers().set(aiPlansFilterProvider, QStringLiteral("all"));
    m_filters = addFilterBar(aiPlansFilterProvider, ai_plans_screen::filterOptions());
    // The counts are those of the page at hand, kept while it reloads.
    m_filters->followPage(aiPlansProvider,
        AdminFilterPageRules<AiPlansPage> {
            .count = &ai_plans_screen::countOf, .form = AdminCountForm::bracketed });
    m_summary->setObjectName(QStringLiteral("planSummary"));
    // Hidden until sync() finds a page to summarise, so an empty summary does not show while the
    // first page loads.
    m_summary->hide();
    addHeader(m_summary);
    // The provider delivers a whole page; the member pointer picks out the accounts that become
    // cards.
    watchList(aiPlansProvider, &AiPlansPage::data,
        Cards<VaultAccount> { .name = QStringLiteral("planList"),
            .emptyState = ai_plans_screen::emptyState(),
            .delegate = planCards(),
            .text = [](const VaultAccount &account) -> QString {
                return account.product + QStringLiteral(", ") + plan_texts::badgeFor(account).text;
            },
            .open =
                [](const VaultAccount &account) {
                    // The plans provider is named here because the account page and the form
                    // reload only the account and the account list after a change.
                    openThenRefresh(new AccountDetailScreen(account.id), aiPlansProvider);
                } });
    m_add = setPrimaryAction(QStringLiteral("Add a plan"), QStringLiteral("add"),
        [] { openThenRefresh(new AccountFormScreen(std::nullopt), aiPlansProvider); });
    m_add->setObjectName(QStringLiteral("addPlan"));
    // The subscription is a member so that it lasts as long as the screen its callback uses.
    m_watch = providers().listen(aiPlansProvider, [this] { sync(); });
    // Called once directly, so that a page already loaded is summarised without waiting for the
    // next change.
    sync();
}

AiPlansScreen::~AiPlansScreen() = default;

QString AiPlansScreen::filter() const
{
    return providers().read(aiPlansFilterProvider);
}

void AiPlansScreen::setFilter(const QString &word)
{
    // Only the provider is written, the same one the chips use, so a call from code and a tap take
    // one path.
    providers().set(aiPlansFilterProvider, word);
}

void AiPlansScreen::sync()
{
    const AiPlansPage *page = providers().read(aiPlansProvider).valueOrNull();
    // The summary needs both a loaded page and the "all" filter, as the other filters show just
    // part of the plans.
    const bool summarised = page && filter() == QLatin1String("all");
    if (summarised) {
        // The page is passed on only when it will be shown; a hidden summary keeps its earlier
        // figures until "all" is back.
        m_summary->setPage(*page);
    }
    m_summary->setVisible(summarised);
}
