/*
 * Covers what surrounds a studio room: members, materials, recordings, attendance and the user
 * search. Actions post or delete under the room's path and return a text to show, the server's
 * "message" or a fallback. They do not return the changed room, so the caller reloads extras()
 * afterwards. Uploading a recording is the one action in two stages: StudioRepository sends the
 * video, then the token it yields is announced to the room.
 */
#include "data/member/studio_extras_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace studio_extras_api {

QString roomPath(qint64 roomId, QStringView rest)
{
    return QStringLiteral("/studio/rooms/") + QString::number(roomId) + rest.toString();
}

// Builds on roomPath: (3, u"/recordings", 8, u"/share") gives
// "/studio/rooms/3/recordings/8/share". `area` and `rest` carry their own leading slash; the one
// before the id is added here.
QString itemPath(qint64 roomId, QStringView area, qint64 itemId, QStringView rest = {})
{
    return roomPath(roomId, area) + u'/' + QString::number(itemId) + rest.toString();
}

} // namespace studio_extras_api

using studio_extras_api::itemPath;
using studio_extras_api::roomPath;

const ServiceProvider<StudioExtrasRepository> studioExtrasRepositoryProvider(
    [](ProviderContainer &c) {
        // Both services come from the same container and are kept as references, so they must
        // outlive this repository.
        return std::make_unique<StudioExtrasRepository>(
            c.read(apiClientProvider), c.read(studioRepositoryProvider));
    });

const FutureFamily<StudioRoomExtras, qint64> studioRoomExtrasProvider(
    [](Ref ref, qint64 roomId) { return ref.read(studioExtrasRepositoryProvider).extras(roomId); });

// The key pairs room and session, so one room can have a separate report for each session and one
// for no session in particular.
const FutureFamily<std::optional<AttendanceReport>, AttendanceKey> studioAttendanceProvider(
    [](Ref ref, AttendanceKey key) {
        return ref.read(studioExtrasRepositoryProvider).attendance(key.roomId, key.sessionId);
    });

StudioExtrasRepository::StudioExtrasRepository(ApiClient &api, StudioRepository &studio)
    : m_api(api)
    , m_studio(studio)
{ }

// The object check comes first, so a reply of another shape still yields the fallback: the action
// has already succeeded by then, and a missing text should not turn it into a failure.
QString StudioExtrasRepository::message(JsonView reply, const QString &fallback)
{
    return reply.isObject() ? json::text(reply, "message", fallback) : fallback;
}

QCoro::Task<StudioRoomExtras> StudioExtrasRepository::extras(qint64 roomId)
{
    const JsonDocument reply = co_await m_api.get(roomPath(roomId, u"/extras"));
    co_return json::dataRecord<StudioRoomExtras>(reply);
}

QCoro::Task<QString> StudioExtrasRepository::invite(qint64 roomId, std::vector<qint64> userIds)
{
    // The vector becomes a JSON array, so ids 4 and 9 are sent as {"user_ids": [4, 9]}; an empty
    // vector is sent as an empty array.
    Json body = { { "user_ids", userIds } };
    const JsonDocument reply = co_await m_api.post(roomPath(roomId, u"/members"), std::move(body));
    co_return message(reply, QStringLiteral("Invited."));
}

QCoro::Task<QString> StudioExtrasRepository::removeMember(qint64 roomId, qint64 userId)
{
    const JsonDocument reply = co_await m_api.del(itemPath(roomId, u"/members", userId));
    co_return message(reply, QStringLiteral("Invitation removed."));
}

QCoro::Task<QString> StudioExtrasRepository::addMaterial(qint64 roomId, QString path)
{
    MultipartForm form;
    form.addFile(QStringLiteral("file"), path);
    const JsonDocument reply
        = co_await m_api.post(roomPath(roomId, u"/materials"), std::move(form));
    co_return message(reply, QStringLiteral("Material added."));
}

QCoro::Task<QString> StudioExtrasRepository::deleteMaterial(qint64 roomId, qint64 materialId)
{
    const JsonDocument reply = co_await m_api.del(itemPath(roomId, u"/materials", materialId));
    co_return message(reply, QStringLiteral("Material removed."));
}

