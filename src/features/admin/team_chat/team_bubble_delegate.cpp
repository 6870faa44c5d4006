/*
 * Lays out and paints chat messages as bubbles. layoutOf() is the one source of geometry:
 * sizeHint(), bubbleRect() and paint() each call it afresh, so the height a row is given and what
 * is drawn in it agree as long as the message, the view's width and the picture stay the same.
 * Pictures come from the shared TeamImages; painting requests one that is missing, and the changed
 * signal drops the cached cover and has the row measured again. Covers are kept per message id,
 * made to the size of their box.
 */
#include "features/admin/team_chat/team_bubble_delegate.h"

#include "features/admin/team_chat/team_images.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/media/network_image.h"
#include "widgets/spinner.h"

#include <QListView>
#include <QPainter>

namespace team_bubble_delegate {

constexpr int kSideMargin = 12;
constexpr int kRowGap = 4;
constexpr int kPadH = 12;
constexpr int kPadV = 8;
constexpr int kGap = 4;
constexpr int kMinBubble = 120;
constexpr int kFileIcon = 20;
constexpr int kSpinnerDiameter = 22;
constexpr double kWidthShare = 0.78;

constexpr int kWrap = Qt::TextWordWrap | Qt::TextWrapAnywhere;

QSize wrapped(const QFont &font, const QString &text, int width)
{
    // The height is only a bound, large enough not to limit the text; the size returned is what
    // the wrapped words take.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), kWrap, text).size();
}

} // namespace team_bubble_delegate

TeamBubbleDelegate::TeamBubbleDelegate(QListView *view, TeamImages &images)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_images(images)
    , m_senderFont(AppTheme::textFont(AppTheme::TextRole::labelMedium))
    , m_bodyFont(AppTheme::textFont(AppTheme::TextRole::bodyMedium))
    , m_smallFont(m_bodyFont)
{
    m_senderFont.setWeight(QFont::Bold);
    m_smallFont.setPixelSize(10);
    m_smallFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    connect(&images, &TeamImages::changed, this, [this](qint64 id) {
        m_covers.remove(id);
        // Read at the time of the signal, since the view may have no model yet or another one by
        // then.
        const auto *model = m_view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const TeamMessage *message = recordAt<TeamMessage>(index);
            if (message && message->id == id) {
                // The box goes from its fixed waiting height to one that follows the picture, so
                // the row has to be measured again.
                Q_EMIT sizeHintChanged(index);
            }
        }
    });
}

QString TeamBubbleDelegate::footerOf(const TeamMessage &message)
{
    const QString time = message.time.value_or(QString());
    return message.edited ? time + QStringLiteral(" · edited") : time;
}

QString TeamBubbleDelegate::fileLabelOf(const TeamMessage &message)
{
    return message.fileName.value_or(QStringLiteral("File"));
}

QFont TeamBubbleDelegate::bodyFont(const TeamMessage &message) const
{
    QFont font = m_bodyFont;
    font.setItalic(message.deleted);
    return font;
}

QSize TeamBubbleDelegate::imageSize(const TeamMessage &message, int maxWidth) const
{
    const int width = std::min(kImageWidth, maxWidth);
    const QImage image = m_images.image(message.id);
    if (image.isNull()) {
        return { width, kImageBoxHeight };
    }
    // Keeps the picture's proportions within heights of 60 to 300: at width 220, 800 by 600 gives
    // 165, 800 by 200 gives 55 and is raised to 60, 400 by 800 gives 440 and is cut to 300.
    const int height = int(qreal(width) * image.height() / std::max(1, image.width()));
    return { width, std::clamp(height, kImageBoxHeight / 2, kImageMaxHeight) };
}

TeamBubbleDelegate::Layout TeamBubbleDelegate::layoutOf(const TeamMessage &message) const
{
    using namespace team_bubble_delegate;
    const int width = m_view->viewport()->width();
    // The share is of the whole bubble, padding included: a view 410 wide gives 319, so 295 for
    // the content; one 150 wide gives 117, raised to 120, and leaves 96.
    const int contentMax = std::max(kMinBubble, int(width * kWidthShare)) - 2 * kPadH;

    Layout layout;
    int y = kRowGap + kPadV;
    int contentWidth = 1;
    // Stacks the slots downwards at x 0 and tracks the widest. The gap goes before a slot, and
    // only once y has moved on from the top, so the first slot gets none.
    auto place = [&](QRect &slot, QSize size) {
        if (y > kRowGap + kPadV) {
            y += kGap;
        }
        slot = QRect(QPoint(0, y), size);
        y += size.height();
        contentWidth = std::max(contentWidth, size.width());
    };
    if (message.sender) {
        place(layout.sender, wrapped(m_senderFont, *message.sender, contentMax));
    }
    if (message.isImage()) {
        place(layout.image, imageSize(message, contentMax));
    } else if (message.hasFile) {
        const QSize label = wrapped(m_bodyFont, fileLabelOf(message), contentMax - kFileIcon - 6);
        place(layout.file, { kFileIcon + 6 + label.width(), std::max(kFileIcon, label.height()) });
    }
    // Past this test the body surely has a value. paint() relies on that too: it reads the body
    // only when this slot was set.
    if (!message.body.value_or(QString()).isEmpty()) {
        place(layout.body, wrapped(bodyFont(message), *message.body, contentMax));
    }
    place(layout.footer, wrapped(m_smallFont, footerOf(message), contentMax));

    const int bubbleWidth = contentWidth + 2 * kPadH;
    const int left = message.mine ? width - kSideMargin - bubbleWidth : kSideMargin;
    // The left edge of one's own bubble depends on the widest slot, so the slots can only be moved
    // into place now; null ones were not used.
    for (QRect *slot :
        { &layout.sender, &layout.image, &layout.file, &layout.body, &layout.footer }) {
        if (!slot->isNull()) {
            slot->translate(left + kPadH, 0);
        }
    }
    layout.bubble = QRect(left, kRowGap, bubbleWidth, y + kPadV - kRowGap);
    return layout;
}

