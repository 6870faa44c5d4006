/*
 * Turns the media room's participants and the side channel's feed into what is drawn: the stage's
 * video, tile names and cameras, and the ordered list of control buttons. The functions keep no
 * state and return fresh values or shared tracks, so they can be called again on each change.
 * Stage and tiles share one test for a video that can be shown, and the panel buttons share one
 * rule for looking selected, which rests on panelOf().
 */
#include "features/learning/rooms/live_class_rules.h"

#include "models/member/live_class.h"

#include <algorithm>

namespace live_class_rules {

// Callers hand out `track` without testing it again, so the null check here is what makes a match
// a real track.
bool showable(const MediaVideoPublication &publication)
{
    return publication.track && !publication.muted;
}

LiveControl panelControl(
    LiveControlKind kind, const char *icon, const char *label, const LiveControlState &state)
{
    // The tab stays set after its panel closes, so panelOpen has to be tested too: with tab chat
    // and panelOpen false, Chat is plain. The button is pressable even while an action is busy.
    const bool open = state.panelOpen && panelOf(kind) == state.tab;
    return LiveControl { kind, QLatin1String(icon), QLatin1String(label),
        open ? LiveControlTone::selected : LiveControlTone::plain, true };
}

} // namespace live_class_rules

QString livePanelTitle(LivePanelTab tab)
{
    switch (tab) {
    case LivePanelTab::chat:
        return QStringLiteral("Class chat");
    case LivePanelTab::questions:
        return QStringLiteral("Questions");
    case LivePanelTab::polls:
        return QStringLiteral("Polls");
    case LivePanelTab::materials:
        return QStringLiteral("Materials");
    case LivePanelTab::board:
        return QStringLiteral("Whiteboard");
    case LivePanelTab::host:
        return QStringLiteral("Host controls");
    case LivePanelTab::people:
        return QStringLiteral("People");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new tab lacks a title.
    return {};
}

std::shared_ptr<MediaVideoTrack> stageTrack(const QList<MediaParticipant> &participants)
{
    using live_class_rules::showable;
    // Screen shares get a pass of their own over everyone, so a share by a silent last participant
    // still beats the camera of a speaking first one.
    for (const MediaParticipant &participant : participants) {
        for (const MediaVideoPublication &publication : participant.video) {
            if (publication.source == MediaSourceKind::ScreenShare && showable(publication)) {
                return publication.track;
            }
        }
    }
    QList<MediaParticipant> speakersFirst = participants;
    // The stable sort keeps the given order among speakers and among the rest. Quiet A, speaking B
    // and speaking C become B, C, A, so B's video is taken if it can be shown, then C's, then A's.
    std::stable_sort(speakersFirst.begin(), speakersFirst.end(),
        [](const MediaParticipant &a, const MediaParticipant &b) {
            return a.isSpeaking && !b.isSpeaking;
        });
    for (const MediaParticipant &participant : speakersFirst) {
        for (const MediaVideoPublication &publication : participant.video) {
            if (showable(publication)) {
                return publication.track;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<MediaVideoTrack> stageTrack(
    const QList<MediaParticipant> &remote, const std::optional<MediaParticipant> &local)
{
    if (auto track = stageTrack(remote)) {
        return track;
    }
    if (!local) {
        return nullptr;
    }
    // The remote participants gave nothing above, so only the local one can match here. A member
    // who shares a screen while a remote camera is on therefore sees that camera on the stage, not
    // the share.
    return stageTrack(QList<MediaParticipant>(remote) << *local);
}

QString tileName(const MediaParticipant &participant, bool isLocal)
{
    if (isLocal) {
        return QStringLiteral("You");
    }
    return participant.name.isEmpty() ? participant.identity : participant.name;
}

QString tileInitial(const QString &name)
{
    // tileName() gives an empty name when both name and identity are empty; such a tile shows "?".
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

std::shared_ptr<MediaVideoTrack> tileCamera(const MediaParticipant &participant)
{
    std::shared_ptr<MediaVideoTrack> shown;
    for (const MediaVideoPublication &publication : participant.video) {
        if (publication.source == MediaSourceKind::Camera
            && live_class_rules::showable(publication)) {
            // No early return, so a later camera replaces an earlier one: of on, muted, on the
            // third is taken; of on, muted the first. Null means no camera to show.
            shown = publication.track;
        }
    }
    return shown;
}

bool tileMuted(const MediaParticipant &participant)
{
    // The empty test must come first, because first() may not be called on an empty list.
    return participant.audio.isEmpty() || participant.audio.first().muted;
}

std::optional<LivePanelTab> panelOf(LiveControlKind kind)
{
    switch (kind) {
    case LiveControlKind::chat:
        return LivePanelTab::chat;
    case LiveControlKind::questions:
        return LivePanelTab::questions;
    case LiveControlKind::polls:
        return LivePanelTab::polls;
    case LiveControlKind::files:
        return LivePanelTab::materials;
    case LiveControlKind::board:
        return LivePanelTab::board;
    case LiveControlKind::host:
        return LivePanelTab::host;
    case LiveControlKind::people:
        return LivePanelTab::people;
    // Microphone, camera, share, hand and leave open no panel; callers use the empty result to
    // tell them from panel buttons.
    default:
        return std::nullopt;
    }
}

QList<LiveControl> liveControls(const LiveControlState &state)
{
    using Kind = LiveControlKind;
    using Tone = LiveControlTone;
    using live_class_rules::panelControl;
    const LiveJoinConfig *config = state.config;
    const LiveRoomFeed *feed = state.feed;
    const bool idle = !state.busy;

    QList<LiveControl> controls;
    if (config && config->mayPublishAudio) {
        controls << LiveControl { Kind::microphone,
            state.microphoneOn ? QStringLiteral("mic") : QStringLiteral("mic_off"),
            state.microphoneOn ? QStringLiteral("Mute") : QStringLiteral("Unmute"), Tone::plain,
            idle };
    }
    if (config && config->mayPublishVideo) {
        controls << LiveControl { Kind::camera,
            state.cameraOn ? QStringLiteral("videocam") : QStringLiteral("videocam_off"),
            state.cameraOn ? QStringLiteral("Stop video") : QStringLiteral("Start video"),
            Tone::plain, idle };
    }
    // Once the feed states a right to share, it overrides the join reply in both directions:
    // config true and feed false gives false. The join reply counts only while the feed is missing
    // or silent on it.
    const bool screenRight
        = feed && feed->mayShareScreen ? *feed->mayShareScreen : config && config->mayShareScreen;
    // Moderators and managers get the button whatever screenRight says. `sharing` keeps it there
    // for a member whose right is withdrawn during a share, who could not stop it otherwise.
    if (screenRight || (config && config->moderator) || (feed && feed->isManager)
        || state.sharing) {
        controls << LiveControl { Kind::share,
            state.sharing ? QStringLiteral("stop_screen_share") : QStringLiteral("screen_share"),
            state.sharing ? QStringLiteral("Stop sharing") : QStringLiteral("Share screen"),
            state.sharing ? Tone::danger : Tone::plain, idle };
    }
    controls << panelControl(Kind::chat, "chat", "Chat", state);
    controls << panelControl(Kind::questions, "question_answer", "Q&A", state);
    const bool raised = feed && feed->handRaised;
    controls << LiveControl { Kind::hand, QStringLiteral("pan_tool"),
        raised ? QStringLiteral("Lower") : QStringLiteral("Raise"),
        raised ? Tone::raised : Tone::plain, idle };
    controls << panelControl(Kind::polls, "poll", "Polls", state);
    controls << panelControl(Kind::files, "folder_open", "Files", state);
    controls << panelControl(Kind::board, "gesture", "Board", state);
    // Needs the feed, so no Host button appears before the first read, even for a moderator by the
    // join reply.
    if (feed && feed->isManager) {
        controls << panelControl(Kind::host, "admin_panel_settings", "Host", state);
    }
    LiveControl people = panelControl(Kind::people, "people", "", state);
    // With no feed and 3 people in the media room this reads "3 here"; a feed that counts 5 turns
    // it into "5 here".
    people.label = QString::number(feed ? feed->participantCount : state.mediaPeople)
        + QStringLiteral(" here");
    controls << people;
    // Pressable even while busy, so a slow action cannot keep the member in the class.
    controls << LiveControl { Kind::leave, QStringLiteral("call_end"), QStringLiteral("Leave"),
        Tone::danger, true };
    return controls;
}
