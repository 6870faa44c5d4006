/*
 * Builds the form for adding an admin or editing one, keeps the answers in m_role and m_perms, and
 * sends them on save. The constructor settles the mode once: with a member it starts from that
 * member's role and permissions and adds the revoke, without one it adds the account fields. The
 * role dropdown and the check boxes report to setRole() and setTicked(), which keep the two fields
 * current, and save() takes role and permissions from those fields, not from the widgets.
 */
#include "features/admin/team/team_member_form_screen.h"

#include "features/admin/admin_form_fields.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

const QString TeamMemberFormScreen::kSuperAdmin = QStringLiteral("super_admin");

namespace team_member_form_screen {

/// The role keys offered: the server's, or only the member's own when it sends none.
QStringList roleKeys(const TeamData &data, const QString &own)
{
    QStringList keys;
    for (const TeamRole &role : data.roles) {
        keys << role.key;
    }
    // Keeps the dropdown from being empty: with no roles sent, a new admin is offered just
    // "admin".
    if (keys.isEmpty()) {
        keys << own;
    }
    return keys;
}

} // namespace team_member_form_screen

// The title and button label read the member before it is moved into m_member; the role and
// permissions then read m_member, so that field has to stay declared ahead of them.
TeamMemberFormScreen::TeamMemberFormScreen(
    TeamData data, std::optional<TeamMember> member, QWidget *parent)
    : AdminFormScaffold(member ? member->name : QStringLiteral("Add admin"),
        member ? QStringLiteral("Save permissions") : QStringLiteral("Create admin"), {}, parent)
    , m_data(std::move(data))
    , m_member(std::move(member))
    , m_role(m_member ? m_member->role : QStringLiteral("admin"))
    , m_perms(m_member ? m_member->permissions : QStringList())
{
    // setTicked() appends a key only when it is absent, so a list free of duplicates here stays
    // so.
    m_perms.removeDuplicates();
    if (!m_member) {
        addAccountFields();
    }
    m_roleBox = new StatusDropdown(
        m_role, [this](const QString &role) { setRole(role); },
        team_member_form_screen::roleKeys(m_data, m_role));
    m_roleBox->setObjectName(QStringLiteral("role"));
    addInput(QStringLiteral("Role"), m_roleBox);
    addPermissions();
    // Comes after addPermissions(), since it shows and hides the note and the groups made there.
    setRole(m_role);

    setOnSave([this] { return save(); });
    if (m_member) {
        setOnDelete({ .title = QStringLiteral("Revoke admin access?"),
            .message = m_member->name + QStringLiteral(" becomes a normal member."),
            .confirmLabel = QStringLiteral("Revoke"),
            .shape = prompts::Shape::dialog,
            .send = [repository = &providers().read(adminTeamRepositoryProvider),
                        id = m_member->id](QString) -> QCoro::Task<QString> {
                // Works from the captured repository and id, so the request needs nothing from the
                // form.
                co_await repository->revoke(id);
                co_return QString();
            },
            .notice = QStringLiteral("Admin access revoked."),
            .refresh = { adminTeamProvider } });
    }
}

TeamMemberFormScreen::~TeamMemberFormScreen() = default;

void TeamMemberFormScreen::addAccountFields()
{
    m_name = addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_email = addField(QStringLiteral("email"), QStringLiteral("Email"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = addField(QStringLiteral("password"), QStringLiteral("Password"));
    m_password->setSecret(true);
    m_confirmation
        = addField(QStringLiteral("password_confirmation"), QStringLiteral("Confirm password"));
    m_confirmation->setSecret(true);
}

void TeamMemberFormScreen::addPermissions()
{
    m_superNote
        = labels::styled(QStringLiteral("Super admins have every permission automatically."),
            { 13, QFont::Normal, ThemeColors::secondary });
    m_superNote->setObjectName(QStringLiteral("superAdminNote"));
    addWidget(m_superNote);

    m_groups = new QWidget;
    m_groups->setObjectName(QStringLiteral("permissionGroups"));
    auto *column = new QVBoxLayout(m_groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const PermissionGroup &group : m_data.groups) {
        if (column->count() > 0) {
            column->addSpacing(10);
        }
        column->addWidget(new QuibSectionLabel(group.group, m_groups));
        column->addSpacing(2);
        for (const PermissionOption &option : group.permissions) {
            auto *box = new QCheckBox(option.label, m_groups);
            box->setProperty("permission", option.key);
            // Set before the connection below, so the starting ticks do not run setTicked().
            box->setChecked(m_perms.contains(option.key));
            connect(box, &QCheckBox::toggled, this,
                [this, key = option.key](bool ticked) { setTicked(key, ticked); });
            column->addWidget(box);
            m_boxes.append(box);
        }
    }
    addWidget(m_groups);
}

void TeamMemberFormScreen::setRole(const QString &role)
{
    m_role = role;
    // Ticked keys stay while hidden, for when another role is chosen again.
    const bool super = m_role == kSuperAdmin;
    m_superNote->setVisible(super);
    m_groups->setVisible(!super);
}

void TeamMemberFormScreen::setTicked(const QString &key, bool ticked)
{
    if (ticked && !m_perms.contains(key)) {
        // The end of the list is the newest tick: unticking a in a, b and ticking it again gives
        // b, a.
        m_perms.append(key);
    } else if (!ticked) {
        m_perms.removeAll(key);
    }
    // Two options of one key (in two groups) show the same answer.
    for (QCheckBox *box : std::as_const(m_boxes)) {
        if (box->property("permission").toString() == key && box->isChecked() != ticked) {
            // With its signals blocked, the twin box does not call setTicked() again for a change
            // already recorded.
            const QSignalBlocker quiet(box);
            box->setChecked(ticked);
        }
    }
}

QCoro::Task<> TeamMemberFormScreen::save()
{
    QPointer<TeamMemberFormScreen> self(this);
    ProviderContainer *container = &providers();
    // A super admin is sent with no keys, though m_perms may still hold ticks made under another
    // role.
    const QStringList permissions = m_role == kSuperAdmin ? QStringList() : m_perms;
    AdminTeamRepository &repository = container->read(adminTeamRepositoryProvider);
    // Kept as a local, so the notice after the wait is chosen without looking at m_member again.
    const bool adding = !m_member;
    if (adding) {
        // The passwords go exactly as typed: spaces in them are the admin's choice.
        TeamMemberDraft draft { .name = m_name->text().trimmed(),
            .email = m_email->text().trimmed(),
            .password = m_password->text(),
            .passwordConfirmation = m_confirmation->text(),
            .role = m_role,
            .permissions = permissions };
        // A request that throws leaves the coroutine here, so the success notice below is not
        // reached.
        co_await repository.create(std::move(draft));
    } else {
        co_await repository.update(m_member->id, m_role, permissions);
    }
    finish(self, adding ? QStringLiteral("Admin added.") : QStringLiteral("Saved."),
        adminTeamProvider);
}
