#pragma once

#include "models/member/user.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

/// One place the signed-in user can go from the shell's menus.
struct Destination
{
    /// Names the screen, not the place in the table: the same screen in the member and the
    /// admin table shares its key, so a built screen survives a change of table.
    QString key;
    QString label;
    /// A Material icon name.
    QString icon;
    /// Shown in the compact window's bottom bar.
    bool primary = false;
    /// The sidebar group of an admin entry; empty for none.
    QString group;
    /// Makes the destination's main screen; called once, on its first visit.
    std::function<QWidget *()> screen;
};

/// The table of destinations for `user`: admins get the fixed admin table, everyone else
/// (no user included) the member table shaped by their permissions.
[[nodiscard]] QList<Destination> destinationsFor(const std::optional<AppUser> &user);

/// `index` brought into 0 .. count - 1 (0 for an empty table).
[[nodiscard]] int clampedIndex(int index, qsizetype count);

/// Groups that never fold away in the sidebar.
[[nodiscard]] bool isAlwaysOpenGroup(const QString &group);
/// A named group that is not always open.
[[nodiscard]] bool isCollapsibleGroup(const QString &group);
