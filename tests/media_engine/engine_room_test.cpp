/*
 * Tests EngineRoom without the real media library: a fake transport answers its requests, and the
 * tests build the library's events by hand and deliver them as serialized bytes. Each test
 * connects a room, matches its answer to the request by async id, and checks the signals, the
 * room's contents and the requests sent. Handles are tracked throughout, so most tests end by
 * proving that each one given out came back exactly once. The transport belongs to the client, and
 * both are made anew for every test.
 */
#include "core/media/engine/ffi/ffi_client.h"
#include "core/media/engine/ffi/ffi_handle.h"
#include "core/media/engine/ffi/ffi_transport.h"
#include "core/media/engine/room/engine_room.h"
#include "media_engine/media_test_support.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

#include "ffi.pb.h"

#include <algorithm>

namespace proto = livekit::proto;
using media_engine::EngineRoom;
using media_engine::FfiClient;
using media_engine::FfiHandle;
using media_test::failureOf;
using media_test::follow;
using media_test::kConnectText;
using media_test::Outcome;

namespace {

/// Answers in place of the media library and keeps count of the handles it gave out and got
/// back. Handles of the events a test builds count as given out too (see `handle`).
class FakeLibrary : public media_engine::FfiTransport
{
public:
    QByteArray request(const QByteArray &bytes) override
    {
        proto::FfiRequest request;
        // The partial forms of parsing and serializing accept messages whose required fields are
        // unset, so the fakes need to fill in only what a test uses.
        request.ParsePartialFromArray(bytes.constData(), int(bytes.size()));
        requests.append(request);
        proto::FfiResponse response;
        switch (request.message_case()) {
        case proto::FfiRequest::kConnect:
            // Answers to connect and disconnect arrive later as events bearing this id. Right
            // after such a request it equals nextAsync - 1: the first connect gets 1000, and a
            // disconnect after it 1001.
            response.mutable_connect()->set_async_id(nextAsync++);
            break;
        case proto::FfiRequest::kDisconnect:
            response.mutable_disconnect()->set_async_id(nextAsync++);
            break;
        case proto::FfiRequest::kNewVideoStream:
            // The stream's handle is issued while the request is being answered, so straight
            // afterwards it is the last entry of `issued`.
            response.mutable_new_video_stream()->mutable_stream()->mutable_handle()->set_id(
                handle());
            break;
        default:
            response.mutable_ready_for_room_event();
            break;
        }
        return QByteArray::fromStdString(response.SerializePartialAsString());
    }
    // Only records the id, so a handle dropped twice appears twice and can be noticed.
    void dropHandle(quint64 id) override { dropped.append(id); }

    quint64 handle()
    {
        issued.append(nextHandle);
        return nextHandle++;
    }
    [[nodiscard]] int count(proto::FfiRequest::MessageCase kind) const
    {
        return int(std::count_if(requests.begin(), requests.end(),
            [kind](const auto &r) { return r.message_case() == kind; }));
    }

