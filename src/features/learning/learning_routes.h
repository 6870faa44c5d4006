#pragma once

// The one place that opens a learning item.

#include <QString>

struct InstructorCard;
struct RoomRecording;

namespace learning_routes {

void openCourse(const QString &slug, const QString &title);
void openLesson(const QString &slug, const QString &title);
/// The class's detail.
void openRoom(const QString &slug, const QString &title);
void openInstructor(const InstructorCard &instructor);
/// Joins the class.
void openLiveClass(const QString &slug, const QString &title);
/// Plays one recording of the class called `title`.
void openRecording(const RoomRecording &recording, const QString &title);

} // namespace learning_routes
