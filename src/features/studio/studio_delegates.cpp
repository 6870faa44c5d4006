/*
 * Lays out, paints and handles the cards of classes and lesson videos. Each kind has one layout
 * function that both its height and its painting use, so a row is as tall as what is drawn in it.
 * For classes the same layout also gives the button boxes that a mouse release is tested against.
 * Nothing is cached: the layout is worked out again for each call, and the busy state is asked for
 * at each paint and click.
 */
#include "features/studio/studio_delegates.h"

#include "features/learning/learning_tile_painters.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_buttons.h"

#include <QPainter>

namespace studio_delegates {

using studio_cards::ActionStyle;
using studio_cards::RoomAction;

constexpr int kButtonsTop = 12;
constexpr int kBadgeGap = 10;
constexpr int kLineGap = 4;
constexpr int kThumbWidth = 80;
constexpr int kThumbHeight = 48;
constexpr int kThumbGap = 12;

// The layout calls this without `busy`, so the boxes stay in place when a change starts; painting
// passes the real state.
card_buttons::Button roomButton(RoomAction action, bool busy = false)
{
    card_buttons::Style style = card_buttons::Style::outlined;
    switch (studio_cards::actionStyle(action)) {
    case ActionStyle::filled:
        style = card_buttons::Style::filled;
        break;
    case ActionStyle::outlined:
        break;
    case ActionStyle::dangerText:
        style = card_buttons::Style::dangerText;
        break;
    }
    // While busy, "Go live" comes out disabled, whereas "Join as host" and "Recordings & more"
    // stay enabled because they change nothing.
    return { studio_cards::actionLabel(action), studio_cards::actionIcon(action), style,
        !(busy && studio_cards::changesClass(action)) };
}

/// Where the parts of a class card stand inside its content.
struct RoomLayout
{
    QStringList title;
    QPoint titleTop;
    QPoint badgeTopLeft;
    // Stays empty when there is no text, and then takes no height.
    QStringList line;
    QPoint lineTop;
    QList<std::pair<RoomAction, QRect>> buttons;
    // Measured from the top of the content, not from the top of the row.
    int height = 0;
};

// Places the parts from top to bottom, with `y` as the running edge. It reads the position and
// width of `content` but not its height, so recordHeight() can pass a rectangle of height 0.
RoomLayout roomLayout(const StudioRoom &room, const QRect &content, QSize badge)
{
    RoomLayout l;
    const QFont title = CardDelegate::titleFont();
    const int titleLine = QFontMetrics(title).lineSpacing();
    // The title gives way to the badge on each of its lines: in 400 pixels with a badge 60 wide,
    // it wraps at 400 - (60 + 10) = 330.
    const int badgeRoom = badge.isEmpty() ? 0 : badge.width() + kBadgeGap;
    l.title = CardDelegate::wrappedLines(
        room.title, title, std::max(1, content.width() - badgeRoom), 2);
    // An empty title still counts as one line, so the parts below keep their distance.
    const int titleHeight = std::max(1, int(l.title.size())) * titleLine;
    // The badge sits on the title's first line.
    const int firstLine = std::max(titleLine, badge.height());
    // The lower of the two is centred against the taller. With a title line of 20 and a badge of
    // 24, the title starts 2 pixels down and the badge at the top.
    l.titleTop = QPoint(content.left(), content.top() + (firstLine - titleLine) / 2);
    // QRect::right() is left + width - 1, so the 1 is added back to make the badge end exactly at
    // the content's edge.
    l.badgeTopLeft = QPoint(
        content.right() - badge.width() + 1, content.top() + (firstLine - badge.height()) / 2);
    int y = l.titleTop.y() + std::max(titleHeight, firstLine);

    const QString line = studio_cards::roomLine(room);
    if (!line.isEmpty()) {
        const QFont small = CardDelegate::smallFont();
        l.line = CardDelegate::wrappedLines(line, small, std::max(1, content.width()), 2);
        y += kLineGap;
        l.lineTop = QPoint(content.left(), y);
        y += int(l.line.size()) * QFontMetrics(small).lineSpacing();
    }

    y += kButtonsTop;
    l.buttons = card_buttons::flowActions(
        studio_cards::roomActions(room), [](RoomAction action) { return roomButton(action); },
        content.left(), y, content.right());
    l.height = y - content.top();
    return l;
}

/// Where the parts of a video card stand inside its content.
struct VideoLayout
{
    QRect thumb;
    QStringList title;
    QPoint titleTop;
    QString line;
    QRect lineBox;
    QPoint badgeTopLeft;
    int height = 0;
};

// Centres the picture, the text block and the badge on one horizontal middle line. The picture has
// a fixed size, and the text gets the width left between it and the badge.
VideoLayout videoLayout(const StudioVideo &video, const QRect &content, QSize badge)
{
    VideoLayout l;
    const QFont title = CardDelegate::titleFont();
    const QFontMetrics small(CardDelegate::smallFont());
    const int left = content.left() + kThumbWidth + kThumbGap;
    const int right = content.right() - (badge.isEmpty() ? 0 : badge.width() + kBadgeGap);
    // With content from 0 to 399 and a badge 60 wide, left is 80 + 12 = 92, right is 399 - 70 =
    // 329 and the width 238. The minimum of 1 keeps a very narrow card from asking for a zero or
    // negative width.
    const int width = std::max(1, right - left + 1);
    l.title = CardDelegate::wrappedLines(video.title, title, width, 2);
    l.line = studio_cards::videoLine(video);
    int textHeight = std::max(1, int(l.title.size())) * QFontMetrics(title).lineSpacing();
    if (!l.line.isEmpty()) {
        textHeight += kLineGap + small.height();
    }
    // The tallest part decides. Two title lines of 20 with a small line of 16 make 40 + 4 + 16 =
    // 60, more than the picture's 48.
    l.height = std::max({ kThumbHeight, textHeight, badge.height() });
    // While measuring, the content has height 0 and the computed height takes its place; while
    // painting, a taller row keeps the parts in its middle.
    const int middle = content.top() + std::max(content.height(), l.height) / 2;
    l.thumb = QRect(content.left(), middle - kThumbHeight / 2, kThumbWidth, kThumbHeight);
    l.titleTop = QPoint(left, middle - textHeight / 2);
    // The small line sits at the bottom of the text block, below however many title lines there
    // are. Without a line the box has no use, and paintRecord() skips it.
    l.lineBox = QRect(left, l.titleTop.y() + textHeight - small.height(), width, small.height());
    l.badgeTopLeft = QPoint(content.right() - badge.width() + 1, middle - badge.height() / 2);
    return l;
}

} // namespace studio_delegates

