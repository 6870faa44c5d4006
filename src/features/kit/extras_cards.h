#pragma once

// What the class extras page's cards and rows show, apart from how they are painted.

#include "models/member/studio_extras.h"
#include "widgets/quib/quib_badge.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace extras_cards {

/// "d MMM yyyy, HH:mm" in local time.
[[nodiscard]] QString when(const QDateTime &moment);
/// Whole kilobytes, rounded up: 0 → "0 KB", 1 → "1 KB", 1025 → "2 KB".
[[nodiscard]] QString kilobytes(qint64 bytes);
/// The name's first character in upper case, "?" for an empty name.
[[nodiscard]] QString initial(const QString &name);

/// The actions of a recording card, in the order they stand.
enum class RecordingAction { toggleShare, watch, makeLesson, remove };

/// The name, or "Recording".
[[nodiscard]] QString recordingTitle(const StudioRecording &recording);
/// A status other than "ready" (danger for "failed", else info); "Lesson" (success) for a
/// ready recording made into a lesson; otherwise none.
[[nodiscard]] std::optional<std::pair<QString, QuibAppearance>> recordingBadge(
    const StudioRecording &recording);
/// The size and the creation time, those present, joined by " · ".
[[nodiscard]] QString recordingLine(const StudioRecording &recording);
/// "Watch" only for an http or https address.
[[nodiscard]] QList<RecordingAction> recordingActions(
    const StudioRecording &recording, bool canManage);
[[nodiscard]] QString actionLabel(RecordingAction action);
/// Whether the action starts a change (and so waits while another one runs).
[[nodiscard]] bool isChange(RecordingAction action);

/// "Session " + id without a start time, else the start time.
[[nodiscard]] QString sessionLabel(const StudioSession &session);
/// The name, with " (host)" for the host.
[[nodiscard]] QString attendeeTitle(const AttendanceRow &row);
/// The e-mail, "joined HH:mm", the joins with "×" and "removed", those that apply.
[[nodiscard]] QString attendeeLine(const AttendanceRow &row);

} // namespace extras_cards
