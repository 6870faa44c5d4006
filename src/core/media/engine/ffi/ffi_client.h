#pragma once

#include "core/media/engine/ffi/ffi_transport.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

namespace livekit::proto {
class FfiEvent;
class FfiRequest;
class FfiResponse;
} // namespace livekit::proto

namespace media_engine {

/// Takes the events of one room or stream handle. It owns every handle inside an event it is
/// given: it keeps each in an FfiHandle or lets the client drop it (FfiClient::dropOwned).
class FfiListener
{
public:
    virtual ~FfiListener() = default;
    virtual void onFfiEvent(livekit::proto::FfiEvent &event) = 0;
};

/// The one conversation with the media library, on the UI thread: requests, answers that come
/// later as events, and the events of rooms and streams. Whatever handle arrives for nobody is
/// dropped here, so none outlives its owner.
class FfiClient : public QObject
{
    Q_OBJECT

public:
    /// Runs inside the delivery of a call's answer, before any later event is looked at, and
    /// takes the handles it keeps. False when its owner is gone: the answer's handles are then
    /// dropped.
    using ArrivalHook = std::function<bool(livekit::proto::FfiEvent &)>;

    explicit FfiClient(std::unique_ptr<FfiTransport> transport, QObject *parent = nullptr);
    ~FfiClient() override;

    /// The process's client of the loaded library, made on first use. Throws MediaRoomError
    /// when the library cannot be loaded.
    static FfiClient *shared();
    /// Disposes the library; the next shared() loads it afresh.
    static void disposeShared();

    /// Throws MediaRoomError when the library refuses the request or answers nonsense.
    livekit::proto::FfiResponse request(const livekit::proto::FfiRequest &request);
    /// Sends a request that is answered later and waits for that answer, at most `limit`
    /// (MediaRoomError after that). Without a hook, the answer's handles are dropped.
    QCoro::Task<livekit::proto::FfiEvent> call(livekit::proto::FfiRequest request,
        std::chrono::milliseconds limit, ArrivalHook onArrival = {});
    /// Sends a request answered later without waiting for the answer; `keepAlive` (memory the
    /// library reads meanwhile) is kept until then.
    void send(const livekit::proto::FfiRequest &request, QByteArray keepAlive = {});

    void listen(quint64 handle, FfiListener *listener);
    void unlisten(quint64 handle);

    void dropHandle(quint64 id);
    /// Drops every handle inside `message`.
    void dropOwned(const livekit::proto::FfiEvent &event);

    /// Texts that must never reach the log (a token, ICE credentials), while a room uses them.
    void addSecrets(const QStringList &secrets);
    void removeSecrets(const QStringList &secrets);
    /// `text` without address queries, tokens and the secrets above.
    [[nodiscard]] QString scrub(const QString &text) const;

    /// One event from the library (serialized), on this object's thread.
    void deliver(const QByteArray &eventBytes);

private:
    struct Pending;

    void route(livekit::proto::FfiEvent &event);
    void releaseOrphan(livekit::proto::FfiEvent &event);
    void log(const livekit::proto::FfiEvent &event) const;

    std::unique_ptr<FfiTransport> m_transport;
    std::unordered_map<quint64, std::shared_ptr<Pending>> m_pending;
    std::unordered_map<quint64, FfiListener *> m_listeners;
    QHash<QString, int> m_secrets;
};

} // namespace media_engine
