/*
 * Measures and paints the course, lesson, room and instructor tiles with a QPainter, and builds
 * the short texts they show. Each tile has a layout function that turns the content rectangle, and
 * the record where its text matters, into positions. height() runs it on a rectangle of zero
 * height and paint() runs it again on the real one, so both agree while the width and the record
 * stay the same. Pictures come from the shared NetworkImageCache: a paint asks for one, and
 * onPictureArrival() lets the owner paint again once a picture settles.
 */
#include "features/learning/learning_tile_painters.h"

#include "core/format.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/media/network_image.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_badge.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace learning_tile_painters {

using C = ThemeColors;
using namespace learning_tiles;

constexpr int kTitleLines = 2;
constexpr int kColumnGap = 12;
constexpr int kChevron = 20;
constexpr int kBarHeight = ProgressLine::kHeight;
const QColor kLightIndigo = C::chipSelected;

// One line cut with an ellipsis (an empty line still takes its height).
QStringList oneLine(const QString &text, const QFont &font, int width)
{
    // A column squeezed to nothing still asks for one pixel, so the metrics are not given a zero
    // or negative width.
    return { QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(1, width)) };
}

// Wraps a title to at most kTitleLines lines. When wrapping yields no lines, one empty line stands
// in, so the layouts have a title line to measure and place.
QStringList titleLines(const QString &text, const QFont &font, int width)
{
    QStringList lines = CardDelegate::wrappedLines(text, font, std::max(1, width), kTitleLines);
    return lines.isEmpty() ? QStringList { QString() } : lines;
}

// The pixmap is requested at the box's width and the painter's pixel ratio, which keeps it sharp
// on scaled screens. Only the width is passed on, so the box has to be square.
void drawIcon(QPainter &painter, const QRect &box, QStringView name, const QColor &color)
{
    painter.drawPixmap(
        box, Icons::pixmap(name, color, box.width(), CardDelegate::pixelRatio(painter)));
}

// The "Enrolled" pill, in the badge's success colours.
QSize enrolledSize()
{
    // The 16 and 6 are the padding of both sides together: 8 left and right, 3 above and below.
    // The font must be the one paintEnrolled() draws with, or the text no longer fits the pill.
    const QFontMetrics metrics(CardDelegate::smallFont(QFont::DemiBold));
    return { metrics.horizontalAdvance(QStringLiteral("Enrolled")) + 16, metrics.height() + 6 };
}

void paintEnrolled(QPainter &painter, QPoint topLeft)
{
    const QuibBadge::Colors colors = QuibBadge::colorsFor(QuibAppearance::success);
    const QRectF pill(topLeft, enrolledSize());
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.background);
    // A one pixel pen is centred on the outline, so the half pixel inset keeps the whole stroke
    // inside the pill. Half the height as radius makes the ends round.
    painter.drawRoundedRect(
        pill.adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2, pill.height() / 2);
    painter.setFont(CardDelegate::smallFont(QFont::DemiBold));
    painter.setPen(colors.text);
    painter.drawText(pill, Qt::AlignCenter, QStringLiteral("Enrolled"));
}

// Where the parts of a course tile go, in the painter's coordinates. `left` and `width` are the
// text column beside the picture. `done` and `doneTop` count only when the extra is progress, and
// `height` is the least content height the tile needs, not the height it was given.
struct CourseLayout
{
    QRect thumb;
    int left = 0;
    int width = 0;
    QStringList title;
    int titleTop = 0;
    QStringList info;
    int infoTop = 0;
    int extraTop = 0; // the bar, or the badge
    QStringList done;
    int doneTop = 0;
    int height = 0;
};