    QList<proto::FfiRequest> requests;
    QList<quint64> issued;
    QList<quint64> dropped;
    quint64 nextHandle = 1;
    quint64 nextAsync = 1000;
};

// A fixed id lets roomEvent() address the room without being told its handle. It lies well above
// the handles counted up from 1 in these tests, so the two do not collide.
constexpr quint64 kRoomHandle = 500;

void deliver(FfiClient &client, const proto::FfiEvent &event)
{
    client.deliver(QByteArray::fromStdString(event.SerializePartialAsString()));
}

void owned(proto::FfiOwnedHandle *handle, FakeLibrary &library)
{
    // Issuing through the library puts the handle on the list of those that must be dropped again.
    handle->set_id(library.handle());
}

void participant(
    proto::OwnedParticipant *out, FakeLibrary &library, const char *identity, const char *name)
{
    owned(out->mutable_handle(), library);
    out->mutable_info()->set_identity(identity);
    out->mutable_info()->set_name(name);
}

void publication(proto::OwnedTrackPublication *out, FakeLibrary &library, const char *sid,
    proto::TrackKind kind, proto::TrackSource source)
{
    owned(out->mutable_handle(), library);
    out->mutable_info()->set_sid(sid);
    out->mutable_info()->set_kind(kind);
    out->mutable_info()->set_source(source);
}

// Builds a successful answer with the local participant and one remote who publishes a camera and
// a microphone. On a new library it issues five handles: 500 for the room, 1 for "me", 2 for
// Amina, 3 and 4 for her tracks.
proto::FfiEvent connected(FakeLibrary &library, quint64 asyncId)
{
    proto::FfiEvent event;
    auto *connect = event.mutable_connect();
    connect->set_async_id(asyncId);
    auto *result = connect->mutable_result();
    library.issued.append(kRoomHandle);
    result->mutable_room()->mutable_handle()->set_id(kRoomHandle);
    participant(result->mutable_local_participant(), library, "me", "Me");
    auto *amina = result->add_participants();
    participant(amina->mutable_participant(), library, "amina", "Amina");
    publication(
        amina->add_publications(), library, "TR_cam", proto::KIND_VIDEO, proto::SOURCE_CAMERA);
    publication(
        amina->add_publications(), library, "TR_mic", proto::KIND_AUDIO, proto::SOURCE_MICROPHONE);
    return event;
}

proto::FfiEvent roomEvent()
{
    proto::FfiEvent event;
    event.mutable_room_event()->set_room_handle(kRoomHandle);
    return event;
}

/// The room as a line: each remote with its publications, then who speaks.
QString describe(const EngineRoom &room)
{
    // A speaking participant is marked with an asterisk and video comes before audio, as in
    // "Amina*{TR_cam,TR_mic}". "+shown" means that the publication has a track to display.
    QStringList parts;
    for (const MediaParticipant &p : room.remoteParticipants()) {
        QStringList tracks;
        for (const MediaVideoPublication &v : p.video) {
            tracks << v.trackId + (v.track ? "+shown" : "") + (v.muted ? "+muted" : "");
        }
        for (const MediaAudioPublication &a : p.audio) {
            tracks << a.trackId + (a.muted ? "+muted" : "");
        }
        parts << p.name + (p.isSpeaking ? "*" : "") + "{" + tracks.join(',') + "}";
    }
    return parts.join(' ');
}

EngineRoom::Options optionsFor(FfiClient *client)
{
    return EngineRoom::Options { [client] { return client; }, false };
}

} // namespace

class EngineRoomTest : public QObject
{
    Q_OBJECT

private:
    // Borrowed: the client owns the library, so this pointer is valid only until cleanup() resets
    // the client.
    FakeLibrary *m_library = nullptr;
    std::unique_ptr<FfiClient> m_client;
    // The live count is shared by all handles, so a test compares with its value at the start and
    // not with zero.
    int m_handlesBefore = 0;

    /// Connects the room and lets the fake library answer with `connected`.
    void join(EngineRoom &room)
    {
        Outcome outcome;
        auto running = follow(room.connectToRoom("wss://media.example", "token", {}), &outcome);
        // The answer must carry the id of the connect request just sent, so nothing that takes a
        // new async id may come between these two lines.
        deliver(*m_client, connected(*m_library, m_library->nextAsync - 1));
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.error);
    }

    void verifyEveryHandleDroppedOnce()
    {
        // Sorted copies are compared because the order of dropping does not matter, while the
        // number does: a lost handle makes the dropped list shorter, a double drop makes it
        // longer.
        QList<quint64> issued = m_library->issued;
        QList<quint64> dropped = m_library->dropped;
        std::sort(issued.begin(), issued.end());
        std::sort(dropped.begin(), dropped.end());
        QCOMPARE(dropped, issued);
        QCOMPARE(FfiHandle::liveCount(), m_handlesBefore);
    }