QCoro::Task<QString> StudioExtrasRepository::uploadRecording(
    qint64 roomId, QString path, StudioRepository::Progress onProgress, bool shared)
{
    // The file goes up before the room hears of it, because the announcement needs the token. If
    // the upload throws, the coroutine ends at the co_await and no recording is announced.
    QCoro::Task<QString> upload
        = m_studio.uploadVideo(std::move(path), std::move(onProgress), QStringLiteral("recording"));
    const QString token = co_await std::move(upload);
    // A refused announcement leaves the finished upload on the server: it is complete, so
    // there is nothing to discard, and a new attempt uploads the file again.
    Json body = { { "upload_token", token.toStdString() }, { "is_shared", shared } };
    const JsonDocument reply
        = co_await m_api.post(roomPath(roomId, u"/recordings"), std::move(body));
    co_return message(reply, QStringLiteral("Recording uploaded."));
}

QCoro::Task<QString> StudioExtrasRepository::shareRecording(
    qint64 roomId, qint64 recordingId, bool shared)
{
    // Carries the wanted state, so the same call both shares and unshares.
    Json body = { { "is_shared", shared } };
    const JsonDocument reply = co_await m_api.post(
        itemPath(roomId, u"/recordings", recordingId, u"/share"), std::move(body));
    co_return message(reply, QStringLiteral("Saved."));
}

QCoro::Task<QString> StudioExtrasRepository::publishRecording(qint64 roomId, qint64 recordingId)
{
    const JsonDocument reply
        = co_await m_api.post(itemPath(roomId, u"/recordings", recordingId, u"/publish"));
    co_return message(reply, QStringLiteral("Draft lesson created."));
}

QCoro::Task<QString> StudioExtrasRepository::deleteRecording(
    qint64 roomId, qint64 recordingId, QString reason)
{
    // Trimmed before sending: a reason of blanks alone arrives as an empty text, and the key is
    // present either way.
    Json body = { { "reason", reason.trimmed().toStdString() } };
    const JsonDocument reply
        = co_await m_api.del(itemPath(roomId, u"/recordings", recordingId), std::move(body));
    co_return message(reply, QStringLiteral("Recording deleted."));
}

// Tells two outcomes apart: nullopt means the server has no report to give, while a report that
// cannot be parsed is thrown as an error.
QCoro::Task<std::optional<AttendanceReport>> StudioExtrasRepository::attendance(
    qint64 roomId, std::optional<qint64> sessionId)
{
    ApiClient::Query query;
    // Without a session the query stays empty and the choice of what to report on is left to the
    // server.
    if (sessionId) {
        query.append({ QStringLiteral("session"), *sessionId });
    }
    const JsonDocument reply
        = co_await m_api.get(roomPath(roomId, u"/attendance"), std::move(query));
    const JsonView root = json::object(reply);
    const std::optional<JsonView> data = root.find("data");
    // {"data": null}, a missing "data" and a "data" of another type all end here as no report.
    if (!data || !data->isObject()) {
        co_return std::nullopt;
    }
    try {
        co_return AttendanceReport::fromJson(*data);
    } catch (const JsonParseError &e) {
        // fromJson was given the inner object and cannot know where it sat, so the outer key is
        // added to the error before it goes on to the caller.
        throw e.inside("data");
    }
}

QCoro::Task<std::vector<MemberHit>> StudioExtrasRepository::searchUsers(QString text)
{
    ApiClient::Query query;
    // The text is sent as typed, neither trimmed nor checked for being empty, so any minimum
    // length or delay between keystrokes belongs in the caller.
    query.append({ QStringLiteral("q"), text });
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/studio/users/search"), std::move(query));
    // Works in two steps, first taking the objects out of the reply and then parsing each into a
    // MemberHit; no "data" key is named, unlike in attendance().
    co_return json::recordsOf<MemberHit>(json::objectsOf(reply, {}), {});
}
