/*
 * Draws chat messages as rounded bubbles, with all geometry coming from one place. layoutOf()
 * measures a message and places its parts in row coordinates; sizeHint(), paint(), the rectangle
 * getters and editorEvent() all read that result, so the row height, the picture and the clickable
 * area agree. Text sizes come from measure(), which caches them per message id. Whether a
 * thumbnail store was given decides which side counts as own and whether files appear. Painting
 * also drives loading: a picture that is not in memory is requested from paint().
 */
#include "features/kit/chat_bubble_delegate.h"

#include "features/kit/chat_message_model.h"
#include "features/kit/chat_thumbnails.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int kSideMargin = 12;
constexpr int kRowGap = 4; // above and below each bubble
constexpr int kPadH = 12;
constexpr int kPadV = 8;
constexpr int kAttachmentGap = 6;
constexpr int kTimeGap = 4;
// A floor for the widest bubble allowed, not for the bubble itself: a short text still gets a
// narrower one.
constexpr int kMinBubbleWidth = 120;

// Shared by measuring and drawing. With different wrap modes the two could break lines
// differently, and the text would no longer fit the height reserved for it.
QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

/// The size `text` takes wrapped at `width` (one empty line for an empty text).
QSize textSize(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read and before the next line is created.
        line.setLineWidth(width);
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounded up, so that a fraction of a pixel is not cut off the last line or the widest one.
    return { int(std::ceil(widest)), int(std::ceil(height)) };
}

/// A rounded rectangle whose bottom corner on the sender's side is nearly square.
QPainterPath bubblePath(const QRectF &r, bool mine)
{
    const qreal big = ChatBubbleDelegate::kRadius;
    const qreal small = ChatBubbleDelegate::kTailRadius;
    const qreal bottomLeft = mine ? big : small;
    const qreal bottomRight = mine ? small : big;
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    // Angles count counter-clockwise from three o'clock, so a sweep of -90 turns clockwise, the
    // direction in which the whole outline runs. Each arc is given the box of its full circle,
    // hence twice the radius.
    path.arcTo(r.right() - 2 * big, r.top(), 2 * big, 2 * big, 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight,
        2 * bottomRight, 0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft, 270, -90);
    path.lineTo(r.left(), r.top() + big);
    path.arcTo(r.left(), r.top(), 2 * big, 2 * big, 180, -90);
    path.closeSubpath();
    return path;
}

// The cast is unchecked: the view's model must be a ChatMessageModel itself, not a proxy around
// one. The reference points into the model's vector and holds only until the list changes.
const ChatMessage &messageAt(const QModelIndex &index)
{
    return static_cast<const ChatMessageModel *>(index.model())->message(index.row());
}

} // namespace

ChatBubbleDelegate::ChatBubbleDelegate(QListView *view, ChatThumbnails &thumbnails)
    : ChatBubbleDelegate(view)
{
    // Held without ownership, so the store has to outlive the painting done here.
    m_thumbnails = &thumbnails;
}

ChatBubbleDelegate::ChatBubbleDelegate(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_thumbnails(nullptr)
    , m_bodyFont(AppTheme::textFont(AppTheme::TextRole::bodyMedium))
    , m_timeFont(m_bodyFont)
{
    m_timeFont.setPixelSize(10);
    m_timeFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
}

// Measures again only when the width, body or time differs from what the entry was made for. A new
// entry has width -1, which no content width equals, so its first use measures. The reference
// lasts only until another entry is inserted.
const ChatBubbleDelegate::Measured &ChatBubbleDelegate::measure(
    const ChatMessage &message, int contentWidth) const
{
    const QString body = message.body.value_or(QString());
    const QString time = message.time.value_or(QString());
    Measured &entry = m_measured[message.id];
    if (entry.width != contentWidth || entry.body != body || entry.time != time) {
        entry.width = contentWidth;
        entry.body = body;
        entry.time = time;
        entry.textSize = textSize(body, m_bodyFont, contentWidth);
        entry.timeSize = message.time ? textSize(time, m_timeFont, contentWidth) : QSize();
    }
    return entry;
}

bool ChatBubbleDelegate::isOwn(const ChatMessage &message) const
{
    return m_thumbnails ? !message.fromAdmin : message.fromAdmin;
}

bool ChatBubbleDelegate::showsFile(const ChatMessage &message) const
{
    return m_thumbnails && message.hasFile;
}

ChatBubbleDelegate::Layout ChatBubbleDelegate::layoutOf(const QModelIndex &index) const
{
    const ChatMessage &message = messageAt(index);
    // Taken from the viewport rather than from a style option, because bubbleRect() and
    // attachmentRect() have no option and must still get the same layout as paint().
    const int width = m_view->viewport()->width();
    // A viewport of 400 allows a bubble of 300 and content of 276. At 140, three quarters would be
    // 105, so the floor of 120 applies and the content gets 96.
    const int maxBubble = std::max(kMinBubbleWidth, width * 3 / 4);
    const int contentMax = maxBubble - 2 * kPadH;

    Layout layout;
    layout.wrapWidth = contentMax;
    const bool file = showsFile(message);
    // Only images go through the thumbnail store; other files keep the default state, Ready.
    if (file && ChatAttachmentView::isImage(message)) {
        layout.state = m_thumbnails->state(message.id);
    }
    const QSize attachment
        = file ? ChatAttachmentView::size(message, layout.state, contentMax) : QSize();
    // A file without a body drops the text line. A message without a file keeps it even when
    // empty, so its bubble still has the height of one line.
    const bool showText = !file || !message.body.value_or(QString()).isEmpty();
    const Measured &measured = measure(message, contentMax);
    const QSize text = showText ? measured.textSize : QSize();
    const QSize time = measured.timeSize;

    // Absent parts have an invalid size of width -1 and never win here; the 1 keeps the width
    // positive when the body is empty and there is no time.
    const int contentWidth = std::max({ attachment.width(), text.width(), time.width(), 1 });
    int y = kRowGap + kPadV;
    // In a viewport of 400 with content 200 wide, an own bubble starts at 400 - 12 - 200 - 24 =
    // 164 and its content at 176.
    const int left = isOwn(message) ? width - kSideMargin - contentWidth - 2 * kPadH : kSideMargin;
    const int x = left + kPadH;
    if (file) {
        layout.attachment = QRect(QPoint(x, y), attachment);
        y += attachment.height() + (showText ? kAttachmentGap : 0);
    }
    if (showText) {
        layout.text = QRect(QPoint(x, y), text);
        y += text.height();
    }
    if (message.time) {
        y += kTimeGap;
        layout.time = QRect(QPoint(x, y), time);
        y += time.height();
    }
    // y counts from the top of the row, so the gap above is taken off again. A text 20 high and a
    // time 12 high take y from 12 to 32, 36 and 48, giving a bubble 48 + 8 - 4 = 52 high.
    layout.bubble = QRect(left, kRowGap, contentWidth + 2 * kPadH, y + kPadV - kRowGap);
    return layout;
}

QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const Layout layout = layoutOf(index);
    // QRect::bottom() is the last pixel row inside, hence the 1: a bubble at 4 that is 52 high has
    // bottom 55, and the row becomes 60.
    return { m_view->viewport()->width(), layout.bubble.bottom() + 1 + kRowGap };
}

