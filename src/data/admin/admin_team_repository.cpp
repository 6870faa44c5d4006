/*
 * Reads the admin team with its roles and permission groups, and sends changes to its members. One
 * GET feeds everything: TeamData::fromJson takes the members from the reply's data and the choices
 * for the form from "meta", handing each piece to the fromJson of its type. Parsing is strict
 * about the choices and lenient about a member's permissions, where a missing list counts as
 * empty. The writes return nothing, so a caller that wants the new state has to load the team
 * again.
 */
#include "data/admin/admin_team_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_team_api {

QString memberPath(qint64 id)
{
    return QStringLiteral("/admin/team/") + QString::number(id);
}

Json keyList(const QStringList &keys)
{
    // Starts as an array so that no keys at all are sent as [] and not as null.
    Json list = Json::array();
    for (const QString &key : keys) {
        list.push_back(key.toStdString());
    }
    return list;
}

// The server sends roles as an object, not a list: {"editor": "Editor"} becomes one TeamRole with
// the key "editor" and the label "Editor".
std::vector<TeamRole> roles(JsonView meta)
{
    const JsonView object = json::requiredObject(meta, "roles");
    std::vector<TeamRole> roles;
    for (const auto &[key, label] : object.members()) {
        roles.push_back({ QString::fromUtf8(key), json::textForm(label) });
    }
    return roles;
}

// Missing and null both give an empty list, but another type throws: "permissions": "all" is an
// error, not a list of one.
QStringList texts(JsonView obj, std::string_view key)
{
    const std::optional<JsonView> found = obj.find(key);
    if (!found || found->isNull()) {
        return {};
    }
    if (!found->isList()) {
        throw JsonParseError(
            std::string(key), "expected a list, got " + std::string(found->typeName()));
    }
    QStringList items;
    for (const JsonView item : found->entries()) {
        items << json::textForm(item);
    }
    return items;
}

} // namespace admin_team_api

PermissionOption PermissionOption::fromJson(JsonView json)
{
    return { json::requiredText(json, "key"), json::requiredText(json, "label") };
}

PermissionGroup PermissionGroup::fromJson(JsonView json)
{
    PermissionGroup group;
    group.group = json::requiredText(json, "group");
    // A group without its permissions is refused, unlike a member without them: it would otherwise
    // show up as a group with nothing to tick.
    if (!json::isPresent(json, "permissions")) {
        throw JsonParseError("permissions", "missing");
    }
    group.permissions = json::listOf<PermissionOption>(json, "permissions");
    return group;
}

TeamMember TeamMember::fromJson(JsonView json)
{
    TeamMember member;
    member.id = json::requiredId(json);
    member.name = json::text(json, "name");
    member.email = json::text(json, "email");
    // The member's own default is passed as the fallback, so a reply without a role leaves the
    // value the struct starts with.
    member.role = json::text(json, "role", member.role);
    member.roleLabel = json::text(json, "role_label");
    member.isSuperAdmin = json::isTrue(json, "is_super_admin");
    member.permissions = admin_team_api::texts(json, "permissions");
    member.isSelf = json::isTrue(json, "is_self");
    return member;
}

TeamData TeamData::fromJson(JsonView reply)
{
    TeamData data;
    data.members = json::dataListOf<TeamMember>(reply);
    // Stays outside the try: a missing "meta" is reported under its own name, and the catch below
    // would add "meta" a second time.
    const JsonView meta = json::requiredObject(reply, "meta");
    try {
        if (!json::isPresent(meta, "groups")) {
            throw JsonParseError("groups", "missing");
        }
        data.groups = json::listOf<PermissionGroup>(meta, "groups");
        data.roles = admin_team_api::roles(meta);
    } catch (const JsonParseError &e) {
        throw e.inside("meta");
    }
    return data;
}

QCoro::Task<TeamData> AdminTeamRepository::team()
{
    co_return TeamData::fromJson(co_await m_api.get(QStringLiteral("/admin/team")));
}

QCoro::Task<> AdminTeamRepository::create(TeamMemberDraft draft)
{
    // Nothing is trimmed or compared here; the password and its confirmation go out exactly as
    // typed.
    Json body = { { "name", draft.name.toStdString() }, { "email", draft.email.toStdString() },
        { "password", draft.password.toStdString() },
        { "password_confirmation", draft.passwordConfirmation.toStdString() },
        { "role", draft.role.toStdString() },
        { "permissions", admin_team_api::keyList(draft.permissions) } };
    co_await m_api.post(QStringLiteral("/admin/team"), std::move(body));
}

// Sends the full set of permissions, not a difference: a key left out of the list is absent from
// the request, and an empty list goes out as [].
QCoro::Task<> AdminTeamRepository::update(qint64 id, QString role, QStringList permissions)
{
    Json body = { { "role", role.toStdString() },
        { "permissions", admin_team_api::keyList(permissions) } };
    co_await m_api.put(admin_team_api::memberPath(id), std::move(body));
}

QCoro::Task<> AdminTeamRepository::revoke(qint64 id)
{
    co_await m_api.del(admin_team_api::memberPath(id));
}

const ServiceProvider<AdminTeamRepository> adminTeamRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminTeamRepository>(c.read(apiClientProvider));
});

// Watches no cell, so no filter change loads it again.
const FutureProvider<TeamData> adminTeamProvider(
    [](Ref ref) { return ref.read(adminTeamRepositoryProvider).team(); });
