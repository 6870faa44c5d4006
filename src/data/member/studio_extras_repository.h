#pragma once

// The extras of one studio class under "/studio/rooms/<id>/": recordings, materials, invited
// members and attendance; and the user search that invitations and enrolments pick from.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "data/member/studio_repository.h"
#include "models/member/studio_extras.h"

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// One endpoint per method (a recording's upload and announcement run in one). Every write
/// yields the server's "message", or a fixed text per operation.
class StudioExtrasRepository
{
public:
    StudioExtrasRepository(ApiClient &api, StudioRepository &studio);

    /// A write reply's text: an object's "message" (which must be a text when present), else
    /// `fallback`; a reply that is not an object (an empty body too) gives `fallback`.
    [[nodiscard]] static QString message(JsonView reply, const QString &fallback);

    QCoro::Task<StudioRoomExtras> extras(qint64 roomId);
    QCoro::Task<QString> invite(qint64 roomId, std::vector<qint64> userIds);
    QCoro::Task<QString> removeMember(qint64 roomId, qint64 userId);
    /// Sends the file at `path` as the part "file".
    QCoro::Task<QString> addMaterial(qint64 roomId, QString path);
    QCoro::Task<QString> deleteMaterial(qint64 roomId, qint64 materialId);

    /// Uploads the video at `path` in pieces, then announces it as the class's recording.
    QCoro::Task<QString> uploadRecording(
        qint64 roomId, QString path, StudioRepository::Progress onProgress, bool shared);
    QCoro::Task<QString> shareRecording(qint64 roomId, qint64 recordingId, bool shared);
    /// Makes a draft lesson of the recording.
    QCoro::Task<QString> publishRecording(qint64 roomId, qint64 recordingId);
    /// `reason` goes out trimmed, empty included.
    QCoro::Task<QString> deleteRecording(qint64 roomId, qint64 recordingId, QString reason);

    /// The server's choice of session without `sessionId`; nothing when the class has had no
    /// session ("data" not an object).
    QCoro::Task<std::optional<AttendanceReport>> attendance(
        qint64 roomId, std::optional<qint64> sessionId);
    /// People by name or e-mail; the reply is a bare list.
    QCoro::Task<std::vector<MemberHit>> searchUsers(QString text);

private:
    ApiClient &m_api;
    StudioRepository &m_studio;
};

/// Which session's attendance of which class; no session is the server's choice.
struct AttendanceKey
{
    qint64 roomId = 0;
    std::optional<qint64> sessionId;

    friend bool operator==(const AttendanceKey &, const AttendanceKey &) = default;
    friend size_t qHash(const AttendanceKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.roomId, key.sessionId.has_value(), key.sessionId.value_or(0));
    }
};

extern const ServiceProvider<StudioExtrasRepository> studioExtrasRepositoryProvider;
/// Keyed by the class id.
extern const FutureFamily<StudioRoomExtras, qint64> studioRoomExtrasProvider;
extern const FutureFamily<std::optional<AttendanceReport>, AttendanceKey> studioAttendanceProvider;
