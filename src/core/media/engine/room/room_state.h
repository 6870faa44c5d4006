#pragma once

#include "core/media/engine/ffi/ffi_handle.h"
#include "core/media/media_room.h"

#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace livekit::proto {
class ConnectCallback_Result;
class OwnedParticipant;
class OwnedTrackPublication;
class RoomEvent;
class FfiEvent;
} // namespace livekit::proto

namespace media_engine {

class FfiClient;
class RemoteAudioFeed;
class RemoteVideoFeed;

/// The participants of a connected room as the library's events describe them, with the
/// handles of each participant, publication and subscribed track. Remote tracks are shown and
/// played as soon as they are subscribed.
class RoomState
{
public:
    /// `redraw` runs when something changed outside an event (a track's first frame).
    RoomState(FfiClient *client, std::function<void()> redraw);
    ~RoomState();
    RoomState(const RoomState &) = delete;
    RoomState &operator=(const RoomState &) = delete;

    /// Takes the participants of a fresh connection and their handles.
    void adopt(const livekit::proto::ConnectCallback_Result &result);

    enum class Outcome { Unchanged, Changed, Ended };
    /// Applies one event of the room and takes or drops the handles inside it.
    Outcome apply(livekit::proto::FfiEvent &event);
    /// Lets go of everyone and every handle.
    void clear();

    [[nodiscard]] quint64 localHandle() const { return m_local.handle.id(); }
    [[nodiscard]] QString localIdentity() const { return m_local.identity; }
    [[nodiscard]] QString localName() const { return m_local.name; }
    [[nodiscard]] bool isSpeaking(const QString &identity) const
    {
        return m_speaking.contains(identity);
    }
    /// In the order they joined.
    [[nodiscard]] QList<MediaParticipant> remoteParticipants() const;

private:
    struct Publication
    {
        FfiHandle handle;
        QString sid;
        bool video = false;
        MediaSourceKind source = MediaSourceKind::Other;
        bool muted = false;
        FfiHandle track;
        std::unique_ptr<RemoteVideoFeed> videoFeed;
        std::unique_ptr<RemoteAudioFeed> audioFeed;
    };
    struct Participant
    {
        FfiHandle handle;
        QString identity;
        QString name;
        std::vector<std::unique_ptr<Publication>> publications;
    };

    [[nodiscard]] Participant *find(const std::string &identity);
    [[nodiscard]] Publication *findPublication(const std::string &identity, const std::string &sid);
    void addParticipant(const livekit::proto::OwnedParticipant &owned);
    void addPublication(
        Participant &participant, const livekit::proto::OwnedTrackPublication &owned);
    Outcome applyRoomEvent(livekit::proto::RoomEvent &event);
    bool subscribe(livekit::proto::RoomEvent &event);

    QPointer<FfiClient> m_client;
    std::function<void()> m_redraw;
    Participant m_local;
    std::vector<std::unique_ptr<Participant>> m_remotes;
    QSet<QString> m_speaking;
};

} // namespace media_engine