// Adds up the text column first, then centres the column and the picture separately in the taller
// of the given and the needed height. With a content height of 80, a column of 50 starts 15 below
// the top and the 60 high picture 10 below it.
CourseLayout courseLayout(const CourseCard &course, const QRect &content)
{
    constexpr QSize kThumb(96, 60);
    CourseLayout l;
    l.left = content.left() + kThumb.width() + kColumnGap;
    // QRect::right() is the last pixel inside, so + 1 gives the edge. Content from 0 that is 336
    // wide has its text at 108 and 228 pixels left for it.
    l.width = std::max(1, content.right() + 1 - l.left);
    l.title = titleLines(course.title, CardDelegate::titleFont(), l.width);
    l.info = oneLine(courseInfo(course), CardDelegate::smallFont(), l.width);

    // The gaps summed here (2, then 8 and 4, or 6) are used again for the tops below. Change them
    // in both places, or the measured height stops matching what is painted.
    int column = CardDelegate::linesHeight(l.title, CardDelegate::titleFont()) + 2
        + CardDelegate::linesHeight(l.info, CardDelegate::smallFont());
    const CourseExtra extra = courseExtra(course);
    if (extra == CourseExtra::progress) {
        // courseExtra() answers progress only when course.progress is set, so it can be
        // dereferenced here.
        l.done = oneLine(courseDone(*course.progress), CardDelegate::smallFont(), l.width);
        column += 8 + kBarHeight + 4 + CardDelegate::linesHeight(l.done, CardDelegate::smallFont());
    } else if (extra == CourseExtra::enrolled) {
        column += 6 + enrolledSize().height();
    }
    l.height = std::max(kThumb.height(), column);

    // While measuring, the content height is 0 and the needed height wins, so the same formula
    // serves both calls.
    const int top = content.top() + (std::max(content.height(), l.height) - column) / 2;
    l.thumb = QRect(content.left(),
        content.top() + (std::max(content.height(), l.height) - kThumb.height()) / 2,
        kThumb.width(), kThumb.height());
    l.titleTop = top;
    l.infoTop = l.titleTop + CardDelegate::linesHeight(l.title, CardDelegate::titleFont()) + 2;
    l.extraTop = l.infoTop + CardDelegate::linesHeight(l.info, CardDelegate::smallFont())
        + (extra == CourseExtra::progress ? 8 : 6);
    l.doneTop = l.extraTop + kBarHeight + 4;
    return l;
}

// Positions of a lesson tile: picture, text column, and the play or check mark at the right end.
// `barTop` is filled in for each lesson but used only when lessonShowsBar() holds.
struct LessonLayout
{
    QRect thumb;
    QRect mark;
    int left = 0;
    int width = 0;
    QStringList title;
    int titleTop = 0;
    QStringList info;
    int infoTop = 0;
    int barTop = 0;
    int height = 0;
};

// Like courseLayout(), but placed around a common middle line: with a height of 50 and a column of
// 44 the middle is 25 and the title starts at 3. The position matters to the measure too, since
// its number lengthens the title and can wrap it onto a second line.
LessonLayout lessonLayout(
    const LessonCard &lesson, std::optional<int> position, const QRect &content)
{
    constexpr QSize kThumb(84, 50);
    constexpr int kMark = 28;
    LessonLayout l;
    l.left = content.left() + kThumb.width() + kColumnGap;
    // The mark and its gap are taken off the right side: content 336 wide leaves 336 - 28 - 12 -
    // 96 = 200 for the text.
    l.width = std::max(1, content.right() + 1 - kMark - kColumnGap - l.left);
    const QFont title = CardDelegate::titleFont(QFont::DemiBold);
    l.title = titleLines(lessonTitle(lesson, position), title, l.width);
    l.info = oneLine(lessonInfo(lesson, position), CardDelegate::smallFont(), l.width);

    int column = CardDelegate::linesHeight(l.title, title) + 2
        + CardDelegate::linesHeight(l.info, CardDelegate::smallFont());
    // Must be the same test as in LessonTilePainter::paint(), or the bar is painted without room
    // reserved for it.
    if (lessonShowsBar(lesson)) {
        column += 6 + kBarHeight;
    }
    l.height = std::max(kThumb.height(), column);

    const int middle = content.top() + std::max(content.height(), l.height) / 2;
    l.thumb = QRect(content.left(), middle - kThumb.height() / 2, kThumb.width(), kThumb.height());
    l.mark = QRect(content.right() + 1 - kMark, middle - kMark / 2, kMark, kMark);
    l.titleTop = middle - column / 2;
    l.infoTop = l.titleTop + CardDelegate::linesHeight(l.title, title) + 2;
    l.barTop = l.infoTop + CardDelegate::linesHeight(l.info, CardDelegate::smallFont()) + 6;
    return l;
}

struct RoomLayout
{
    QRect square;
    QRect chevron;
    int left = 0;
    QStringList title;
    int titleTop = 0;
    QStringList line;
    int lineTop = 0;
    int height = 0;
};

// The bold of a live class makes its line wider, so roomLayout() elides and measures with this
// font and paint() draws with it.
QFont roomLineFont(const RoomCard &room)
{
    return CardDelegate::smallFont(room.isLive ? QFont::Bold : QFont::Normal);
}