QRect ChatBubbleDelegate::bubbleRect(const QModelIndex &index) const
{
    return layoutOf(index).bubble;
}

QRect ChatBubbleDelegate::attachmentRect(const QModelIndex &index) const
{
    return layoutOf(index).attachment;
}

void ChatBubbleDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ChatMessage &message = messageAt(index);
    const bool mine = isOwn(message);
    const Layout layout = layoutOf(index);
    const QPoint origin = option.rect.topLeft();

    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // bubble's rectangle.
    const QPainterPath bubble
        = bubblePath(QRectF(layout.bubble.translated(origin)).adjusted(0.5, 0.5, -0.5, -0.5), mine);
    painter->fillPath(bubble, mine ? ThemeColors::primary : ThemeColors::background);
    if (!mine) {
        painter->setPen(QPen(ThemeColors::outlineVariant, 1));
        painter->drawPath(bubble);
    }
    // The ring is centred 2 pixels outside the bubble and is 2 wide, so it reaches 3 pixels out
    // and still fits the row gap of 4.
    if ((option.state & QStyle::State_HasFocus) && m_view->hasFocus()) {
        painter->setPen(QPen(ThemeColors::focus, 2));
        painter->drawPath(
            bubblePath(QRectF(layout.bubble.translated(origin)).adjusted(-2, -2, 2, 2), mine));
    }

    // Only a row that passed showsFile() has an attachment, so m_thumbnails is not null in this
    // block.
    if (!layout.attachment.isNull()) {
        const QRect rect = layout.attachment.translated(origin);
        QImage thumbnail;
        if (ChatAttachmentView::isImage(message)) {
            const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // In device pixels, so the picture stays sharp on dense screens: a wrap width of 276
            // at a ratio of 2 asks for 552.
            const QSize cover
                = (QSizeF(layout.wrapWidth, ChatAttachmentView::kImageHeight) * dpr).toSize();
            if (layout.state != ChatAttachmentView::State::Failed) {
                thumbnail = m_thumbnails->image(message.id);
            }
            // Also asks again for a failed picture once its wait is over.
            if (thumbnail.isNull()) {
                // Runs on each repaint while the image is missing; request() returns at once for
                // an id that is pending, undecodable or still waiting after a failure.
                m_thumbnails->request(message.id, cover);
            }
        }
        ChatAttachmentView::paint(*painter, rect, message, mine, layout.state, thumbnail, m_spin);
    }
    if (!layout.text.isNull()) {
        painter->setFont(m_bodyFont);
        painter->setPen(mine ? ThemeColors::onPrimary : ThemeColors::onSurface);
        const QRect rect = layout.text.translated(origin);
        // Laid out at the width it was measured with, so it wraps the same way.
        painter->drawText(QRectF(rect.left(), rect.top(), layout.wrapWidth, rect.height()),
            message.body.value_or(QString()), wrapping());
    }
    if (!layout.time.isNull()) {
        painter->setFont(m_timeFont);
        painter->setPen(
            mine ? ThemeColors::withOpacity(ThemeColors::onPrimary, 0.7) : ThemeColors::hint);
        const QRect rect = layout.time.translated(origin);
        painter->drawText(QRectF(rect.left(), rect.top(), layout.wrapWidth, rect.height()),
            message.time.value_or(QString()), wrapping());
    }
    painter->restore();
}

bool ChatBubbleDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Layout layout = layoutOf(index);
    // The layout is in row coordinates and the mouse position in viewport coordinates, so the
    // rectangle is moved by the row's origin before the test.
    const bool onAttachment = !layout.attachment.isNull()
        && layout.attachment.translated(option.rect.topLeft()).contains(mouse->position().toPoint())
        && ChatAttachmentView::isActionable(messageAt(index), layout.state);
    if (!onAttachment || mouse->button() != Qt::LeftButton) {
        return false;
    }
    // Press and double click are consumed without a signal; the release reports, so a plain click
    // gives one activation.
    if (type == QEvent::MouseButtonRelease) {
        Q_EMIT attachmentActivated(index);
    }
    return true;
}
