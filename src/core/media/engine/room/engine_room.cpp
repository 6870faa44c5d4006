/*
 * Runs one live class session from connecting to its end and turns the user's microphone, camera
 * and screen into published tracks. The phase only moves forward, from Idle towards Ended, so an
 * object serves one session. The connect answer enters through adopt(), later events go through
 * onFfiEvent() into RoomState, and local frames go to a source and, for pictures, to a preview.
 * The ways out of a session meet in endSession(), and changes reach the screen as a queued
 * changed(). Code that uses the room after a wait first checks a QPointer to it, because the room
 * may be destroyed meanwhile.
 */
#include "core/media/engine/room/engine_room.h"

#include "core/log.h"
#include "core/media/engine/capture/camera_capture.h"
#include "core/media/engine/capture/capture_sources.h"
#include "core/media/engine/capture/microphone_capture.h"
#include "core/media/engine/capture/screen_capture.h"
#include "core/media/engine/convert/video_buffers.h"
#include "core/media/engine/room/local_publication.h"
#include "core/media/engine/room/room_state.h"
#include "core/media/engine/room/signalling_url.h"
#include "core/media/engine/video/engine_video_track.h"
#include "core/media/engine/video/video_convert.h"

#include <QMediaDevices>
#include <QMetaObject>
#include <QVideoFrame>

#include "ffi.pb.h"

