#pragma once

#include "data/admin/admin_team_repository.h"
#include "features/admin/admin_person_card.h"

/// Paints an admin of the team list: a round avatar with the name's initial, the name (with
/// "You" on the signed-in admin's own card), the e-mail, how much the admin may do, and the
/// role at the end.
class TeamMemberCardDelegate : public AdminCardDelegate<TeamMember>
{
    Q_OBJECT

public:
    explicit TeamMemberCardDelegate(QObject *parent = nullptr);

    /// "Super admin · full access", else the number of permissions ("1 permissions" too).
    [[nodiscard]] static QString accessLine(const TeamMember &member);
};
