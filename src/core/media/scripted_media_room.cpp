/*
 * Plays a media room from a script, with no server or device behind it. Each connect or device
 * call is logged first, then goes through play(), which may hold it until released() or make it
 * fail, and only then changes the room's state. State changes are announced through
 * notifyChanged(), which merges them into one later changed(). Leaving, disposing and dropping all
 * end in endSession(). The log is shared with the factory, so it can be read after the room is
 * gone.
 */
#include "core/media/scripted_media_room.h"

#include "core/await_signal.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace scripted_media_room {

// A steady colour per label, so two participants' cards differ at a glance.
QColor cardColour(const QString &label)
{
    // The unseeded hash gives a label the same hue on each call; the remainder keeps it within 0
    // to 359, the range fromHsv() accepts.
    return QColor::fromHsv(int(qHash(label) % 360), 120, 150);
}

} // namespace scripted_media_room

// The card is painted afresh on each call, so there is a frame from the start and frameChanged()
// need not be emitted.
QImage ScriptedVideoTrack::frame() const
{
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(image.rect());
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    painter.fillPath(path, scripted_media_room::cardColour(m_label));
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(card.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_label);
    return image;
}

MediaScript MediaScript::noMedia()
{
    MediaScript script;
    // No room to enter: a join ends as a connection that failed.
    script.failing = { QStringLiteral("connect"), QStringLiteral("microphone"),
        QStringLiteral("camera"), QStringLiteral("share") };
    return script;
}

ScriptedMediaRoom::ScriptedMediaRoom(
    MediaScript script, std::shared_ptr<MediaRoomLog> log, QObject *parent)
    : MediaRoom(parent)
    , m_script(std::move(script))
    , m_log(std::move(log))
{ }

ScriptedMediaRoom::~ScriptedMediaRoom() = default;

std::shared_ptr<MediaVideoTrack> ScriptedMediaRoom::track(const QString &label)
{
    // The label doubles as the track id, so two tracks with equal labels look like the same track
    // to views that compare ids.
    return std::make_shared<ScriptedVideoTrack>(label);
}

// The name is taken by value because the coroutine must own it across the wait.
QCoro::Task<bool> ScriptedMediaRoom::play(QString call)
{
    if (m_script.held.contains(call)) {
        // This guard lives in the coroutine, not in the room, so it can still be asked after the
        // room is deleted. No member may be read after the wait until it has been checked.
        const QPointer<ScriptedMediaRoom> self(this);
        const bool released = co_await awaitSignal(this, &ScriptedMediaRoom::released);
        if (!self || !released) {
            co_return false;
        }
    }
    // Looked up after the wait, so a test can hold a call, change the script and then release it
    // to a different outcome.
    if (m_script.failing.contains(call)) {
        throw MediaRoomError("the script fails " + call.toStdString());
    }
    co_return true;
}

QCoro::Task<> ScriptedMediaRoom::connectToRoom(
    QString url, QString token, MediaConnectOptions options)
{
    // Logged before any check, so a refused join leaves its trace too.
    m_log->calls << QStringLiteral("connect");
    m_log->url = url;
    m_log->token = token;
    m_log->options = options;
    if (m_disposed) {
        throw MediaRoomError("the room was disposed");
    }
    const bool alive = co_await play(QStringLiteral("connect"));
    if (!alive) {
        throw MediaRoomError("the room went away while connecting");
    }
    // Leaving or disposing also wakes a held connect, which must not then count as a success. The
    // log keeps "disconnect" for good, so a room once left cannot be connected again.
    if (m_disposed || m_log->calls.contains(QStringLiteral("disconnect"))) {
        throw MediaRoomError("the room was left while connecting");
    }
    m_connected = true;
    notifyChanged();
}

QCoro::Task<> ScriptedMediaRoom::disconnectFromRoom()
{
    // The entry must be in the log before released() goes out, since the woken connect looks for
    // it to learn that the room was left.
    m_log->calls << QStringLiteral("disconnect");
    // A connect still waiting ends now, as a left room's would.
    Q_EMIT released();
    endSession();
    co_return;
}

QCoro::Task<> ScriptedMediaRoom::dispose()
{
    m_log->calls << QStringLiteral("dispose");
    // Set before released(), for the woken connect checks this flag.
    m_disposed = true;
    m_log->disposed = true;
    Q_EMIT released();
    endSession();
    co_return;
}

void ScriptedMediaRoom::endSession()
{
    // Leaving, then disposing, gives one disconnected(): the second call finds no session and
    // stops here. A room that never connected emits none.
    if (!m_connected) {
        return;
    }
    m_connected = false;
    m_microphone = m_camera = m_sharing = false;
    // This only queues changed(), so disconnected() reaches its listeners first, with the flags
    // above already cleared.
    notifyChanged();
    Q_EMIT disconnected();
}

