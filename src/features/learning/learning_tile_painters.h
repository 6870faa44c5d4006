#pragma once

// What the learning tiles show and how they are laid out, once: the card-list delegates of
// long lists and the tile widgets of sectioned pages both measure and paint through these.

#include "models/member/learning.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

class QObject;
class QPainter;

namespace learning_tiles {

/// The parts that are not empty, joined by " · ".
[[nodiscard]] QString joinPresent(const QStringList &parts);

/// What a course tile shows under its lines.
enum class CourseExtra { none, progress, enrolled };
[[nodiscard]] CourseExtra courseExtra(const CourseCard &course);
/// Instructor, lesson count and level, those that exist, joined by " · ".
[[nodiscard]] QString courseInfo(const CourseCard &course);
/// "2 of 5 lessons done".
[[nodiscard]] QString courseDone(const CourseProgress &progress);

/// "3. Title" with a position, the title alone without.
[[nodiscard]] QString lessonTitle(const LessonCard &lesson, std::optional<int> position);
/// The duration and, only without a position, the course's title.
[[nodiscard]] QString lessonInfo(const LessonCard &lesson, std::optional<int> position);
/// A bar only for a lesson under way: not completed and past 0 per cent.
[[nodiscard]] bool lessonShowsBar(const LessonCard &lesson);
[[nodiscard]] bool lessonCompleted(const LessonCard &lesson);

/// "Live now" or the start time, then the host, joined by " · ".
[[nodiscard]] QString roomLine(const RoomCard &room);

/// The name's first character in upper case; "?" for an empty name.
[[nodiscard]] QString initialOf(const QString &name);
/// "2 courses · 5 lessons".
[[nodiscard]] QString instructorCounts(const InstructorCard &instructor);

/// A picture box with corners rounded to 8: the picture at `url` covering it once loaded,
/// nothing while it loads, and the light indigo box with `fallbackIcon` without a picture.
void paintThumb(QPainter &painter, const QRect &box, const std::optional<QString> &url,
    QStringView fallbackIcon);
/// Calls `repaint` while `receiver` lives whenever a picture has loaded or failed.
void onPictureArrival(QObject *receiver, std::function<void()> repaint);

// One measure-and-paint pair per tile; `content` is inside the card's padding.

struct CourseTilePainter
{
    static constexpr int kPadding = 12;
    static constexpr int kSpacingAfter = 10;
    [[nodiscard]] static int height(const CourseCard &course, int width);
    static void paint(QPainter &painter, const QRect &content, const CourseCard &course);
};

struct LessonTilePainter
{
    static constexpr int kPadding = 10;
    static constexpr int kSpacingAfter = 8;
    [[nodiscard]] static int height(
        const LessonCard &lesson, std::optional<int> position, int width);
    static void paint(QPainter &painter, const QRect &content, const LessonCard &lesson,
        std::optional<int> position);
};

struct RoomTilePainter
{
    static constexpr int kPadding = 12;
    static constexpr int kSpacingAfter = 8;
    [[nodiscard]] static int height(const RoomCard &room, int width);
    static void paint(QPainter &painter, const QRect &content, const RoomCard &room);
};

struct InstructorTilePainter
{
    static constexpr int kPadding = 14;
    static constexpr int kSpacingAfter = 10;
    [[nodiscard]] static int height(const InstructorCard &instructor, int width);
    static void paint(QPainter &painter, const QRect &content, const InstructorCard &instructor);
};

} // namespace learning_tiles