// Both ends are fixed, the 42 pixel square and the chevron, and the text takes what lies between:
// 336 - 20 - 12 - 54 = 250 for content 336 wide.
RoomLayout roomLayout(const RoomCard &room, const QRect &content)
{
    constexpr int kSquare = 42;
    RoomLayout l;
    l.left = content.left() + kSquare + kColumnGap;
    const int width = std::max(1, content.right() + 1 - kChevron - kColumnGap - l.left);
    l.title = titleLines(room.title, CardDelegate::titleFont(), width);
    l.line = oneLine(roomLine(room), roomLineFont(room), width);
    const int column = CardDelegate::linesHeight(l.title, CardDelegate::titleFont()) + 2
        + CardDelegate::linesHeight(l.line, roomLineFont(room));
    l.height = std::max(kSquare, column);

    const int middle = content.top() + std::max(content.height(), l.height) / 2;
    l.square = QRect(content.left(), middle - kSquare / 2, kSquare, kSquare);
    l.chevron = QRect(content.right() + 1 - kChevron, middle - kChevron / 2, kChevron, kChevron);
    l.titleTop = middle - column / 2;
    l.lineTop = l.titleTop + CardDelegate::linesHeight(l.title, CardDelegate::titleFont()) + 2;
    return l;
}

struct InstructorLayout
{
    QRect avatar;
    QRect chevron;
    QRect name;
    QRect counts;
    int height = 0;
};

// Takes no record: name and counts are one line each, so their heights follow from the fonts
// alone. The texts are cut to these rectangles only when they are painted.
InstructorLayout instructorLayout(const QRect &content)
{
    constexpr int kAvatar = 44;
    InstructorLayout l;
    const int left = content.left() + kAvatar + kColumnGap;
    const int width = std::max(1, content.right() + 1 - kChevron - kColumnGap - left);
    const int nameHeight = QFontMetrics(CardDelegate::titleFont()).height();
    const int countsHeight = QFontMetrics(CardDelegate::smallFont()).height();
    const int column = nameHeight + 2 + countsHeight;
    l.height = std::max(kAvatar, column);

    const int middle = content.top() + std::max(content.height(), l.height) / 2;
    l.avatar = QRect(content.left(), middle - kAvatar / 2, kAvatar, kAvatar);
    l.chevron = QRect(content.right() + 1 - kChevron, middle - kChevron / 2, kChevron, kChevron);
    l.name = QRect(left, middle - column / 2, width, nameHeight);
    // bottom() is the name's last pixel row, so + 1 steps past it and + 2 is the gap already
    // counted in `column`.
    l.counts = QRect(left, l.name.bottom() + 1 + 2, width, countsHeight);
    return l;
}

} // namespace learning_tile_painters

namespace learning_tiles {

using namespace learning_tile_painters;

// Dropping the empty parts first avoids stray separators: "45 min", "" and "Basics" give "45 min ·
// Basics", and a list of only empty parts gives an empty string.
QString joinPresent(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty()) {
            present << part;
        }
    }
    return present.join(QStringLiteral(" · "));
}

// Started progress wins over the enrolled badge, so a tile shows one or the other. Progress that
// exists but has not started falls through to the enrolment test.
CourseExtra courseExtra(const CourseCard &course)
{
    if (course.progress && course.progress->started) {
        return CourseExtra::progress;
    }
    // An unknown enrolment counts as not enrolled.
    return course.isEnrolled.value_or(false) ? CourseExtra::enrolled : CourseExtra::none;
}

// A part is left out when its value is absent, not when it is zero: a known count of 0 still reads
// "0 lessons".
QString courseInfo(const CourseCard &course)
{
    return joinPresent({ course.instructor ? course.instructor->name : QString(),
        course.lessonsCount ? QString::number(*course.lessonsCount) + QStringLiteral(" lessons")
                            : QString(),
        course.levelLabel.value_or(QString()) });
}

QString courseDone(const CourseProgress &progress)
{
    return QString::number(progress.completed) + QStringLiteral(" of ")
        + QString::number(progress.total) + QStringLiteral(" lessons done");
}

// The position is printed as given, so callers pass the number the reader should see, not a
// zero-based index.
QString lessonTitle(const LessonCard &lesson, std::optional<int> position)
{
    return position ? QString::number(*position) + QStringLiteral(". ") + lesson.title
                    : lesson.title;
}

QString lessonInfo(const LessonCard &lesson, std::optional<int> position)
{
    // && binds before ?:, so the course is named only when there is no position and the lesson has
    // a course.
    const QString course = !position && lesson.course ? lesson.course->name : QString();
    return joinPresent({ lesson.durationLabel.value_or(QString()), course });
}

