#pragma once

#include "core/json_fwd.h"

#include <QString>

/// The signed-in user; its flags choose the navigation menus.
struct AppUser
{
    qint64 id = 0;
    QString name;
    QString email;
    bool isAdmin = false;
    QString status = QStringLiteral("active");
    bool emailVerified = false;
    bool canWriteResearch = false;
    bool canAccessStudio = false;

    [[nodiscard]] static AppUser fromJson(JsonView json);

    friend bool operator==(const AppUser &, const AppUser &) = default;
};
