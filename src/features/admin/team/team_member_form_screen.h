#pragma once

#include "data/admin/admin_team_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <QList>
#include <QStringList>
#include <optional>

class FormField;
class QCheckBox;
class QLabel;
class StatusDropdown;

/// "Add admin", or an admin's name when it edits one: the role and, for any role but
/// "super_admin", the permissions ticked from the groups the server offers. Adding also asks
/// for the person's name, e-mail and password; editing offers the revoke in the title bar.
/// Nothing is checked here: the server judges every field.
class TeamMemberFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    TeamMemberFormScreen(
        TeamData data, std::optional<TeamMember> member, QWidget *parent = nullptr);
    ~TeamMemberFormScreen() override;

    [[nodiscard]] const QString &role() const { return m_role; }
    /// The keys ticked, in the order they were ticked (the member's own first).
    [[nodiscard]] const QStringList &permissions() const { return m_perms; }

    [[nodiscard]] StatusDropdown *roleBox() const { return m_roleBox; }
    /// Shown for "super_admin" in place of the boxes.
    [[nodiscard]] QLabel *superAdminNote() const { return m_superNote; }
    [[nodiscard]] const QList<QCheckBox *> &permissionBoxes() const { return m_boxes; }

    static const QString kSuperAdmin;

private:
    void addAccountFields();
    void addPermissions();
    void setRole(const QString &role);
    void setTicked(const QString &key, bool ticked);
    QCoro::Task<> save();

    TeamData m_data;
    std::optional<TeamMember> m_member;
    QString m_role;
    QStringList m_perms;
    FormField *m_name = nullptr;
    FormField *m_email = nullptr;
    FormField *m_password = nullptr;
    FormField *m_confirmation = nullptr;
    StatusDropdown *m_roleBox = nullptr;
    QLabel *m_superNote = nullptr;
    QWidget *m_groups = nullptr;
    QList<QCheckBox *> m_boxes;
};