QSize TeamBubbleDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TeamMessage *message = recordAt<TeamMessage>(index);
    if (!message) {
        return {};
    }
    // bottom() is the last pixel inside, hence the 1. A lone footer 12 high gives a bubble from 4
    // to 31 and a row of 36.
    return { m_view->viewport()->width(),
        layoutOf(*message).bubble.bottom() + 1 + team_bubble_delegate::kRowGap };
}

QRect TeamBubbleDelegate::bubbleRect(const QModelIndex &index) const
{
    const TeamMessage *message = recordAt<TeamMessage>(index);
    return message ? layoutOf(*message).bubble : QRect();
}

void TeamBubbleDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using namespace team_bubble_delegate;
    using C = ThemeColors;
    const TeamMessage *found = recordAt<TeamMessage>(index);
    if (!found) {
        return;
    }
    const TeamMessage &message = *found;
    const bool mine = message.mine;
    const Layout layout = layoutOf(message);
    const QPoint origin = option.rect.topLeft();
    const QColor text = mine ? C::onPrimary : C::onSurface;
    const QColor muted = mine ? C::withOpacity(C::onPrimary, 0.7) : C::hint;

    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Half a pixel in, so that the outline, 1 wide, fills whole pixels inside the bubble.
    const QRectF bubble = QRectF(layout.bubble.translated(origin)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(mine ? QPen(Qt::NoPen) : QPen(C::outlineVariant, 1));
    painter->setBrush(mine ? C::primary : C::background);
    painter->drawRoundedRect(bubble, kRadius, kRadius);
    if ((option.state & QStyle::State_HasFocus) && m_view->hasFocus()) {
        painter->setPen(QPen(C::focus, 2));
        painter->setBrush(Qt::NoBrush);
        // The ring reaches 3 beyond the bubble's edge, which the row gap of 4 still holds.
        painter->drawRoundedRect(bubble.adjusted(-2, -2, 2, 2), kRadius + 2, kRadius + 2);
    }

    auto draw
        = [&](const QRect &slot, const QFont &font, const QColor &color, const QString &words) {
              painter->setFont(font);
              painter->setPen(color);
              painter->drawText(slot.translated(origin), kWrap, words);
          };
    if (message.sender) {
        draw(layout.sender, m_senderFont, mine ? C::focusOnPrimary : C::primary, *message.sender);
    }
    if (!layout.image.isNull()) {
        const QRect box = layout.image.translated(origin);
        const QImage image = m_images.image(message.id);
        if (image.isNull()) {
            // Until the bytes arrive, a failed picture included: the next poll asks again.
            m_images.request(message.id);
            painter->setPen(Qt::NoPen);
            painter->setBrush(mine ? C::withOpacity(C::onPrimary, 0.2) : C::chip);
            painter->drawRoundedRect(QRectF(box), 8, 8);
            Spinner::paint(*painter, QRectF(box).center(), kSpinnerDiameter, 2.5,
                mine ? C::onPrimary : C::primary, Spinner::angleNow());
        } else {
            const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // The entry is made empty when missing and filled just below, so the cover is made
            // again only after a new picture or a change of box size.
            QPixmap &cover = m_covers[message.id];
            if (cover.isNull() || cover.deviceIndependentSize().toSize() != box.size()) {
                cover = NetworkImageCache::cover(image, box.size(), dpr);
            }
            NetworkImage::paintRounded(*painter, box, cover, 8);
        }
    }
    if (!layout.file.isNull()) {
        const QRect box = layout.file.translated(origin);
        Icons::icon(u"attach_file", text, kFileIcon)
            .paint(painter, QRect(box.left(), box.top(), kFileIcon, kFileIcon));
        // Skips the icon and its gap, leaving just the width the label was wrapped to.
        draw(layout.file.adjusted(kFileIcon + 6, 0, 0, 0), m_bodyFont, text, fileLabelOf(message));
    }
    if (!layout.body.isNull()) {
        draw(layout.body, bodyFont(message), message.deleted ? muted : text, *message.body);
    }
    draw(layout.footer, m_smallFont, muted, footerOf(message));
    painter->restore();
}
