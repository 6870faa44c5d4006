/*
 * Lists the console's admins as cards and leads from them to the form that edits or adds one.
 * Cards, add button and form all draw on adminTeamProvider: the list watches it, sync() shows the
 * button once it has a value, and openForm() hands that value to the form. The button must exist
 * before sync() first runs.
 */
#include "features/admin/team/admin_team_screen.h"

#include "data/admin/admin_team_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/team/team_member_card_delegate.h"
#include "features/admin/team/team_member_form_screen.h"
#include "widgets/quib/quib_button.h"

namespace admin_team_screen {

/// Opens the form over the loaded list, for `member` or a new admin.
void openForm(std::optional<TeamMember> member)
{
    const AsyncValue<TeamData> &value = providers().read(adminTeamProvider);
    // The form needs the roles and groups that came with the list, so nothing opens before there
    // is a value.
    if (value.hasValue()) {
        // The form's save and revoke reload the list themselves.
        openThenRefresh(new TeamMemberFormScreen(value.value(), std::move(member)),
            std::vector<Invalidation> {});
    }
}

} // namespace admin_team_screen

AdminTeamScreen::AdminTeamScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Team"), parent)
{
    using admin_team_screen::openForm;
    watchList(adminTeamProvider, &TeamData::members,
        Cards<TeamMember> { .name = QStringLiteral("teamList"),
            .delegate = new TeamMemberCardDelegate,
            .text = [](const TeamMember &member) -> QString {
                return member.name + QStringLiteral(", ") + member.email;
            },
            .open =
                [](const TeamMember &member) {
                    // One's own access is not changed from here.
                    if (!member.isSelf) {
                        openForm(member);
                    }
                } });
    m_add = setPrimaryAction(
        QStringLiteral("Add admin"), QStringLiteral("person_add"), [] { openForm(std::nullopt); });
    m_add->setObjectName(QStringLiteral("addAdmin"));
    // Covers later changes of the list; the sync() after it sets the button for the state at hand.
    m_watch = providers().listen(adminTeamProvider, [this] { sync(); });
    sync();
}

AdminTeamScreen::~AdminTeamScreen() = default;

void AdminTeamScreen::sync()
{
    m_add->setVisible(providers().read(adminTeamProvider).hasValue());
}
