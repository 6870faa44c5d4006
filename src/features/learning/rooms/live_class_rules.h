#pragma once

// What the live class shows, decided from the room and the side channel alone, so the screen
// only draws it: the stage's video, a tile's name and video, and the control bar.

#include "core/media/media_room.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct LiveJoinConfig;
struct LiveRoomFeed;

/// The panels below the stage, in the control bar's order.
enum class LivePanelTab { chat, questions, polls, materials, board, host, people };

/// The panel's title in its header ("Class chat", ...).
[[nodiscard]] QString livePanelTitle(LivePanelTab tab);

/// Among `participants`, in order: the first unmuted screen share that can be shown; failing
/// that, speakers first, the first unmuted video of any kind; otherwise none.
[[nodiscard]] std::shared_ptr<MediaVideoTrack> stageTrack(
    const QList<MediaParticipant> &participants);
/// The stage's video: the remote participants' first, the member's own only when no one
/// else shows anything.
[[nodiscard]] std::shared_ptr<MediaVideoTrack> stageTrack(
    const QList<MediaParticipant> &remote, const std::optional<MediaParticipant> &local);

/// "You" for the member; else the name, or the identity when the name is empty.
[[nodiscard]] QString tileName(const MediaParticipant &participant, bool isLocal);
/// The first character in capitals, "?" for an empty name.
[[nodiscard]] QString tileInitial(const QString &name);
/// The last unmuted camera video that can be shown.
[[nodiscard]] std::shared_ptr<MediaVideoTrack> tileCamera(const MediaParticipant &participant);
/// Muted when the first microphone is muted or there is none.
[[nodiscard]] bool tileMuted(const MediaParticipant &participant);

enum class LiveControlKind {
    microphone,
    camera,
    share,
    chat,
    questions,
    hand,
    polls,
    files,
    board,
    host,
    people,
    leave,
};

/// The panel a control opens, if it opens one.
[[nodiscard]] std::optional<LivePanelTab> panelOf(LiveControlKind kind);

enum class LiveControlTone { plain, selected, danger, raised };

/// One button of the control bar as it is to be shown.
struct LiveControl
{
    LiveControlKind kind;
    QString icon;
    QString label;
    LiveControlTone tone = LiveControlTone::plain;
    bool pressable = true;

    friend bool operator==(const LiveControl &, const LiveControl &) = default;
};

/// What the control bar is decided from.
struct LiveControlState
{
    const LiveJoinConfig *config = nullptr;
    /// None until the first feed read.
    const LiveRoomFeed *feed = nullptr;
    bool microphoneOn = false;
    bool cameraOn = false;
    bool sharing = false;
    /// The media room's head count (remote and local), used while no feed is known.
    int mediaPeople = 0;
    bool busy = false;
    bool panelOpen = false;
    LivePanelTab tab = LivePanelTab::chat;
};

/// The buttons shown, in order.
[[nodiscard]] QList<LiveControl> liveControls(const LiveControlState &state);