namespace media_engine {

namespace proto = livekit::proto;
using namespace std::chrono_literals;

namespace engine_room {

// What the user is told; the library's own reasons go to the log.
const char *const kConnectText
    = "Could not connect to the live class. Check your internet connection and try again.";
const char *const kMicrophoneText
    = "Microphone could not be turned on. Allow microphone access for Zelqa.";
const char *const kCameraText = "Camera could not be turned on. Allow camera access for Zelqa.";
const char *const kShareText = "Screen sharing could not start. Allow Zelqa to record or cast "
                               "the screen and try again.";

// The library gives up on an unreachable server well before these; they only bound a library
// that never answers.
constexpr auto kConnectLimit = 60s;
constexpr auto kLeaveLimit = 10s;
// The user's own picture is redrawn at most this often.
constexpr qint64 kPreviewIntervalMs = 66;

} // namespace engine_room

EngineRoom::EngineRoom(Options options, QObject *parent)
    : MediaRoom(parent)
    , m_options(std::move(options))
{
    // Started once here, because nowUs() stamps camera and screen frames with the microseconds
    // since this moment: 2,500,000 ns give 2500.
    m_clock.start();
}

EngineRoom::~EngineRoom()
{
    // In these two phases adopt() has filled m_room, so there is a session to leave. A destructor
    // cannot wait for an answer, hence send() and not the awaited call() of disconnectFromRoom().
    if ((m_phase == Phase::Connected || m_phase == Phase::Leaving) && m_client && m_room) {
        // Leave the class even though nobody waits for it any more.
        proto::FfiRequest leave;
        leave.mutable_disconnect()->set_room_handle(m_room.id());
        try {
            m_client->send(leave);
        } catch (const MediaRoomError &) {
            // Dropping the room's handle below ends it all the same.
        }
    }
    // No disconnected() is due from an object being destroyed, and Qt discards the queued
    // changed() along with its receiver.
    endSession(false);
}

QCoro::Task<> EngineRoom::connectToRoom(QString url, QString token, MediaConnectOptions options)
{
    // Nothing sets the phase back to Idle, so a room that has ended cannot connect again. A call
    // refused by the checks up to the client leaves the phase alone and may be repeated.
    if (m_phase != Phase::Idle) {
        throw MediaRoomError(engine_room::kConnectText);
    }
    const std::optional<QString> address = signallingUrl(url, m_options.allowPlainLoopback);
    if (!address || token.isEmpty()) {
        zLog() << "media: refused to connect to " << loggableUrl(url);
        throw MediaRoomError(engine_room::kConnectText);
    }
    try {
        m_client = m_options.client ? m_options.client() : FfiClient::shared();
    } catch (const MediaRoomError &error) {
        zLog() << "media: " << error.what();
    }
    if (!m_client) {
        throw MediaRoomError(engine_room::kConnectText);
    }
    FfiClient *client = m_client;
    m_phase = Phase::Connecting;
    m_state = std::make_unique<RoomState>(client, [this] { scheduleChanged(); });

    proto::FfiRequest request;
    auto *connect = request.mutable_connect();
    connect->set_url(address->toStdString());
    connect->set_token(token.toStdString());
    auto *roomOptions = connect->mutable_options();
    roomOptions->set_auto_subscribe(options.autoSubscribe);
    auto *rtc = roomOptions->mutable_rtc_config();
    rtc->set_ice_transport_type(options.relayOnly ? proto::TRANSPORT_RELAY : proto::TRANSPORT_ALL);
    // The token, user names and credentials are collected while the request is built and given to
    // the client before it is sent, so that scrub() knows them if an error text repeats one.
    // endSession() takes the same list back.
    m_secrets = { token };
    for (const MediaIceServer &server : options.iceServers) {
        auto *ice = rtc->add_ice_servers();
        for (const QString &iceUrl : server.urls) {
            ice->add_urls(iceUrl.toStdString());
        }
        if (server.username) {
            ice->set_username(server.username->toStdString());
            m_secrets.append(*server.username);
        }
        if (server.credential) {
            ice->set_password(server.credential->toStdString());
            m_secrets.append(*server.credential);
        }
    }
    client->addSecrets(m_secrets);
    zLog() << "media: connecting to " << loggableUrl(*address);

    // The hook below and the code after the wait may run when the room is gone; self is null then,
    // where this would dangle.
    QPointer<EngineRoom> self(this);
    // g++ 12 destroys the temporaries of a co_await expression twice: each task is made first.
    FfiClient::ArrivalHook adoptConnection
        = [self](proto::FfiEvent &event) { return self && self->adopt(event); };
    auto connecting = client->call(request, engine_room::kConnectLimit, std::move(adoptConnection));
    proto::FfiEvent answer;
    try {
        answer = co_await std::move(connecting);
    } catch (const MediaRoomError &error) {
        zLog() << "media: " << error.what();
        if (self) {
            self->endSession(false);
        }
        throw MediaRoomError(engine_room::kConnectText);
    }
    if (!self) {
        throw MediaRoomError(engine_room::kConnectText);
    }
    if (!answer.connect().has_result()) {
        zLog() << "media: could not connect: "
               << (m_client ? m_client->scrub(QString::fromStdString(answer.connect().error()))
                            : QString());
        endSession(false);
        throw MediaRoomError(engine_room::kConnectText);
    }
    // Set by disconnectFromRoom() during the wait. With the phase moved on by adopt(), calling
    // that method again now really leaves, and the throw tells the caller that no usable
    // connection came of it.
    if (m_leaveWhenConnected) {
        // Left while still connecting: the fresh session goes at once.
        auto leaving = disconnectFromRoom();
        co_await std::move(leaving);
        throw MediaRoomError(engine_room::kConnectText);
    }
}

// Takes over the session that the connect answer brings; true is returned only once m_room owns
// the room's handle. An answer with an error, or one for a room no longer connecting, is left
// untouched.
bool EngineRoom::adopt(proto::FfiEvent &event)
{
    if (!event.connect().has_result() || !m_client || m_phase != Phase::Connecting) {
        return false;
    }
    const auto &result = event.connect().result();
    m_room = FfiHandle(m_client, result.room().handle().id());
    m_state->adopt(result);
    // Has to come before the ready request below, or the first events could find no listener.
    m_client->listen(m_room.id(), this);
    m_phase = Phase::Connected;
    // Events of the room come once we listen.
    proto::FfiRequest ready;
    ready.mutable_ready_for_room_event()->set_room_handle(m_room.id());
    try {
        m_client->request(ready);
    } catch (const MediaRoomError &error) {
        zLog() << "media: " << error.what();
    }
    scheduleChanged();
    return true;
}

// Acts by phase: while Connecting it only leaves a note for connectToRoom(), and in Idle, Leaving
// or Ended it returns at once, so a second call does not wait for the first.
QCoro::Task<> EngineRoom::disconnectFromRoom()
{
    if (m_phase == Phase::Connecting) {
        m_leaveWhenConnected = true;
        co_return;
    }
    if (m_phase != Phase::Connected) {
        co_return;
    }
    if (!m_client) {
        // The library is gone, and the session with it.
        endSession(true);
        co_return;
    }
    // Makes connected() false, so device switches are refused from here on. The devices go off
    // before the wait, not up to 10 seconds later.
    m_phase = Phase::Leaving;
    releaseLocalMedia();
    scheduleChanged();
    proto::FfiRequest leave;
    leave.mutable_disconnect()->set_room_handle(m_room.id());
    leave.mutable_disconnect()->set_reason(proto::CLIENT_INITIATED);
    QPointer<EngineRoom> self(this);
    try {
        auto leaving = m_client->call(leave, engine_room::kLeaveLimit);
        co_await std::move(leaving);
    } catch (const MediaRoomError &error) {
        zLog() << "media: " << error.what();
    }
    // Reached after a refusal or a timeout too. If the library's own end event came first,
    // endSession() has already run and this second call emits nothing.
    if (self) {
        endSession(true);
    }
}

// From Idle this goes straight to Ended, after which connectToRoom() throws. While Connecting, the
// end is left to connectToRoom(), which finds the note once its answer comes.
QCoro::Task<> EngineRoom::dispose()
{
    QPointer<EngineRoom> self(this);
    auto leaving = disconnectFromRoom();
    co_await std::move(leaving);
    if (self && m_phase != Phase::Connecting) {
        endSession(false);
    }
}

// The old phase is read first, since it decides about the signals; a repeated call finds Ended and
// emits nothing. A failed connect was never in session, so its caller learns of it from the
// exception alone. unlisten() needs the room's id and therefore precedes m_room.reset(), which
// sets it to 0.
void EngineRoom::endSession(bool notify)
{
    const bool wasInSession = m_phase == Phase::Connected || m_phase == Phase::Leaving;
    m_phase = Phase::Ended;
    releaseLocalMedia();
    if (m_client && m_room) {
        m_client->unlisten(m_room.id());
    }
    if (m_state) {
        m_state->clear();
    }
    m_room.reset();
    if (m_client) {
        m_client->removeSecrets(m_secrets);
    }
    m_secrets.clear();
    if (wasInSession) {
        scheduleChanged();
    }
    if (wasInSession && notify && !m_disconnectedSent) {
        m_disconnectedSent = true;
        // From the event loop: the screen may let go of the room in its slot.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT disconnected(); }, Qt::QueuedConnection);
    }
}

void EngineRoom::releaseLocalMedia()
{
    m_microphone.reset();
    m_camera.reset();
    m_screen.reset();
}

// Folds a burst of changes into one signal: three calls before the event loop runs give one
// changed().
void EngineRoom::scheduleChanged()
{
    if (m_changeQueued) {
        return;
    }
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a slot which alters the room can queue the next
            // one.
            m_changeQueued = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void EngineRoom::onFfiEvent(proto::FfiEvent &event)
{
    // Without a state nobody would take over the handles an event carries, so the client drops
    // them.
    if (!m_state) {
        if (m_client) {
            m_client->dropOwned(event);
        }
        return;
    }
    switch (m_state->apply(event)) {
    case RoomState::Outcome::Changed:
        scheduleChanged();
        break;
    case RoomState::Outcome::Ended:
        zLog() << "media: the live class session ended";
        endSession(true);
        break;
    case RoomState::Outcome::Unchanged:
        break;
    }
}

QList<MediaParticipant> EngineRoom::remoteParticipants() const
{
    // m_state is kept after the session, so the phase has to decide as well; while Leaving, the
    // others remain listed.
    if (!m_state || (m_phase != Phase::Connected && m_phase != Phase::Leaving)) {
        return {};
    }
    return m_state->remoteParticipants();
}

std::optional<MediaParticipant> EngineRoom::localParticipant() const
{
    if (!m_state || (m_phase != Phase::Connected && m_phase != Phase::Leaving)) {
        return std::nullopt;
    }
    MediaParticipant me;
    me.identity = m_state->localIdentity();
    me.name = m_state->localName();
    me.isSpeaking = m_state->isSpeaking(me.identity);
    if (m_microphone) {
        me.audio.append(
            MediaAudioPublication { m_microphone->track->sid, m_microphone->track->muted });
    }
    // A muted camera stays listed with its sid but hands out no picture, or its last frame could
    // stay on show. Before the first frame there is no picture either.
    const auto shown = [](const Video &video) {
        return video.preview->hasFrame() && !video.track->muted ? video.preview : nullptr;
    };
    if (m_camera) {
        me.video.append(MediaVideoPublication { m_camera->track->sid, MediaSourceKind::Camera,
            m_camera->track->muted, shown(*m_camera) });
    }
    if (m_screen) {
        me.video.append(MediaVideoPublication {
            m_screen->track->sid, MediaSourceKind::ScreenShare, false, shown(*m_screen) });
    }
    return me;
}

bool EngineRoom::isMicrophoneEnabled() const
{
    // Switching off mutes the track and keeps m_microphone for the next start, so its presence
    // alone does not mean it is on.
    return m_microphone && !m_microphone->track->muted;
}

bool EngineRoom::isCameraEnabled() const
{
    return m_camera && !m_camera->track->muted;
}

bool EngineRoom::isScreenShareEnabled() const
{
    // Unlike the two devices, a share is not kept muted: stopScreenShare() empties m_screen.
    return m_screen.has_value();
}

// turnOff and turnOn are taken by value, so they live in the coroutine's frame across the wait.
// Asking for the state already in force returns before the connection check: switching off a
// silent microphone after the class has ended does not throw.
QCoro::Task<> EngineRoom::switchDevice(bool enabled, bool isOn, const char *failure,
    std::function<void()> turnOff, std::function<QCoro::Task<>()> turnOn)
{
    if (enabled == isOn) {
        co_return;
    }
    if (!connected()) {
        throw MediaRoomError(failure);
    }
    QPointer<EngineRoom> self(this);
    try {
        if (enabled) {
            auto starting = turnOn();
            co_await std::move(starting);
        } else {
            turnOff();
        }
    } catch (const MediaRoomError &error) {
        zLog() << "media: " << error.what();
        throw MediaRoomError(failure);
    }
    if (self) {
        scheduleChanged();
    }
}

QCoro::Task<> EngineRoom::setMicrophoneEnabled(bool enabled)
{
    return switchDevice(
        enabled, isMicrophoneEnabled(), engine_room::kMicrophoneText,
        [this] {
            // Runs only when isOn was true, so m_microphone is set. Muting comes first: if it
            // throws, the capture is still running and the microphone stays on as before.
            muteLocalTrack(m_client, *m_microphone->track, true);
            m_microphone->capture->stop();
        },
        [this] { return turnMicrophoneOn(); });
}

QCoro::Task<> EngineRoom::setCameraEnabled(bool enabled)
{
    return switchDevice(
        enabled, isCameraEnabled(), engine_room::kCameraText,
        [this] {
            muteLocalTrack(m_client, *m_camera->track, true);
            m_camera->capture->stop();
        },
        [this] { return turnCameraOn(); });
}

QCoro::Task<> EngineRoom::turnMicrophoneOn()
{
    if (m_microphone) {
        // Once published, the track is reused. The device starts before the track is unmuted, and
        // if either step fails it is stopped again, so the microphone stays off.
        try {
            m_microphone->capture->start();
            muteLocalTrack(m_client, *m_microphone->track, false);
        } catch (const MediaRoomError &) {
            m_microphone->capture->stop();
            throw;
        }
        co_return;
    }
    auto capture = std::make_unique<MicrophoneCapture>(QMediaDevices::defaultAudioInput());
    capture->start();
    const QAudioFormat format = capture->format();
    auto source
        = std::make_unique<LocalAudioSource>(m_client, format.sampleRate(), format.channelCount());
    QPointer<EngineRoom> self(this);
    auto publishing = publishLocalTrack(m_client, m_state->localHandle(), source->handle(),
        PublishSettings { LocalSource::Microphone });
    std::shared_ptr<LocalTrack> track = co_await std::move(publishing);
    // The session may have ended during the wait; filling m_microphone then would hold the device
    // open in an ended room.
    if (!self || !self->connected()) {
        throw MediaRoomError("The room closed meanwhile.");
    }
    // Remains valid when source is moved into m_microphone below: the unique_ptr moves, the object
    // does not.
    LocalAudioSource *feed = source.get();
    connect(capture.get(), &MicrophoneCapture::frame, this, [feed](const QByteArray &samples) {
        try {
            feed->push(samples);
        } catch (const MediaRoomError &) {
            // A lost frame is a click at worst.
        }
    });
    // Queued: the device is not let go of inside its own signal.
    connect(
        capture.get(), &MicrophoneCapture::lost, this, [this] { turnOffAfterLoss(false); },
        Qt::QueuedConnection);
    m_microphone = Microphone { std::move(capture), std::move(source), std::move(track) };
}

QCoro::Task<> EngineRoom::turnCameraOn()
{
    QPointer<EngineRoom> self(this);
    if (m_camera) {
        co_await m_camera->capture->start();
        // endSession() may have emptied m_camera during the wait.
        if (self && m_camera) {
            try {
                muteLocalTrack(m_client, *m_camera->track, false);
            } catch (const MediaRoomError &) {
                m_camera->capture->stop();
                throw;
            }
        }
        co_return;
    }
    if (QMediaDevices::videoInputs().isEmpty()) {
        throw MediaRoomError("There is no camera.");
    }
    auto capture = std::make_unique<CameraCapture>(QMediaDevices::defaultVideoInput());
    co_await capture->start();
    // Checked after each of the two waits, because the steps that follow use m_client and m_state.
    if (!self || !self->connected()) {
        throw MediaRoomError("The room closed meanwhile.");
    }
    auto source = std::make_unique<LocalVideoSource>(m_client, capture->resolution(), false);
    auto publishing = publishLocalTrack(m_client, m_state->localHandle(), source->handle(),
        PublishSettings { LocalSource::Camera });
    std::shared_ptr<LocalTrack> track = co_await std::move(publishing);
    if (!self || !self->connected()) {
        throw MediaRoomError("The room closed meanwhile.");
    }
    connect(capture.get(), &CameraCapture::frame, this, &EngineRoom::sendCameraFrame);
    connect(
        capture.get(), &CameraCapture::lost, this, [this] { turnOffAfterLoss(true); },
        Qt::QueuedConnection);
    Camera camera;
    camera.source = std::move(source);
    camera.track = std::move(track);
    camera.preview = std::make_shared<EngineVideoTrack>(camera.track->sid);
    camera.capture = std::move(capture);
    m_camera = std::move(camera);
}

// Being queued, the call can arrive after the device was released; both branches are then skipped.
// The capture stops before the mute here, so a refused mute cannot leave it running.
void EngineRoom::turnOffAfterLoss(bool camera)
{
    zLog() << "media: the " << (camera ? "camera" : "microphone") << " stopped";
    try {
        if (camera && m_camera) {
            m_camera->capture->stop();
            muteLocalTrack(m_client, *m_camera->track, true);
        } else if (!camera && m_microphone) {
            m_microphone->capture->stop();
            muteLocalTrack(m_client, *m_microphone->track, true);
        }
    } catch (const MediaRoomError &) {
        // Its track stays as it is; the device is off either way.
    }
    scheduleChanged();
}

void EngineRoom::sendCameraFrame(const QVideoFrame &frame)
{
    if (!m_camera || m_camera->track->muted || !m_client) {
        return;
    }
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly)) {
        return;
    }
    // A layout the library does not read goes through an image, which then holds the pixels.
    QImage image;
    // The view refers to the mapped memory or, after the fallback, to image, so these must last
    // until push() and the preview are done.
    std::optional<FrameView> view = viewOfMappedFrame(mapped);
    if (!view) {
        mapped.unmap();
        image = frame.toImage();
        if (image.isNull()) {
            return;
        }
        view = viewOfImage(image);
    }
    try {
        m_camera->source->push(*view, nowUs());
        showPreview(*m_camera, [&] { return imageOfFrame(m_client, *view); });
    } catch (const MediaRoomError &error) {
        zLog() << "media: a camera frame was refused: " << error.what();
    }
    if (mapped.isMapped()) {
        mapped.unmap();
    }
}

