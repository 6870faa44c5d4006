#pragma once

// What the teaching studio's cards show: the actions a class allows, the badges and the
// small grey lines of classes and lesson videos.

#include "models/member/studio.h"
#include "widgets/quib/quib_badge.h"

#include <QList>
#include <QString>

namespace studio_cards {

/// The actions of a class card, in the order they stand.
enum class RoomAction { joinAsHost, goLive, endClass, edit, extras, cancel };

/// How an action's button looks.
enum class ActionStyle { filled, outlined, dangerText };

/// The actions `room`'s status and rights allow, in their order.
[[nodiscard]] QList<RoomAction> roomActions(const StudioRoom &room);
[[nodiscard]] QString actionLabel(RoomAction action);
/// An icon name; empty for none.
[[nodiscard]] QString actionIcon(RoomAction action);
[[nodiscard]] ActionStyle actionStyle(RoomAction action);
/// Whether the action changes the class (and so waits while another change runs); joining
/// and the extras do not.
[[nodiscard]] bool changesClass(RoomAction action);

/// "Live" for a live class, else the status label.
[[nodiscard]] QString roomBadgeText(const StudioRoom &room);
[[nodiscard]] QuibAppearance roomBadgeAppearance(const StudioRoom &room);
/// The start as "EEE d MMM, HH:mm", the length in minutes, the course and the host, those
/// that exist, joined by " · ".
[[nodiscard]] QString roomLine(const StudioRoom &room);

/// "Published" or "Draft".
[[nodiscard]] QString videoBadgeText(const StudioVideo &video);
[[nodiscard]] QuibAppearance videoBadgeAppearance(const StudioVideo &video);
/// The duration label, the course (else the category) and "no video yet" without a file,
/// those that exist, joined by " · ".
[[nodiscard]] QString videoLine(const StudioVideo &video);

} // namespace studio_cards
