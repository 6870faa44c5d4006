/*
 * Measures, paints and opens the file attached to a chat message. Type and state together pick one
 * of two shapes: a picture area for images, or an icon with a label for other files and for images
 * that failed. size(), paint() and tileLabel() branch on the same test, so a caller has to pass
 * the same state to size() and paint() for the content to fit its rectangle. Opening runs as a
 * coroutine through actions::run(), and decodeChatImage() turns the bytes into the picture shown.
 */
#include "features/kit/chat_attachment.h"

#include "core/action_runner.h"
#include "core/media/media_module.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/image_viewer.h"
#include "widgets/pages/navigator.h"
#include "widgets/spinner.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <stdexcept>

namespace {

constexpr int kTileGap = 8;
constexpr int kSpinnerDiameter = 22;

QColor tileColor(bool mine)
{
    return mine ? ThemeColors::onPrimary : ThemeColors::body;
}

QString tileIcon(const ChatMessage &message, ChatAttachmentView::State state)
{
    if (ChatAttachmentView::isImage(message)) {
        return state == ChatAttachmentView::State::Failed ? QStringLiteral("broken_image")
                                                          : QStringLiteral("image");
    }
    return message.type == QLatin1String("video") ? QStringLiteral("play_circle_filled")
                                                  : QStringLiteral("graphic_eq");
}

void paintTile(QPainter &painter, const QRect &rect, const ChatMessage &message, bool mine,
    ChatAttachmentView::State state)
{
    const QColor color = tileColor(mine);
    const QRect icon(rect.left(), rect.center().y() - ChatAttachmentView::kIconSize / 2,
        ChatAttachmentView::kIconSize, ChatAttachmentView::kIconSize);
    Icons::icon(tileIcon(message, state), color, ChatAttachmentView::kIconSize)
        .paint(&painter, icon);

    const QFont font = ChatAttachmentView::labelFont();
    const QFontMetrics metrics(font);
    // QRect::right() is the last pixel inside, hence the + 1. For a tile 137 wide the text starts
    // 36 pixels in and gets 137 - 28 - 8 = 101 pixels.
    const QRect text(icon.right() + 1 + kTileGap, rect.top(),
        rect.right() - icon.right() - kTileGap, rect.height());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(
            ChatAttachmentView::tileLabel(message, state), Qt::ElideRight, text.width()));
}

/// The part of `image` that, scaled, covers `target` with the middle kept.
QRectF coverSource(const QSize &image, const QSize &target)
{
    // The larger ratio makes both sides reach the target, and the excess is cut equally from two
    // opposite edges. A 400x300 image in a 200x200 target scales by 2/3, so the source is 300x300
    // starting at x = 50. Neither image side may be zero, because both are divisors.
    const qreal scale
        = std::max(qreal(target.width()) / image.width(), qreal(target.height()) / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return { (image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2,
        shown.width(), shown.height() };
}

} // namespace

bool ChatAttachmentView::isImage(const ChatMessage &message)
{
    return message.type == QLatin1String("image");
}

QString ChatAttachmentView::tileLabel(const ChatMessage &message, State state)
{
    // Tested before the file name, so a failed picture shows the failure even when its name is
    // known.
    if (isImage(message) && state == State::Failed) {
        return QStringLiteral("Image not available");
    }
    if (message.fileName) {
        return *message.fileName;
    }
    return message.type == QLatin1String("video") ? QStringLiteral("Video")
                                                  : QStringLiteral("Voice note");
}

QFont ChatAttachmentView::labelFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::bodyMedium);
    font.setWeight(QFont::Medium);
    return font;
}

QSize ChatAttachmentView::size(const ChatMessage &message, State state, int maxWidth)
{
    // Pictures take the full width at a fixed height, whatever their proportions. The height goes
    // from 160 to 200 once loading ends, so a row has to be measured again when its state changes.
    if (isImage(message) && state != State::Failed) {
        return { maxWidth, state == State::Loading ? kLoadingHeight : kImageHeight };
    }
    const int label = QFontMetrics(labelFont()).horizontalAdvance(tileLabel(message, state));
    // A label 100 pixels wide gives 28 + 8 + 100 + 1 = 137. The extra pixel is slack, so that
    // elidedText() in paintTile() does not shorten a label that fits; beyond maxWidth it is
    // shortened.
    return { std::min(maxWidth, kIconSize + kTileGap + label + 1), kIconSize };
}

