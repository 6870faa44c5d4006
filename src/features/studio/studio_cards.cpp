/*
 * Decides what the studio's cards say and offer, from a class's status and rights or a lesson
 * video's status. The functions hold no state. roomActions() picks the actions of a class, and the
 * label, icon, style and changesClass() functions then answer for one action at a time, so a
 * card's buttons and its menu can share the same rules.
 */
#include "features/studio/studio_cards.h"

#include "core/format.h"
#include "features/learning/learning_tile_painters.h"

namespace studio_cards {

namespace {

// The match is exact and case-sensitive; a status unknown here gets no status-bound action and a
// neutral badge.
bool isStatus(const StudioRoom &room, const char *status)
{
    return room.status == QLatin1String(status);
}

} // namespace

// The order of the checks is the order on the card. With every right granted, a live class gives
// joinAsHost, endClass, extras, and a scheduled one gives goLive, edit, extras, cancel.
QList<RoomAction> roomActions(const StudioRoom &room)
{
    const bool live = isStatus(room, "live");
    const bool scheduled = isStatus(room, "scheduled");
    QList<RoomAction> actions;
    if (live) {
        actions << RoomAction::joinAsHost;
    }
    if (scheduled && room.canStart) {
        actions << RoomAction::goLive;
    }
    if (live && room.canStart) {
        actions << RoomAction::endClass;
    }
    // Editing is not bound to "scheduled": a class in some other state, such as a draft, can be
    // edited too, as long as it is neither live nor completed.
    if (room.canEdit && !live && !isStatus(room, "completed")) {
        actions << RoomAction::edit;
    }
    // Added without a condition, so the list is never empty; a completed class has just this one.
    actions << RoomAction::extras;
    if (room.canCancel && scheduled) {
        actions << RoomAction::cancel;
    }
    return actions;
}

QString actionLabel(RoomAction action)
{
    switch (action) {
    case RoomAction::joinAsHost:
        return QStringLiteral("Join as host");
    case RoomAction::goLive:
        return QStringLiteral("Go live");
    case RoomAction::endClass:
        return QStringLiteral("End class");
    case RoomAction::edit:
        return QStringLiteral("Edit");
    case RoomAction::extras:
        return QStringLiteral("Recordings & more");
    case RoomAction::cancel:
        return QStringLiteral("Cancel");
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new action has no label.
    return {};
}

QString actionIcon(RoomAction action)
{
    switch (action) {
    case RoomAction::joinAsHost:
        return QStringLiteral("sensors");
    case RoomAction::goLive:
        return QStringLiteral("play_arrow");
    case RoomAction::extras:
        return QStringLiteral("folder_outlined");
    default:
        return {};
    }
}

ActionStyle actionStyle(RoomAction action)
{
    switch (action) {
    case RoomAction::joinAsHost:
    case RoomAction::goLive:
        return ActionStyle::filled;
    case RoomAction::cancel:
        return ActionStyle::dangerText;
    default:
        return ActionStyle::outlined;
    }
}

QString roomBadgeText(const StudioRoom &room)
{
    return isStatus(room, "live") ? QStringLiteral("Live") : room.statusLabel;
}

QuibAppearance roomBadgeAppearance(const StudioRoom &room)
{
    if (isStatus(room, "live")) {
        return QuibAppearance::danger;
    }
    if (isStatus(room, "scheduled")) {
        return QuibAppearance::info;
    }
    if (isStatus(room, "completed")) {
        return QuibAppearance::success;
    }
    return QuibAppearance::neutral;
}

QString roomLine(const StudioRoom &room)
{
    // The minutes are passed in every case, so the line has text even when start, course and host
    // are missing.
    return learning_tiles::joinPresent({
        room.scheduledAt ? format::dateTime(*room.scheduledAt, u"EEE d MMM, HH:mm") : QString(),
        QString::number(room.durationMinutes) + QStringLiteral(" min"),
        room.course.value_or(QString()),
        room.host.value_or(QString()),
    });
}

QString videoBadgeText(const StudioVideo &video)
{
    // Any status other than "published" counts as a draft, here and in the badge's colour.
    return video.status == QLatin1String("published") ? QStringLiteral("Published")
                                                      : QStringLiteral("Draft");
}

QuibAppearance videoBadgeAppearance(const StudioVideo &video)
{
    return video.status == QLatin1String("published") ? QuibAppearance::success
                                                      : QuibAppearance::neutral;
}

QString videoLine(const StudioVideo &video)
{
    return learning_tiles::joinPresent({
        video.durationLabel.value_or(QString()),
        video.course ? *video.course : video.category.value_or(QString()),
        video.hasFile ? QString() : QStringLiteral("no video yet"),
    });
}

bool changesClass(RoomAction action)
{
    // Edit counts as a change although it just opens the form, so it waits as well.
    return action != RoomAction::joinAsHost && action != RoomAction::extras;
}

} // namespace studio_cards