void EngineRoom::sendScreenFrame(const QImage &frame)
{
    if (!m_screen || !m_client) {
        return;
    }
    QImage picture = frame;
    const FrameView view = viewOfImage(picture);
    try {
        m_screen->source->push(view, nowUs());
        showPreview(*m_screen, [&] { return picture; });
    } catch (const MediaRoomError &error) {
        zLog() << "media: a screen frame was refused: " << error.what();
    }
}

// picture is called only for a frame that will be shown, which spares the others the conversion.
// At 30 frames a second they come about 33 ms apart, so a limit of 66 ms lets through roughly
// every second one. The first frame passes regardless and queues changed(), because
// localParticipant() offers the preview only from then on.
void EngineRoom::showPreview(Video &video, const std::function<QImage()> &picture)
{
    const bool first = !video.preview->hasFrame();
    if (!first && video.lastPreview.isValid()
        && video.lastPreview.elapsed() < engine_room::kPreviewIntervalMs) {
        return;
    }
    video.lastPreview.start();
    video.preview->setFrame(picture());
    if (first) {
        scheduleChanged();
    }
}

QCoro::Task<> EngineRoom::startScreenShare(QString sourceId, ScreenShareOptions options)
{
    if (!connected() || m_screen) {
        throw MediaRoomError(engine_room::kShareText);
    }
    QPointer<EngineRoom> self(this);
    try {
        auto capture
            = std::make_unique<ScreenCapture>(sourceId, options.captureFps, options.captureSize);
        // The first picture gives the source its size and is kept until the share is in place.
        const QImage first = capture->start();
        auto source = std::make_unique<LocalVideoSource>(m_client, first.size(), true);
        PublishSettings settings { LocalSource::ScreenShare, quint64(options.maxBitrate),
            double(options.maxFps) };
        auto publishing
            = publishLocalTrack(m_client, m_state->localHandle(), source->handle(), settings);
        std::shared_ptr<LocalTrack> track = co_await std::move(publishing);
        // m_screen is looked at again because two calls may both pass the check at the top before
        // either has finished; the later one throws.
        if (!self || !self->connected() || self->m_screen) {
            throw MediaRoomError("The room closed meanwhile.");
        }
        connect(capture.get(), &ScreenCapture::frame, this, &EngineRoom::sendScreenFrame);
        connect(
            capture.get(), &ScreenCapture::lost, this,
            [this] {
                zLog() << "media: the shared screen or window went away";
                stopScreenShare();
            },
            Qt::QueuedConnection);
        Screen screen;
        screen.source = std::move(source);
        screen.track = std::move(track);
        screen.preview = std::make_shared<EngineVideoTrack>(screen.track->sid);
        screen.capture = std::move(capture);
        m_screen = std::move(screen);
        // Comes after m_screen is set, since sendScreenFrame() discards pictures without it. The
        // preview thus has a picture before the capture signals its next frame.
        sendScreenFrame(first);
    } catch (const MediaRoomError &error) {
        zLog() << "media: screen share: " << error.what();
        throw MediaRoomError(engine_room::kShareText);
    }
    scheduleChanged();
}

QCoro::Task<> EngineRoom::stopScreenShare()
{
    if (!m_screen) {
        co_return;
    }
    // Off at once for the user; the room hears of it when the library is through.
    std::optional<Screen> screen = std::exchange(m_screen, std::nullopt);
    screen->capture->stop();
    scheduleChanged();
    // The moved-out screen lives in the coroutine's frame until the library answers, while
    // m_screen is already empty and a new share may begin. Outside a session only the local part
    // is undone.
    if (connected()) {
        auto unpublishing
            = unpublishLocalTrack(m_client, m_state->localHandle(), screen->track->sid);
        co_await std::move(unpublishing);
    }
}

QList<MediaCaptureSource> EngineRoom::captureSources(QSize thumbnailSize) const
{
    return listCaptureSources(thumbnailSize);
}

} // namespace media_engine