void ChatAttachmentView::paint(QPainter &painter, const QRect &rect, const ChatMessage &message,
    bool mine, State state, const QImage &thumbnail, int spin)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Must stay the opposite of the picture test in size(), or a tile would be drawn into a
    // picture's rectangle or the reverse.
    if (!isImage(message) || state == State::Failed) {
        paintTile(painter, rect, message, mine, state);
        painter.restore();
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect), kRadius, kRadius);
    // Ready alone is not enough: while the thumbnail is null, the placeholder and spinner are
    // drawn in the rectangle given. The null test also keeps zero sizes out of coverSource().
    if (state == State::Ready && !thumbnail.isNull()) {
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect), thumbnail, coverSource(thumbnail.size(), rect.size()));
    } else {
        painter.fillPath(
            clip, mine ? ThemeColors::withOpacity(ThemeColors::onPrimary, 0.2) : ThemeColors::chip);
        Spinner::paint(painter, QRectF(rect).center(), kSpinnerDiameter, 2.5,
            mine ? ThemeColors::onPrimary : ThemeColors::primary, spin);
    }
    painter.restore();
}

bool ChatAttachmentView::isActionable(const ChatMessage &message, State state)
{
    // A picture still loading counts as actionable, since open() requests the bytes itself and
    // does not need the thumbnail.
    return !(isImage(message) && state == State::Failed);
}

void ChatAttachmentView::open(const ChatMessage &message, QWidget *anywhere)
{
    if (!hasAppNavigator()) {
        return;
    }
    if (!isImage(message)) {
        // The message is captured by value, so the action does not depend on the caller's
        // reference staying valid.
        actions::run(anywhere, [message]() -> QCoro::Task<> {
            const MediaModule *media = media_module::get();
            if (!media) {
                throw std::runtime_error("no media module to play the message with");
            }
            if (hasAppNavigator()) {
                appNavigator().open(media->chatMediaPlayer(message));
            }
            // With no co_await in the body, this statement is what makes the lambda a coroutine,
            // so the throw above ends up in the task instead of leaving the call directly.
            co_return;
        });
        return;
    }
    // The captured message is read again after the co_await, so the closure has to stay alive
    // until the coroutine ends.
    actions::run(anywhere, [message]() -> QCoro::Task<> {
        // Usually in memory already: the bubble showed it.
        const QByteArray bytes = co_await providers().read(chatFileProvider).bytes(message.id);
        // Checked again because the navigator may have gone while the bytes were awaited.
        if (hasAppNavigator()) {
            const QString title = message.fileName.value_or(QStringLiteral("Image"));
            appNavigator().open(new ImageViewer(decodeChatImage(bytes), title));
        }
    });
}

QImage decodeChatImage(const QByteArray &bytes, QSize cover)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader holds a pointer to the buffer, so the buffer is declared first and destroyed
    // last.
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The default cover is an invalid QSize, which skips scaling and decodes at full size, as
    // open() does for the viewer.
    if (cover.isValid() && !cover.isEmpty()) {
        const QSize stored = reader.size();
        // Some formats cannot tell their size before decoding; those are read unscaled.
        if (stored.isValid() && !stored.isEmpty()) {
            // Rotate90 is a single bit that is also set in the 270 degree and the mirrored quarter
            // turns, so this one test finds every case where width and height swap.
            const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
            const QSize shown = turned ? stored.transposed() : stored;
            const qreal scale = std::max(
                qreal(cover.width()) / shown.width(), qreal(cover.height()) / shown.height());
            if (scale < 1.0) {
                // Scaling happens before the turn, so the size is given in stored orientation. A
                // 4000x3000 file shown as 3000x4000 with a 200x200 cover scales by 1/15 to 267x200
                // and ends up 200x267. Pictures already small enough are not enlarged.
                reader.setScaledSize((QSizeF(stored) * scale).toSize().expandedTo({ 1, 1 }));
            }
        }
    }
    return reader.read();
}
