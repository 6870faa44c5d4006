/*
 * Describes a team member's card as a set of small functions for the base delegate to paint from;
 * only the wording and the choice of badges are settled here.
 */
#include "features/admin/team/team_member_card_delegate.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

TeamMemberCardDelegate::TeamMemberCardDelegate(QObject *parent)
    : AdminCardDelegate<TeamMember>(
        { .title = [](const TeamMember &member) { return member.name; },
            .titleBadge = [](const TeamMember &member) -> std::optional<Badge> {
                if (!member.isSelf) {
                    return std::nullopt;
                }
                return Badge::of(QStringLiteral("You"), QuibAppearance::neutral);
            },
            .subtitle = [](const TeamMember &member) -> QList<Line> {
                return { { member.email, ThemeColors::secondary },
                    { accessLine(member), ThemeColors::hint } };
            },
            .endBadge = [](const TeamMember &member) -> std::optional<Badge> {
                // Super admins differ by the badge's look only; its words are the role's label in
                // both cases.
                return Badge::of(member.roleLabel,
                    member.isSuperAdmin ? QuibAppearance::info : QuibAppearance::neutral);
            },
            .avatar = [](const TeamMember &member) { return member.name; } },
        kFrame, parent)
{ }

QString TeamMemberCardDelegate::accessLine(const TeamMember &member)
{
    if (member.isSuperAdmin) {
        return QStringLiteral("Super admin · full access");
    }
    // Counts the keys the member holds, so an empty list reads "0 permissions".
    return QString::number(member.permissions.size()) + QStringLiteral(" permissions");
}
