/*
 * Talks to the media library in serialized protobuf messages and matches its later events to
 * whoever waits for them. request() returns the immediate response; call() and send() also read
 * the async id in it and file a Pending entry under that id. Events enter through deliver(), and
 * route() passes them to the log, to the Pending with their id or to the listener on their handle.
 * The maps have no lock, so calls and events must all stay on this object's thread.
 */
#include "core/media/engine/ffi/ffi_client.h"

#include "core/await_signal.h"
#include "core/log.h"
#include "core/media/engine/ffi/ffi_library.h"
#include "core/media/engine/ffi/scrub.h"
#include "core/media/media_room.h"
#include "core/with_timeout.h"

#include <QCoreApplication>
#include <QPointer>

#include "ffi.pb.h"

#include <optional>

namespace media_engine {

namespace proto = livekit::proto;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace ffi_client {

// Becomes null by itself when the client is deleted, also when the application object deletes it
// as its child.
QPointer<FfiClient> g_shared;

/// The number that ties a request to its later answer: the "async_id" of the one message set
/// in a response or an event.
std::optional<quint64> asyncIdOf(const Message &message)
{
    const auto *oneof = message.GetDescriptor()->FindOneofByName("message");
    const FieldDescriptor *field
        = oneof ? message.GetReflection()->GetOneofFieldDescriptor(message, oneof) : nullptr;
    if (!field || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
        return std::nullopt;
    }
    const Message &inner = message.GetReflection()->GetMessage(message, field);
    const FieldDescriptor *id = inner.GetDescriptor()->FindFieldByName("async_id");
    // Both checks come before the read: protobuf reflection treats a field of the wrong type as a
    // fatal error, and an unset id would read as its default instead of as missing.
    if (!id || id->cpp_type() != FieldDescriptor::CPPTYPE_UINT64
        || !inner.GetReflection()->HasField(inner, id)) {
        return std::nullopt;
    }
    return inner.GetReflection()->GetUInt64(inner, id);
}

/// Calls `drop` with the id of every owned handle inside `message`, however deep.
template <typename Drop> void forEachOwnedHandle(const Message &message, const Drop &drop)
{
    if (message.GetDescriptor() == proto::FfiOwnedHandle::descriptor()) {
        drop(static_cast<const proto::FfiOwnedHandle &>(message).id());
        return;
    }
    std::vector<const FieldDescriptor *> fields;
    // ListFields gives only the fields that are set, so absent submessages are not walked.
    message.GetReflection()->ListFields(message, &fields);
    for (const FieldDescriptor *field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
            continue;
        }
        if (field->is_repeated()) {
            const int count = message.GetReflection()->FieldSize(message, field);
            for (int i = 0; i < count; ++i) {
                forEachOwnedHandle(
                    message.GetReflection()->GetRepeatedMessage(message, field, i), drop);
            }
        } else {
            forEachOwnedHandle(message.GetReflection()->GetMessage(message, field), drop);
        }
    }
}

} // namespace ffi_client

// A request whose answer is still to come. call() sets `awaited` and waits on the latch; send()
// leaves it false and may store `keepAlive`, which goes with the entry. `event` stays empty after
// a timeout or a shutdown, which is how call() tells those from an answer.
struct FfiClient::Pending
{
    FinishLatch latch;
    ArrivalHook hook;
    std::optional<proto::FfiEvent> event;
    QByteArray keepAlive;
    bool awaited = false;
};

FfiClient::FfiClient(std::unique_ptr<FfiTransport> transport, QObject *parent)
    : QObject(parent)
    , m_transport(std::move(transport))
{ }

FfiClient::~FfiClient()
{
    // Waiting calls go on, empty-handed, from the event loop.
    auto pending = std::move(m_pending);
    for (auto &[id, call] : pending) {
        // The entries were moved out of m_pending first, so nothing a woken call does to that map
        // can disturb this loop.
        Q_EMIT call->latch.finished();
    }
    m_listeners.clear();
    // The local `pending` lasts until the end of this body, so the `keepAlive` memory is still
    // there while the transport closes.
    m_transport.reset();
}

FfiClient *FfiClient::shared()
{
    if (!ffi_client::g_shared) {
        auto client = std::make_unique<FfiClient>(nullptr, QCoreApplication::instance());
        // load() takes the client's pointer, so the client is made first without a transport. If
        // load() throws, the unique_ptr deletes the client and g_shared stays null, so the next
        // call tries again.
        client->m_transport = FfiLibrary::load(client.get());
        ffi_client::g_shared = client.release();
    }
    return ffi_client::g_shared;
}

void FfiClient::disposeShared()
{
    // Does nothing when there is no client.
    delete ffi_client::g_shared.data();
}

proto::FfiResponse FfiClient::request(const proto::FfiRequest &message)
{
    if (!m_transport) {
        throw MediaRoomError("The media library is closed.");
    }
    const QByteArray answer
        = m_transport->request(QByteArray::fromStdString(message.SerializeAsString()));
    proto::FfiResponse response;
    // Partial: a required field the library leaves out costs that field, not the answer.
    if (!response.ParsePartialFromArray(answer.constData(), int(answer.size()))) {
        throw MediaRoomError("The media library's answer could not be read.");
    }
    return response;
}

