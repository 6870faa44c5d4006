/*
 * Reads the signed-in user from a JSON object; a verified email is told by the presence of a
 * timestamp, and the admin flag is read by a different helper from the other flags.
 */
#include "models/member/user.h"

#include "core/json.h"

AppUser AppUser::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    AppUser user;
    user.id = json::requiredId(obj);
    user.name = json::text(obj, "name");
    user.email = json::text(obj, "email");
    user.isAdmin = json::isTrueOrOne(obj, "is_admin");
    user.status = json::text(obj, "status", QStringLiteral("active"));
    user.emailVerified = json::isPresent(obj, "email_verified_at");
    user.canWriteResearch = json::isTrue(obj, "can_write_research");
    user.canAccessStudio = json::isTrue(obj, "can_access_studio");
    return user;
}