// ---- classes --------------------------------------------------------------------------------

StudioRoomDelegate::StudioRoomDelegate(
    OnAction onAction, std::function<bool()> busy, QObject *parent)
    : RecordCardDelegate<StudioRoom>(Frame {}, parent)
    , m_onAction(std::move(onAction))
    , m_busy(std::move(busy))
{ }

// Measuring asks for the badge at ratio 1.0 and painting at the painter's own ratio. The layout
// gets the logical size, so that both agree on a high-density screen.
QPixmap StudioRoomDelegate::roomBadge(const StudioRoom &room, qreal dpr) const
{
    return badge(studio_cards::roomBadgeText(room), studio_cards::roomBadgeAppearance(room), dpr);
}

// Starts from the row's outer rectangle and takes the content out of it, as the layout works
// inside the content. Passing the content here would inset the boxes twice and clicks would miss.
QList<std::pair<studio_cards::RoomAction, QRect>> StudioRoomDelegate::buttonRects(
    const StudioRoom &room, const QRect &rowRect, const QModelIndex &index) const
{
    return studio_delegates::roomLayout(
        room, contentRect(rowRect, index), logicalSize(roomBadge(room, 1.0)))
        .buttons;
}

int StudioRoomDelegate::recordHeight(const StudioRoom &room, int width) const
{
    return studio_delegates::roomLayout(
        room, QRect(0, 0, width, 0), logicalSize(roomBadge(room, 1.0)))
        .height;
}

