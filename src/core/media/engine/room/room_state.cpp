#include "core/media/engine/room/room_state.h"

#include "core/log.h"
#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/room/remote_audio_feed.h"
#include "core/media/engine/room/remote_video_feed.h"
#include "core/media/engine/video/engine_video_track.h"

#include "ffi.pb.h"

#include <algorithm>

namespace media_engine {

namespace proto = livekit::proto;

namespace room_state {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

MediaSourceKind sourceKind(proto::TrackSource source)
{
    switch (source) {
    case proto::SOURCE_CAMERA:
        return MediaSourceKind::Camera;
    case proto::SOURCE_SCREENSHARE:
        return MediaSourceKind::ScreenShare;
    default:
        return MediaSourceKind::Other;
    }
}

} // namespace room_state

RoomState::RoomState(FfiClient *client, std::function<void()> redraw)
    : m_client(client)
    , m_redraw(std::move(redraw))
{ }

RoomState::~RoomState() = default;

void RoomState::adopt(const proto::ConnectCallback_Result &result)
{
    clear();
    m_local.handle = FfiHandle(m_client, result.local_participant().handle().id());
    m_local.identity = room_state::text(result.local_participant().info().identity());
    m_local.name = room_state::text(result.local_participant().info().name());
    for (const auto &entry : result.participants()) {
        addParticipant(entry.participant());
        Participant &added = *m_remotes.back();
        for (const auto &publication : entry.publications()) {
            addPublication(added, publication);
        }
    }
}

void RoomState::clear()
{
    m_remotes.clear();
    m_local = Participant();
    m_speaking.clear();
}

RoomState::Participant *RoomState::find(const std::string &identity)
{
    const QString wanted = room_state::text(identity);
    const auto found = std::find_if(
        m_remotes.begin(), m_remotes.end(), [&](const auto &p) { return p->identity == wanted; });
    return found == m_remotes.end() ? nullptr : found->get();
}

RoomState::Publication *RoomState::findPublication(
    const std::string &identity, const std::string &sid)
{
    Participant *participant = find(identity);
    if (!participant) {
        return nullptr;
    }
    const QString wanted = room_state::text(sid);
    for (const auto &publication : participant->publications) {
        if (publication->sid == wanted) {
            return publication.get();
        }
    }
    return nullptr;
}

void RoomState::addParticipant(const proto::OwnedParticipant &owned)
{
    FfiHandle handle(m_client, owned.handle().id());
    if (Participant *known = find(owned.info().identity())) {
        // The same person again (a rejoin): keep the place, take the new handle.
        known->handle = std::move(handle);
        known->name = room_state::text(owned.info().name());
        return;
    }
    auto participant = std::make_unique<Participant>();
    participant->handle = std::move(handle);
    participant->identity = room_state::text(owned.info().identity());
    participant->name = room_state::text(owned.info().name());
    m_remotes.push_back(std::move(participant));
}

void RoomState::addPublication(Participant &participant, const proto::OwnedTrackPublication &owned)
{
    auto publication = std::make_unique<Publication>();
    publication->handle = FfiHandle(m_client, owned.handle().id());
    publication->sid = room_state::text(owned.info().sid());
    publication->video = owned.info().kind() == proto::KIND_VIDEO;
    publication->source = room_state::sourceKind(owned.info().source());
    publication->muted = owned.info().muted();
    auto &list = participant.publications;
    list.erase(std::remove_if(list.begin(), list.end(),
                   [&](const auto &p) { return p->sid == publication->sid; }),
        list.end());
    list.push_back(std::move(publication));
}

RoomState::Outcome RoomState::apply(proto::FfiEvent &event)
{
    if (!event.has_room_event()) {
        if (m_client) {
            m_client->dropOwned(event);
        }
        return Outcome::Unchanged;
    }
    const Outcome outcome = applyRoomEvent(*event.mutable_room_event());
    return outcome;
}

RoomState::Outcome RoomState::applyRoomEvent(proto::RoomEvent &event)
{
    switch (event.message_case()) {
    case proto::RoomEvent::kParticipantConnected:
        addParticipant(event.participant_connected().info());
        return Outcome::Changed;
    case proto::RoomEvent::kParticipantDisconnected: {
        const QString identity
            = room_state::text(event.participant_disconnected().participant_identity());
        std::erase_if(m_remotes, [&](const auto &p) { return p->identity == identity; });
        m_speaking.remove(identity);
        return Outcome::Changed;
    }
    case proto::RoomEvent::kTrackPublished: {
        const auto &published = event.track_published();
        if (Participant *participant = find(published.participant_identity())) {
            addPublication(*participant, published.publication());
            return Outcome::Changed;
        }
        break;
    }
    case proto::RoomEvent::kTrackUnpublished: {
        const auto &unpublished = event.track_unpublished();
        if (Participant *participant = find(unpublished.participant_identity())) {
            const QString sid = room_state::text(unpublished.publication_sid());
            std::erase_if(participant->publications, [&](const auto &p) { return p->sid == sid; });
        }
        return Outcome::Changed;
    }
    case proto::RoomEvent::kTrackSubscribed:
        if (subscribe(event)) {
            return Outcome::Changed;
        }
        break;
    case proto::RoomEvent::kTrackUnsubscribed: {
        const auto &gone = event.track_unsubscribed();
        if (Publication *publication
            = findPublication(gone.participant_identity(), gone.track_sid())) {
            publication->videoFeed.reset();
            publication->audioFeed.reset();
            publication->track.reset();
        }
        return Outcome::Changed;
    }
    case proto::RoomEvent::kTrackMuted:
    case proto::RoomEvent::kTrackUnmuted: {
        const bool muted = event.has_track_muted();
        const auto &identity = muted ? event.track_muted().participant_identity()
                                     : event.track_unmuted().participant_identity();
        const auto &sid
            = muted ? event.track_muted().track_sid() : event.track_unmuted().track_sid();
        if (Publication *publication = findPublication(identity, sid)) {
            publication->muted = muted;
        }
        return Outcome::Changed;
    }
    case proto::RoomEvent::kActiveSpeakersChanged:
        m_speaking.clear();
        for (const auto &identity : event.active_speakers_changed().participant_identities()) {
            m_speaking.insert(room_state::text(identity));
        }
        return Outcome::Changed;
    case proto::RoomEvent::kParticipantNameChanged:
        if (Participant *participant
            = find(event.participant_name_changed().participant_identity())) {
            participant->name = room_state::text(event.participant_name_changed().name());
        } else if (room_state::text(event.participant_name_changed().participant_identity())
            == m_local.identity) {
            m_local.name = room_state::text(event.participant_name_changed().name());
        }
        return Outcome::Changed;
    case proto::RoomEvent::kDisconnected:
    case proto::RoomEvent::kEos:
        return Outcome::Ended;
    case proto::RoomEvent::kConnectionStateChanged:
        return event.connection_state_changed().state() == proto::CONN_DISCONNECTED
            ? Outcome::Ended
            : Outcome::Unchanged;
    default:
        break;
    }
    // Whatever handle the event carries and nobody took.
    if (m_client) {
        proto::FfiEvent rest;
        rest.mutable_room_event()->Swap(&event);
        m_client->dropOwned(rest);
    }
    return Outcome::Unchanged;
}

bool RoomState::subscribe(proto::RoomEvent &event)
{
    const auto &subscribed = event.track_subscribed();
    Publication *publication
        = findPublication(subscribed.participant_identity(), subscribed.track().info().sid());
    if (!publication) {
        return false;
    }
    publication->videoFeed.reset();
    publication->audioFeed.reset();
    publication->track = FfiHandle(m_client, subscribed.track().handle().id());
    const quint64 track = publication->track.id();
    try {
        if (publication->video) {
            publication->videoFeed
                = std::make_unique<RemoteVideoFeed>(m_client, track, publication->sid, m_redraw);
        } else {
            publication->audioFeed = std::make_unique<RemoteAudioFeed>(m_client, track);
        }
    } catch (const MediaRoomError &error) {
        zLog() << "media: a remote track could not be opened: " << error.what();
    }
    return true;
}

QList<MediaParticipant> RoomState::remoteParticipants() const
{
    QList<MediaParticipant> participants;
    participants.reserve(qsizetype(m_remotes.size()));
    for (const auto &remote : m_remotes) {
        MediaParticipant participant;
        participant.identity = remote->identity;
        participant.name = remote->name;
        participant.isSpeaking = m_speaking.contains(remote->identity);
        for (const auto &publication : remote->publications) {
            if (publication->video) {
                participant.video.append(MediaVideoPublication { publication->sid,
                    publication->source, publication->muted,
                    publication->videoFeed ? publication->videoFeed->shownTrack() : nullptr });
            } else {
                participant.audio.append(
                    MediaAudioPublication { publication->sid, publication->muted });
            }
        }
        participants.append(std::move(participant));
    }
    return participants;
}

} // namespace media_engine