QCoro::Task<proto::FfiEvent> FfiClient::call(
    proto::FfiRequest message, std::chrono::milliseconds limit, ArrivalHook onArrival)
{
    const std::optional<quint64> id = ffi_client::asyncIdOf(request(message));
    if (!id) {
        throw MediaRoomError("The media library's answer lacks its number.");
    }
    // Nothing suspends between the request and the filing of this entry, so an answer delivered
    // from the event loop cannot come first. The entry is shared because route() erases it from
    // the map while this coroutine still needs its latch and event.
    auto pending = std::make_shared<Pending>();
    pending->hook = std::move(onArrival);
    pending->awaited = true;
    m_pending[*id] = pending;

    // The client may be deleted during the wait; after it, members are reached only through
    // `self`.
    QPointer<FfiClient> self(this);
    co_await awaitSignal(&pending->latch, &FinishLatch::finished, limit);
    // The event decides, not the outcome of the wait, so an answer that arrived just as the limit
    // ran out still counts.
    if (!pending->event) {
        if (self) {
            // A late answer is then nobody's, and its handles are dropped on arrival.
            self->m_pending.erase(*id);
        }
        throw MediaRoomError(
            self ? "The media library did not answer in time." : "The media library is closed.");
    }
    co_return std::move(*pending->event);
}

void FfiClient::send(const proto::FfiRequest &message, QByteArray keepAlive)
{
    const std::optional<quint64> id = ffi_client::asyncIdOf(request(message));
    // Without an id no later event can be matched, and `keepAlive` is let go on return.
    if (id) {
        auto pending = std::make_shared<Pending>();
        pending->keepAlive = std::move(keepAlive);
        m_pending[*id] = pending;
    }
}

void FfiClient::listen(quint64 handle, FfiListener *listener)
{
    // The pointer is not owned, so a listener must call unlisten() before it dies. A second
    // listener on the same handle replaces the first.
    m_listeners[handle] = listener;
}

void FfiClient::unlisten(quint64 handle)
{
    m_listeners.erase(handle);
}

void FfiClient::dropHandle(quint64 id)
{
    // Does nothing once the transport is gone or for id 0.
    if (m_transport && id != 0) {
        m_transport->dropHandle(id);
    }
}

void FfiClient::dropOwned(const proto::FfiEvent &event)
{
    ffi_client::forEachOwnedHandle(event, [this](quint64 id) { dropHandle(id); });
}

void FfiClient::addSecrets(const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (!secret.isEmpty()) {
            // Counted, since two users may add the same text: added twice, it must be removed
            // twice before it leaves the list.
            ++m_secrets[secret];
        }
    }
}

void FfiClient::removeSecrets(const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        const auto found = m_secrets.find(secret);
        if (found != m_secrets.end() && --found.value() <= 0) {
            m_secrets.erase(found);
        }
    }
}

QString FfiClient::scrub(const QString &text) const
{
    return scrubMediaText(text, m_secrets.keys());
}

void FfiClient::deliver(const QByteArray &eventBytes)
{
    proto::FfiEvent event;
    // Partial parsing lets an event that lacks a required field through, so its handles still
    // reach an owner or are dropped.
    if (!event.ParsePartialFromArray(eventBytes.constData(), int(eventBytes.size()))) {
        zLog() << "media: an event of the media library could not be read";
        return;
    }
    route(event);
}

void FfiClient::route(proto::FfiEvent &event)
{
    quint64 handle = 0;
    switch (event.message_case()) {
    case proto::FfiEvent::kLogs:
        log(event);
        return;
    case proto::FfiEvent::kPanic:
        zLog() << "media: the media library failed: "
               << scrub(QString::fromStdString(event.panic().message()));
        return;
    case proto::FfiEvent::kRoomEvent:
        handle = event.room_event().room_handle();
        break;
    case proto::FfiEvent::kVideoStreamEvent:
        handle = event.video_stream_event().stream_handle();
        break;
    case proto::FfiEvent::kAudioStreamEvent:
        handle = event.audio_stream_event().stream_handle();
        break;
    default: {
        const std::optional<quint64> id = ffi_client::asyncIdOf(event);
        const auto found = id ? m_pending.find(*id) : m_pending.end();
        if (found == m_pending.end()) {
            releaseOrphan(event);
            return;
        }
        // This copy keeps the entry alive after the erase. Erasing before the hook runs lets the
        // hook send requests of its own, which may change the map and make `found` stale.
        const std::shared_ptr<Pending> pending = found->second;
        m_pending.erase(found);
        // A missing hook counts as one that returns false. An unclaimed room connection is then
        // also left, not just dropped.
        if (!(pending->hook && pending->hook(event))) {
            releaseOrphan(event);
        }
        // The handles are taken or dropped by now: the event given to call() still shows their ids
        // but passes on no ownership.
        if (pending->awaited) {
            pending->event = std::move(event);
        }
        Q_EMIT pending->latch.finished();
        return;
    }
    }
    const auto listener = m_listeners.find(handle);
    if (listener != m_listeners.end()) {
        listener->second->onFfiEvent(event);
    } else {
        releaseOrphan(event);
    }
}

void FfiClient::releaseOrphan(proto::FfiEvent &event)
{
    // A room that connected for nobody would stay in the class: leave it before letting go.
    if (event.has_connect() && event.connect().has_result()) {
        proto::FfiRequest leave;
        leave.mutable_disconnect()->set_room_handle(event.connect().result().room().handle().id());
        try {
            // The answer to this disconnect comes back through route() as an event without a
            // connect result, so it cannot start another round.
            send(leave);
        } catch (const MediaRoomError &) {
            // Dropping the room's handle below ends it all the same.
        }
    }
    // Comes last because the disconnect above names the room by a handle that must still exist.
    dropOwned(event);
}

void FfiClient::log(const proto::FfiEvent &event) const
{
    for (const proto::LogRecord &record : event.logs().records()) {
        // Lower levels are more severe, so warnings and errors pass.
        if (record.level() <= proto::LOG_WARN) {
            zLog() << "media: "
                   << scrub(QString::fromStdString(record.target()) + QStringLiteral(": ")
                          + QString::fromStdString(record.message()));
        }
    }
}

} // namespace media_engine
