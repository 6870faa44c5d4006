#pragma once

// Where the teaching studio leads: the live class, the class extras and the two forms.

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

struct StudioHome;

namespace studio_routes {

/// Opens the live class of `slug` and ends when its page has closed (at once when none opened).
QCoro::Task<> openLiveClassUntilClosed(QString slug, QString title);
/// The recordings, materials, members and attendance of a class.
void openRoomExtras(qint64 roomId, const QString &title);
/// The class form, for a new class without `roomId`; ends when it has closed.
QCoro::Task<> openRoomForm(const StudioHome &home, std::optional<qint64> roomId);
/// The lesson form, for a new lesson without `videoId`; ends when it has closed.
QCoro::Task<> openLessonForm(const StudioHome &home, std::optional<qint64> videoId);

} // namespace studio_routes