private Q_SLOTS:
    // Qt Test calls this before each test and cleanup() after it, also when the test has failed.
    void init()
    {
        auto library = std::make_unique<FakeLibrary>();
        m_library = library.get();
        m_client = std::make_unique<FfiClient>(std::move(library));
        m_handlesBefore = FfiHandle::liveCount();
    }

    void cleanup() { m_client.reset(); }

    void eventsBecomeTheRoomsSignalsInOrder()
    {
        // Held by pointer so that the room can be destroyed before the handles are checked at the
        // end.
        auto room = std::make_unique<EngineRoom>(optionsFor(m_client.get()));
        QSignalSpy changed(room.get(), &MediaRoom::changed);
        QSignalSpy disconnected(room.get(), &MediaRoom::disconnected);
        join(*room);
        // The whole connection, with its participants and tracks, is announced by a single signal.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(room->localParticipant()->identity, QStringLiteral("me"));
        QCOMPARE(describe(*room), QStringLiteral("Amina{TR_cam,TR_mic}"));
        QCOMPARE(m_library->count(proto::FfiRequest::kReadyForRoomEvent), 1);

        // A red pixel, then white, in rows of 16 bytes: a frame the library hands over.
        QByteArray pixels(16 * 2, char(0xff));
        // The pixel's bytes become ff 00 00 ff, opaque red in RGBA order. Three pixels fill only
        // 12 of a row's 16 bytes, so the reader has to advance by the stride and not by the width.
        pixels[1] = pixels[2] = 0;

        struct Step
        {
            const char *what;
            // A function and not a finished list, because a step's events are built only when its
            // turn comes. The frame step needs the handle of the stream that the step before it
            // has opened.
            std::function<QList<proto::FfiEvent>()> events;
            QString room;
        };
        // The steps build on one another: each starts from the room its predecessor left, so their
        // order cannot be changed freely.
        const QList<Step> steps {
            { "joined and published, in one turn: one signal",
                [&] {
                    auto joined = roomEvent();
                    participant(joined.mutable_room_event()
                                    ->mutable_participant_connected()
                                    ->mutable_info(),
                        *m_library, "baraka", "Baraka");
                    auto published = roomEvent();
                    auto *track = published.mutable_room_event()->mutable_track_published();
                    track->set_participant_identity("baraka");
                    publication(track->mutable_publication(), *m_library, "TR_scr",
                        proto::KIND_VIDEO, proto::SOURCE_SCREENSHARE);
                    // Both events are delivered without returning to the event loop in between,
                    // and the room answers them with one signal.
                    return QList { joined, published };
                },
                "Amina{TR_cam,TR_mic} Baraka{TR_scr}" },
            { "subscribed: opens a stream, nothing to show yet",
                [&] {
                    auto event = roomEvent();
                    auto *subscribed = event.mutable_room_event()->mutable_track_subscribed();
                    subscribed->set_participant_identity("baraka");
                    owned(subscribed->mutable_track()->mutable_handle(), *m_library);
                    subscribed->mutable_track()->mutable_info()->set_sid("TR_scr");
                    return QList { event };
                },
                "Amina{TR_cam,TR_mic} Baraka{TR_scr}" },
            { "first frame: the track shows",
                [&] {
                    proto::FfiEvent event;
                    auto *stream = event.mutable_video_stream_event();
                    // Read before the buffer below gets its own handle, because the last issued
                    // one is then still the stream's. Counting on from the connection, Baraka has
                    // 5, his publication 6, the track 7, the stream 8 and the buffer 9.
                    stream->set_stream_handle(m_library->issued.last());
                    auto *buffer = stream->mutable_frame_received()->mutable_buffer();
                    owned(buffer->mutable_handle(), *m_library);
                    buffer->mutable_info()->set_type(proto::RGBA);
                    buffer->mutable_info()->set_width(3);
                    buffer->mutable_info()->set_height(2);
                    buffer->mutable_info()->set_stride(16);
                    // The event carries only the address of the pixels, so the array has to stay
                    // alive and unmoved while the frame is read.
                    buffer->mutable_info()->set_data_ptr(
                        reinterpret_cast<quint64>(pixels.constData()));
                    return QList { event };
                },
                "Amina{TR_cam,TR_mic} Baraka{TR_scr+shown}" },
            { "muted",
                [&] {
                    auto event = roomEvent();
                    event.mutable_room_event()->mutable_track_muted()->set_participant_identity(
                        "baraka");
                    event.mutable_room_event()->mutable_track_muted()->set_track_sid("TR_scr");
                    return QList { event };
                },
                "Amina{TR_cam,TR_mic} Baraka{TR_scr+shown+muted}" },
            { "speaking",
                [&] {
                    auto event = roomEvent();
                    event.mutable_room_event()
                        ->mutable_active_speakers_changed()
                        ->add_participant_identities("amina");
                    return QList { event };
                },
                "Amina*{TR_cam,TR_mic} Baraka{TR_scr+shown+muted}" },
            { "left",
                [&] {
                    auto event = roomEvent();
                    event.mutable_room_event()
                        ->mutable_participant_disconnected()
                        ->set_participant_identity("amina");
                    return QList { event };
                },
                "Baraka{TR_scr+shown+muted}" },
        };
        for (const Step &step : steps) {
            // The count is taken afresh for every step and must rise by exactly one, however many
            // events the step delivers. The subscribed step signals too, although its description
            // stays the same.
            const int before = changed.count();
            for (const proto::FfiEvent &event : step.events()) {
                deliver(*m_client, event);
            }
            QTRY_COMPARE_WITH_TIMEOUT(changed.count(), before + 1, 2000);
            QVERIFY2(describe(*room) == step.room, step.what);
        }
        // Amina left in the last step, so the first remote is Baraka and his first video is the
        // shared screen.
        const auto stage = room->remoteParticipants().front().video.front().track;
        const QImage frame = stage->frame();
        QCOMPARE(frame.size(), QSize(3, 2));
        QCOMPARE(frame.pixelColor(0, 0), QColor(Qt::red));

        // The server ends the class: once, however it says so.
        for (int i = 0; i < 2; ++i) {
            auto ended = roomEvent();
            ended.mutable_room_event()->mutable_disconnected()->set_reason(proto::ROOM_DELETED);
            deliver(*m_client, ended);
        }
        QTRY_COMPARE(disconnected.count(), 1);
        QVERIFY(room->remoteParticipants().isEmpty());
        QVERIFY(!room->localParticipant());
        // Gives a second signal the chance to arrive before the count is checked again; without
        // this turn of the event loop a late one would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(disconnected.count(), 1);
        // The room must be gone before the check, so that handles it still holds are dropped as
        // well.
        room.reset();
        verifyEveryHandleDroppedOnce();
    }

    void leavingEndsTheSessionOnce()
    {
        EngineRoom room(optionsFor(m_client.get()));
        QSignalSpy disconnected(&room, &MediaRoom::disconnected);
        join(room);
        Outcome outcome;
        auto leaving = follow(room.disconnectFromRoom(), &outcome);
        // The request has gone out by the time the call returns, before anything is awaited. The
        // answer below can therefore take the latest async id.
        QCOMPARE(m_library->count(proto::FfiRequest::kDisconnect), 1);
        proto::FfiEvent answer;
        answer.mutable_disconnect()->set_async_id(m_library->nextAsync - 1);
        deliver(*m_client, answer);
        QTRY_VERIFY(outcome.done);
        QTRY_COMPARE(disconnected.count(), 1);
        // Disposing after leaving must finish without an error, send no further disconnect and
        // give no second signal.
        runDisposeTwice(room);
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(m_library->count(proto::FfiRequest::kDisconnect), 1);
        // The room is still in scope here, so the handles were given back by leaving and disposing
        // and not by its destructor.
        verifyEveryHandleDroppedOnce();
    }

    void aRoomClosedWhileConnectingLeavesNothingBehind()
    {
        auto room = std::make_unique<EngineRoom>(optionsFor(m_client.get()));
        Outcome outcome;
        auto connecting = follow(room->connectToRoom("wss://media.example", "token", {}), &outcome);
        // Destroyed while the connect request is still unanswered. The success that follows finds
        // no room, and the caller gets the ordinary connection failure.
        room.reset();
        deliver(*m_client, connected(*m_library, m_library->nextAsync - 1));
        QTRY_VERIFY(outcome.done);
        QCOMPARE(failureOf(outcome), kConnectText);
        // The connection that came for nobody is left at once.
        QCOMPARE(m_library->count(proto::FfiRequest::kDisconnect), 1);
        QCOMPARE(m_library->requests.last().disconnect().room_handle(), kRoomHandle);
        // The late answer brought five handles that no room took over; they must be dropped all
        // the same.
        verifyEveryHandleDroppedOnce();
    }

    void aRefusedConnectionFailsWithTheConnectionText()
    {
        EngineRoom room(optionsFor(m_client.get()));
        QSignalSpy disconnected(&room, &MediaRoom::disconnected);
        Outcome outcome;
        auto connecting = follow(room.connectToRoom("wss://media.example", "token", {}), &outcome);
        proto::FfiEvent refused;
        refused.mutable_connect()->set_async_id(m_library->nextAsync - 1);
        // The engine's own wording stays inside: the caller sees only the general connection text.
        refused.mutable_connect()->set_error("engine: signal failure: 401 Unauthorized");
        deliver(*m_client, refused);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(failureOf(outcome), kConnectText);
        QVERIFY(!room.localParticipant());
        QCoreApplication::processEvents();
        // A room that was never connected cannot be disconnected, so a refusal is reported through
        // the failed call alone.
        QCOMPARE(disconnected.count(), 0);
        verifyEveryHandleDroppedOnce();
    }

    void connectSendsTheJoinsIceServers()
    {
        EngineRoom room(optionsFor(m_client.get()));
        MediaConnectOptions options;
        options.relayOnly = true;
        // One server has two addresses and credentials, the other a single address and none. The
        // missing user name must stay unset in the request, which is why has_username() is checked
        // and not an empty string.
        options.iceServers
            = { { { "turn:a.example:3478", "turns:a.example:5349" }, "user", "pass" },
                  { { "stun:b.example" }, std::nullopt, std::nullopt } };
        Outcome outcome;
        auto connecting
            = follow(room.connectToRoom("https://media.example/", "token", options), &outcome);
        const proto::ConnectRequest request = m_library->requests.first().connect();
        // The address was given as https and has to be sent as wss, with host and path unchanged.
        QCOMPARE(request.url(), "wss://media.example/");
        QCOMPARE(request.token(), "token");
        QVERIFY(request.options().auto_subscribe());
        const proto::RtcConfig &rtc = request.options().rtc_config();
        QCOMPARE(rtc.ice_transport_type(), proto::TRANSPORT_RELAY);
        QCOMPARE(rtc.ice_servers_size(), 2);
        QCOMPARE(rtc.ice_servers(0).urls_size(), 2);
        QCOMPARE(rtc.ice_servers(0).username(), "user");
        QCOMPARE(rtc.ice_servers(0).password(), "pass");
        QCOMPARE(rtc.ice_servers(1).urls(0), "stun:b.example");
        QVERIFY(!rtc.ice_servers(1).has_username());
        // The connection is answered although the request is all that matters here, so that the
        // call finishes before the room and the outcome it writes to go out of scope.
        deliver(*m_client, connected(*m_library, m_library->nextAsync - 1));
        QTRY_VERIFY(outcome.done);
    }

private:
    void runDisposeTwice(EngineRoom &room)
    {
        for (int i = 0; i < 2; ++i) {
            // Each round waits for its own outcome, so the second dispose() meets a room whose
            // first one has already finished.
            Outcome outcome;
            auto disposing = follow(room.dispose(), &outcome);
            QTRY_VERIFY(outcome.done);
            QVERIFY(!outcome.error);
        }
    }
};

ZELQA_TEST(EngineRoomTest);
#include "engine_room_test.moc"
