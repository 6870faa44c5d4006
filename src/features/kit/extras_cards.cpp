/*
 * Turns recording, session and attendance records into the texts, badges and action lists of their
 * cards. The functions keep no state; absent optional fields are left out of the joined lines or
 * replaced by a fallback. recordingActions() decides what is offered, and actionLabel() and
 * isChange() describe a single action.
 */
#include "features/kit/extras_cards.h"

#include "core/format.h"
#include "core/open_external.h"

#include <QStringList>
#include <QUrl>

namespace extras_cards {

QString when(const QDateTime &moment)
{
    return format::dateTime(moment, u"d MMM y, HH:mm");
}

QString kilobytes(qint64 bytes)
{
    // Rounds up without adding to the size first, which could overflow: 1 and 1024 bytes give 1,
    // 1025 gives 1024 / 1024 + 1 = 2.
    const qint64 whole = bytes <= 0 ? 0 : (bytes - 1) / 1024 + 1;
    return QString::number(whole) + QStringLiteral(" KB");
}

QString initial(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString recordingTitle(const StudioRecording &recording)
{
    return recording.name.value_or(QStringLiteral("Recording"));
}

std::optional<std::pair<QString, QuibAppearance>> recordingBadge(const StudioRecording &recording)
{
    // An unfinished or failed status comes before the published flag. Its raw text is the badge,
    // and a value other than "failed" gets the info look.
    if (recording.status != QLatin1String("ready")) {
        return std::pair { recording.status,
            recording.status == QLatin1String("failed") ? QuibAppearance::danger
                                                        : QuibAppearance::info };
    }
    if (recording.published) {
        return std::pair { QStringLiteral("Lesson"), QuibAppearance::success };
    }
    return std::nullopt;
}

QString recordingLine(const StudioRecording &recording)
{
    QStringList parts;
    if (recording.size) {
        parts << *recording.size;
    }
    if (recording.createdAt) {
        parts << when(*recording.createdAt);
    }
    return parts.join(QStringLiteral(" · "));
}

// The order of the checks is the order of the returned list. Without canManage, watch is the only
// action that can appear.
QList<RecordingAction> recordingActions(const StudioRecording &recording, bool canManage)
{
    QList<RecordingAction> actions;
    if (canManage) {
        actions << RecordingAction::toggleShare;
    }
    // Watching needs a link that the web policy accepts, whatever the recording's status.
    if (recording.streamUrl && isOpenable(QUrl(*recording.streamUrl), LinkPolicy::web)) {
        actions << RecordingAction::watch;
    }
    if (canManage && !recording.published && recording.status == QLatin1String("ready")) {
        actions << RecordingAction::makeLesson;
    }
    if (canManage) {
        actions << RecordingAction::remove;
    }
    return actions;
}

QString actionLabel(RecordingAction action)
{
    switch (action) {
    case RecordingAction::toggleShare:
        return QStringLiteral("Learners can watch");
    case RecordingAction::watch:
        return QStringLiteral("Watch");
    case RecordingAction::makeLesson:
        return QStringLiteral("Make a lesson");
    case RecordingAction::remove:
        return QStringLiteral("Delete");
    }
    // Reached only by a value outside the enum; having no default case lets compilers warn when a
    // new action lacks a label.
    return {};
}

bool isChange(RecordingAction action)
{
    // Written as an exclusion, so a newly added action counts as a change until it is named here.
    return action != RecordingAction::watch;
}

QString sessionLabel(const StudioSession &session)
{
    return session.startedAt ? when(*session.startedAt)
                             : QStringLiteral("Session ") + QString::number(session.id);
}

QString attendeeTitle(const AttendanceRow &row)
{
    return row.role == QLatin1String("host") ? row.name + QStringLiteral(" (host)") : row.name;
}

QString attendeeLine(const AttendanceRow &row)
{
    QStringList parts;
    if (row.email) {
        parts << *row.email;
    }
    if (row.firstJoinedAt) {
        parts << QStringLiteral("joined ") + format::dateTime(*row.firstJoinedAt, u"HH:mm");
    }
    // Added unconditionally, so the line is never empty; a count of 3 reads "3×".
    parts << QString::number(row.joinCount) + QStringLiteral("×");
    if (row.removed) {
        parts << QStringLiteral("removed");
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace extras_cards
