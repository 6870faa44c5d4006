#pragma once

// What hangs on one class of the teaching studio besides its schedule: its recordings, the
// files shared into it, the members invited to a private class, its sessions and their
// attendance; and the people the user search finds. A list item without a numeric "id" fails
// the parse; dates that are missing, not a text or unreadable are simply absent.

#include "core/json_fwd.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

/// A recording of a class, as its instructor sees it.
struct StudioRecording
{
    qint64 id = 0;
    /// "ready", "failed" or another word of the server's.
    QString status = QStringLiteral("ready");
    /// Learners may watch it.
    bool shared = false;
    /// A lesson was made from it.
    bool published = false;
    std::optional<QString> name;
    /// Written by the server for people ("12.4 MB").
    std::optional<QString> size;
    std::optional<QString> streamUrl;
    std::optional<QDateTime> createdAt;

    [[nodiscard]] static StudioRecording fromJson(JsonView json);
    friend bool operator==(const StudioRecording &, const StudioRecording &) = default;
};

/// A file shared into a class.
struct StudioMaterial
{
    qint64 id = 0;
    QString title;
    std::optional<QString> url;
    qint64 sizeBytes = 0;

    [[nodiscard]] static StudioMaterial fromJson(JsonView json);
    friend bool operator==(const StudioMaterial &, const StudioMaterial &) = default;
};

/// A member invited to a private class; `id` is the user's.
struct StudioMember
{
    qint64 id = 0;
    QString name;
    std::optional<QString> email;

    [[nodiscard]] static StudioMember fromJson(JsonView json);
    friend bool operator==(const StudioMember &, const StudioMember &) = default;
};

/// One time the class was held.
struct StudioSession
{
    qint64 id = 0;
    std::optional<QDateTime> startedAt;

    [[nodiscard]] static StudioSession fromJson(JsonView json);
    friend bool operator==(const StudioSession &, const StudioSession &) = default;
};

/// Everything the class extras page shows but the attendance.
struct StudioRoomExtras
{
    /// The user may upload, add, invite, share and delete.
    bool canManage = false;
    /// Only invited members may join; the members are then shown.
    bool isPrivate = false;
    std::vector<StudioRecording> recordings;
    std::vector<StudioMaterial> materials;
    std::vector<StudioMember> members;
    std::vector<StudioSession> sessions;

    [[nodiscard]] static StudioRoomExtras fromJson(JsonView json);
    friend bool operator==(const StudioRoomExtras &, const StudioRoomExtras &) = default;
};

/// One person the user search found.
struct MemberHit
{
    qint64 id = 0;
    QString name;
    std::optional<QString> email;

    [[nodiscard]] static MemberHit fromJson(JsonView json);
    friend bool operator==(const MemberHit &, const MemberHit &) = default;
};

/// One attendee of a session.
struct AttendanceRow
{
    /// Its place in the report: rows carry no id of their own.
    qint64 id = 0;
    QString name;
    QString role = QStringLiteral("participant");
    qint64 totalSeconds = 0;
    qint64 joinCount = 0;
    bool removed = false;
    std::optional<QString> email;
    std::optional<QDateTime> firstJoinedAt;

    [[nodiscard]] static AttendanceRow fromJson(JsonView json);
    friend bool operator==(const AttendanceRow &, const AttendanceRow &) = default;
};

/// Who attended one session, with its totals.
struct AttendanceReport
{
    qint64 sessionId = 0;
    qint64 durationSeconds = 0;
    qint64 attendees = 0;
    qint64 removed = 0;
    qint64 averageSeconds = 0;
    qint64 peak = 0;
    std::vector<AttendanceRow> rows;

    /// Fails without the objects "session" and "totals".
    [[nodiscard]] static AttendanceReport fromJson(JsonView json);
    friend bool operator==(const AttendanceReport &, const AttendanceReport &) = default;
};