bool lessonCompleted(const LessonCard &lesson)
{
    return lesson.progress && lesson.progress->completed;
}

// Completed lessons are told by the check mark instead, and 0 per cent would be an empty track. At
// 40 per cent and not completed the bar shows. lessonLayout() and the painter both rely on this
// answer.
bool lessonShowsBar(const LessonCard &lesson)
{
    return lesson.progress && !lesson.progress->completed && lesson.progress->percent > 0;
}

// Being live outranks the schedule, so a live class with a start time still reads "Live now". With
// neither, the line is the host alone, or empty.
QString roomLine(const RoomCard &room)
{
    QString when;
    if (room.isLive) {
        when = QStringLiteral("Live now");
    } else if (room.scheduledAt) {
        when = format::dateTime(*room.scheduledAt, u"EEE d MMM, HH:mm");
    }
    return joinPresent({ when, room.host ? room.host->name : QString() });
}

QString initialOf(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString instructorCounts(const InstructorCard &instructor)
{
    return QString::number(instructor.coursesCount) + QStringLiteral(" courses · ")
        + QString::number(instructor.lessonsCount) + QStringLiteral(" lessons");
}

void paintThumb(QPainter &painter, const QRect &box, const std::optional<QString> &url,
    QStringView fallbackIcon)
{
    constexpr qreal kRadius = 8;
    // Starting from failed sends a missing or empty url straight to the fallback box without
    // asking the cache.
    NetworkImageCache::State state = NetworkImageCache::State::failed;
    if (url && !url->isEmpty()) {
        state = NetworkImageCache::instance().request(*url);
    }
    // Leaves the box blank and returns before save(), so there is nothing to restore. The owner
    // needs onPictureArrival() to be painted again, otherwise the box stays blank until some other
    // repaint.
    if (state == NetworkImageCache::State::loading) {
        return;
    }
    painter.save();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(box), kRadius, kRadius);
    if (state == NetworkImageCache::State::ready) {
        // The clip rounds the picture's corners, and restore() below lifts it so that the texts
        // painted afterwards are not cut off. Only the request above can yield ready, so `url` is
        // set here.
        painter.setClipPath(rounded);
        painter.drawPixmap(box,
            NetworkImageCache::instance().covering(
                *url, box.size(), CardDelegate::pixelRatio(painter)));
    } else {
        painter.fillPath(rounded, kLightIndigo);
        // For an even-sized box QRect::center() lies half a pixel before the true centre, which
        // the + 1 makes up for: in a box 96 wide from 0 the centre is 47, so the icon starts at 35
        // and leaves 35 on either side.
        constexpr int kIcon = 26;
        drawIcon(painter,
            QRect(box.center().x() - kIcon / 2 + 1, box.center().y() - kIcon / 2 + 1, kIcon, kIcon),
            fallbackIcon, C::primary);
    }
    painter.restore();
}

// The url of the settled picture is ignored, so a receiver repaints for each picture that arrives,
// also for those it does not show. Using `receiver` as the connection's context ends the calls
// when it is destroyed.
void onPictureArrival(QObject *receiver, std::function<void()> repaint)
{
    QObject::connect(&NetworkImageCache::instance(), &NetworkImageCache::settled, receiver,
        [repaint = std::move(repaint)](const QString &) { repaint(); });
}

// ---- course ---------------------------------------------------------------------------------

int CourseTilePainter::height(const CourseCard &course, int width)
{
    // Only the width matters to the result; the position and the zero height cancel out in the
    // layout.
    return courseLayout(course, QRect(0, 0, width, 0)).height;
}

void CourseTilePainter::paint(QPainter &painter, const QRect &content, const CourseCard &course)
{
    const CourseLayout l = courseLayout(course, content);
    paintThumb(painter, l.thumb, course.thumbnailUrl, u"school");
    CardDelegate::drawLines(painter, QPoint(l.left, l.titleTop), l.title, CardDelegate::titleFont(),
        CardDelegate::titleColor());
    CardDelegate::drawLines(painter, QPoint(l.left, l.infoTop), l.info, CardDelegate::smallFont(),
        CardDelegate::smallColor());
    // Asks the same function as courseLayout(), so what is painted here is what the layout made
    // room for.
    switch (courseExtra(course)) {
    case CourseExtra::progress:
        ProgressLine::paint(
            painter, QRect(l.left, l.extraTop, l.width, kBarHeight), course.progress->percent);
        CardDelegate::drawLines(painter, QPoint(l.left, l.doneTop), l.done,
            CardDelegate::smallFont(), CardDelegate::smallColor());
        break;
    case CourseExtra::enrolled:
        paintEnrolled(painter, QPoint(l.left, l.extraTop));
        break;
    case CourseExtra::none:
        break;
    }
}