void ScriptedMediaRoom::drop()
{
    endSession();
}

void ScriptedMediaRoom::release()
{
    Q_EMIT released();
}

QList<MediaParticipant> ScriptedMediaRoom::remoteParticipants() const
{
    return m_connected ? m_script.remote : QList<MediaParticipant>();
}

std::optional<MediaParticipant> ScriptedMediaRoom::localParticipant() const
{
    if (!m_connected) {
        return std::nullopt;
    }
    MediaParticipant me;
    me.identity = m_script.localIdentity;
    me.name = m_script.localName;
    if (m_microphone) {
        me.audio << MediaAudioPublication { QStringLiteral("microphone"), false };
    }
    if (m_camera) {
        me.video << MediaVideoPublication { QStringLiteral("camera"), MediaSourceKind::Camera,
            false, m_cameraTrack };
    }
    if (m_sharing) {
        me.video << MediaVideoPublication { QStringLiteral("screen"), MediaSourceKind::ScreenShare,
            false, m_shareTrack };
    }
    return me;
}

void ScriptedMediaRoom::setRemoteParticipants(QList<MediaParticipant> remote)
{
    m_script.remote = std::move(remote);
    notifyChanged();
}

QCoro::Task<> ScriptedMediaRoom::setMicrophoneEnabled(bool enabled)
{
    m_log->calls << (enabled ? QStringLiteral("setMicrophoneEnabled(true)")
                             : QStringLiteral("setMicrophoneEnabled(false)"));
    const bool alive = co_await play(QStringLiteral("microphone"));
    if (!alive) {
        throw MediaRoomError("the room went away");
    }
    // Reached only when play() neither threw nor lost the room, so a failed switch leaves the old
    // state in place.
    m_microphone = enabled;
    notifyChanged();
}

QCoro::Task<> ScriptedMediaRoom::setCameraEnabled(bool enabled)
{
    m_log->calls << (enabled ? QStringLiteral("setCameraEnabled(true)")
                             : QStringLiteral("setCameraEnabled(false)"));
    const bool alive = co_await play(QStringLiteral("camera"));
    if (!alive) {
        throw MediaRoomError("the room went away");
    }
    m_camera = enabled;
    // Turning the camera on again makes a new track object with the same id, such as "me camera".
    m_cameraTrack = enabled ? track(m_script.localIdentity + QStringLiteral(" camera")) : nullptr;
    notifyChanged();
}

QCoro::Task<> ScriptedMediaRoom::startScreenShare(QString sourceId, ScreenShareOptions options)
{
    m_log->calls << QStringLiteral("startScreenShare(") + sourceId + u')';
    m_log->shareOptions = options;
    const bool alive = co_await play(QStringLiteral("share"));
    if (!alive) {
        throw MediaRoomError("the room went away");
    }
    m_sharing = true;
    m_shareTrack = track(m_script.localIdentity + QStringLiteral(" screen"));
    notifyChanged();
}

QCoro::Task<> ScriptedMediaRoom::stopScreenShare()
{
    m_log->calls << QStringLiteral("stopScreenShare");
    // Stopping shares the name "share" with starting, so a script that holds or fails one does the
    // same to the other.
    const bool alive = co_await play(QStringLiteral("share"));
    if (!alive) {
        throw MediaRoomError("the room went away");
    }
    m_sharing = false;
    m_shareTrack = nullptr;
    notifyChanged();
}

QList<MediaCaptureSource> ScriptedMediaRoom::captureSources(QSize) const
{
    m_log->calls << QStringLiteral("captureSources");
    return m_script.sources;
}

void ScriptedMediaRoom::notifyChanged()
{
    // Two switches in one turn of the event loop queue one timer, hence one changed().
    if (m_changePending) {
        return;
    }
    m_changePending = true;
    // With the room as its context, the timer is dropped if the room is deleted first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made by a slot queues another changed() instead
        // of being lost.
        m_changePending = false;
        Q_EMIT changed();
    });
}

std::unique_ptr<MediaRoom> ScriptedMediaRoomFactory::createRoom()
{
    auto log = std::make_shared<MediaRoomLog>();
    m_logs << log;
    // The room gets its own copy of the script, so later edits to the factory's script leave it
    // alone.
    auto room = std::make_unique<ScriptedMediaRoom>(m_script, std::move(log));
    // The caller owns the room; this QPointer turns null when it is deleted.
    m_latest = room.get();
    return room;
}