void StudioRoomDelegate::paintRecord(
    QPainter &painter, const QRect &content, const StudioRoom &room) const
{
    const QPixmap picture = roomBadge(room, pixelRatio(painter));
    const auto l = studio_delegates::roomLayout(room, content, logicalSize(picture));
    drawLines(painter, l.titleTop, l.title, titleFont(), ThemeColors::onSurface);
    if (!picture.isNull()) {
        painter.drawPixmap(l.badgeTopLeft, picture);
    }
    drawLines(painter, l.lineTop, l.line, smallFont(), smallColor());
    // `busy` is optional: calling an empty std::function would throw, so it is tested first, here
    // and in editorEvent().
    const bool busy = m_busy && m_busy();
    for (const auto &[action, box] : l.buttons) {
        card_buttons::paint(painter, box, studio_delegates::roomButton(action, busy));
    }
}

// Acts on the release of the mouse and leaves other events to the base class. Returning true marks
// the event as handled; a release beside the buttons returns false and does nothing.
bool StudioRoomDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return RecordCardDelegate<StudioRoom>::editorEvent(event, model, option, index);
    }
    const StudioRoom *room = recordAt<StudioRoom>(index);
    if (!room || !m_onAction) {
        return false;
    }
    const auto action = card_buttons::clicked(event, buttonRects(*room, option.rect, index));
    if (!action) {
        return false;
    }
    // A press on a disabled button is swallowed: it counts as handled, but no action is reported.
    if (m_busy && m_busy() && studio_cards::changesClass(*action)) {
        return true;
    }
    // `room` points into the model's data, which a reload would replace during the call.
    const StudioRoom pressed = *room; // the action may reload the rows
    m_onAction(pressed, *action);
    return true;
}

// ---- lesson videos --------------------------------------------------------------------------

StudioVideoDelegate::StudioVideoDelegate(QObject *parent)
    : RecordCardDelegate<StudioVideo>(Frame {}, parent)
{
    // Pictures arrive after the first paint.
    learning_tiles::onPictureArrival(this, [this] { repaintRows(); });
}

QPixmap StudioVideoDelegate::videoBadge(const StudioVideo &video, qreal dpr) const
{
    return badge(
        studio_cards::videoBadgeText(video), studio_cards::videoBadgeAppearance(video), dpr);
}

int StudioVideoDelegate::recordHeight(const StudioVideo &video, int width) const
{
    return studio_delegates::videoLayout(
        video, QRect(0, 0, width, 0), logicalSize(videoBadge(video, 1.0)))
        .height;
}

void StudioVideoDelegate::paintRecord(
    QPainter &painter, const QRect &content, const StudioVideo &video) const
{
    const QPixmap picture = videoBadge(video, pixelRatio(painter));
    const auto l = studio_delegates::videoLayout(video, content, logicalSize(picture));
    // A missing address and an empty one both count as having no picture.
    const bool hasPicture = video.thumbnailUrl && !video.thumbnailUrl->isEmpty();
    // A picture that cannot be loaded leaves the plain box; only a lesson without one shows
    // the film.
    learning_tiles::paintThumb(
        painter, l.thumb, video.thumbnailUrl, hasPicture ? QStringView() : QStringView(u"movie"));
    drawLines(painter, l.titleTop, l.title, titleFont(), ThemeColors::onSurface);
    if (!l.line.isEmpty()) {
        drawElided(painter, l.lineBox, smallFont(), smallColor(), l.line);
    }
    painter.drawPixmap(l.badgeTopLeft, picture);
}
