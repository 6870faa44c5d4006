/*
 * Maps an account to the parts of a plan's card, with the product as title. The wording, dates and
 * state come from plan_texts, and the lambdas here only place them or leave a part out. They keep
 * no state, so a card depends on its account alone.
 */
#include "features/admin/accounts/ai_plans/plan_card.h"

#include "features/admin/accounts/ai_plans/plan_texts.h"
#include "theme/theme_colors.h"

#include <QStringList>

namespace plan_card {

/// The bar's empty part.
constexpr QColor kTrack { 0xF3, 0xF4, 0xF6 };

} // namespace plan_card

QString planSubtitle(const VaultAccount &account)
{
    QStringList parts;
    // A missing or empty plan name is skipped, so no separator stands in front: "Plus" and "Team
    // 1" give "Plus · Team 1", and without a plan just "Team 1".
    if (account.planName && !account.planName->isEmpty()) {
        parts << *account.planName;
    }
    parts << account.name;
    return parts.join(QStringLiteral(" · "));
}

AdminCardDelegate<VaultAccount> *planCards()
{
    using Delegate = AdminCardDelegate<VaultAccount>;
    return new Delegate(
        { .title = &VaultAccount::product,
            .cornerBadge = [](const VaultAccount &account) -> std::optional<Delegate::Badge> {
                const plan_texts::Badge state = plan_texts::badgeFor(account);
                return Delegate::Badge::of(state.text, state.appearance);
            },
            .subtitle = [](const VaultAccount &account) -> QList<Delegate::Line> {
                return { { planSubtitle(account), ThemeColors::secondary } };
            },
            .facts = [](const VaultAccount &account) -> QList<Delegate::Fact> {
                return { { QStringLiteral("Bought"), plan_texts::day(account.purchasedAt) },
                    { QStringLiteral("Ends"), plan_texts::day(account.expiresAt), true } };
            },
            .factsEnd
            = [](const VaultAccount &account) -> std::optional<admin_person_card::FactsEnd> {
                admin_person_card::FactsEnd end { std::nullopt, plan_texts::customers(account) };
                // Without a cost the figure is left out and the customers' text stands alone. A
                // cost of 0 is still a cost and is shown.
                if (account.cost) {
                    end.figure.emplace(plan_texts::planCost(account));
                }
                return end;
            },
            .bar = [](const VaultAccount &account) -> std::optional<admin_person_card::Bar> {
                const std::optional<double> share = plan_texts::passedShare(account);
                // No share means no bar at all, which keeps it apart from a share of 0, where the
                // bar is drawn.
                if (!share) {
                    return std::nullopt;
                }
                // The fill colour comes from the same badge as the card's corner, so the two agree
                // on the plan's state.
                return admin_person_card::Bar { *share, plan_texts::badgeFor(account).color,
                    plan_card::kTrack };
            } },
        CardDelegate::Frame { .gap = 10, .padX = 16, .padY = 14 });
}