// ---- lesson ---------------------------------------------------------------------------------

int LessonTilePainter::height(const LessonCard &lesson, std::optional<int> position, int width)
{
    return lessonLayout(lesson, position, QRect(0, 0, width, 0)).height;
}

void LessonTilePainter::paint(
    QPainter &painter, const QRect &content, const LessonCard &lesson, std::optional<int> position)
{
    const LessonLayout l = lessonLayout(lesson, position, content);
    paintThumb(painter, l.thumb, lesson.thumbnailUrl, u"play_circle_outline");
    CardDelegate::drawLines(painter, QPoint(l.left, l.titleTop), l.title,
        CardDelegate::titleFont(QFont::DemiBold), CardDelegate::titleColor());
    CardDelegate::drawLines(painter, QPoint(l.left, l.infoTop), l.info, CardDelegate::smallFont(),
        CardDelegate::smallColor());
    // lessonShowsBar() is true only with progress present, which is what allows the dereference.
    if (lessonShowsBar(lesson)) {
        ProgressLine::paint(
            painter, QRect(l.left, l.barTop, l.width, kBarHeight), lesson.progress->percent);
    }
    if (lessonCompleted(lesson)) {
        drawIcon(painter, l.mark, u"check_circle", C::success);
    } else {
        drawIcon(painter, l.mark, u"play_circle_filled", C::primary);
    }
}

// ---- room -----------------------------------------------------------------------------------

int RoomTilePainter::height(const RoomCard &room, int width)
{
    return roomLayout(room, QRect(0, 0, width, 0)).height;
}

void RoomTilePainter::paint(QPainter &painter, const QRect &content, const RoomCard &room)
{
    const RoomLayout l = roomLayout(room, content);
    // Saved so that the missing pen and the fill of the square do not carry over to what is
    // painted next.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(room.isLive ? C::dangerBackground : kLightIndigo);
    painter.drawRoundedRect(QRectF(l.square), 8, 8);
    painter.restore();
    constexpr int kIcon = 22;
    const QRect icon(
        l.square.center().x() - kIcon / 2 + 1, l.square.center().y() - kIcon / 2 + 1, kIcon, kIcon);
    drawIcon(
        painter, icon, room.isLive ? u"sensors" : u"event", room.isLive ? C::danger : C::primary);
    CardDelegate::drawLines(painter, QPoint(l.left, l.titleTop), l.title, CardDelegate::titleFont(),
        CardDelegate::titleColor());
    // Has to use roomLineFont(), as the line was already cut to the column's width in that font.
    CardDelegate::drawLines(painter, QPoint(l.left, l.lineTop), l.line, roomLineFont(room),
        room.isLive ? C::danger : CardDelegate::smallColor());
    drawIcon(painter, l.chevron, u"chevron_right", C::hint);
}

// ---- instructor -----------------------------------------------------------------------------

int InstructorTilePainter::height(const InstructorCard &, int width)
{
    // The width does not change the height, because long names are cut rather than wrapped.
    return instructorLayout(QRect(0, 0, width, 0)).height;
}

void InstructorTilePainter::paint(
    QPainter &painter, const QRect &content, const InstructorCard &instructor)
{
    const InstructorLayout l = instructorLayout(content);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLightIndigo);
    painter.drawEllipse(QRectF(l.avatar));
    painter.restore();
    // A copy of the title font, enlarged for the circle only; the name below keeps the normal
    // title size.
    QFont initial = CardDelegate::titleFont();
    initial.setPixelSize(18);
    painter.setFont(initial);
    painter.setPen(C::primary);
    painter.drawText(l.avatar, Qt::AlignCenter, initialOf(instructor.name));
    CardDelegate::drawElided(
        painter, l.name, CardDelegate::titleFont(), CardDelegate::titleColor(), instructor.name);
    CardDelegate::drawElided(painter, l.counts, CardDelegate::smallFont(),
        CardDelegate::smallColor(), instructorCounts(instructor));
    drawIcon(painter, l.chevron, u"chevron_right", C::hint);
}

} // namespace learning_tiles
