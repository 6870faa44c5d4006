#pragma once

// Who may use the admin console, under "/admin/team": the admins with their roles and
// permissions, and the roles and permission groups the server offers. The client knows no
// role or permission of its own but "super_admin", which holds every permission.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <vector>

class ApiClient;

/// A permission an admin can be given.
struct PermissionOption
{
    /// Stored and sent.
    QString key;
    /// What the admin reads.
    QString label;

    [[nodiscard]] static PermissionOption fromJson(JsonView json);

    friend bool operator==(const PermissionOption &, const PermissionOption &) = default;
};

/// Permissions under one heading.
struct PermissionGroup
{
    QString group;
    std::vector<PermissionOption> permissions;

    [[nodiscard]] static PermissionGroup fromJson(JsonView json);

    friend bool operator==(const PermissionGroup &, const PermissionGroup &) = default;
};

/// A role the server offers.
struct TeamRole
{
    QString key;
    QString label;

    friend bool operator==(const TeamRole &, const TeamRole &) = default;
};

/// An admin of the console.
struct TeamMember
{
    qint64 id = 0;
    QString name;
    QString email;
    /// The role's key.
    QString role = QStringLiteral("admin");
    QString roleLabel;
    /// Only JSON true counts.
    bool isSuperAdmin = false;
    QStringList permissions;
    /// The signed-in admin's own entry; it shapes the screen only, the server decides.
    bool isSelf = false;

    [[nodiscard]] static TeamMember fromJson(JsonView json);

    friend bool operator==(const TeamMember &, const TeamMember &) = default;
};

/// The admin list with the roles and permission groups the forms offer.
struct TeamData
{
    std::vector<TeamMember> members;
    std::vector<PermissionGroup> groups;
    /// In the reply's order, which is the order of the choices.
    std::vector<TeamRole> roles;

    [[nodiscard]] static TeamData fromJson(JsonView reply);

    friend bool operator==(const TeamData &, const TeamData &) = default;
};

/// What adding an admin sends. The passwords go exactly as typed.
struct TeamMemberDraft
{
    QString name;
    QString email;
    QString password;
    QString passwordConfirmation;
    QString role;
    QStringList permissions;
};

/// One endpoint per method; failures reach the caller unchanged. The list is not paged.
class AdminTeamRepository
{
public:
    explicit AdminTeamRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<TeamData> team();
    QCoro::Task<> create(TeamMemberDraft draft);
    QCoro::Task<> update(qint64 id, QString role, QStringList permissions);
    /// Takes the admin access away; the person stays a member.
    QCoro::Task<> revoke(qint64 id);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminTeamRepository> adminTeamRepositoryProvider;
extern const FutureProvider<TeamData> adminTeamProvider;
