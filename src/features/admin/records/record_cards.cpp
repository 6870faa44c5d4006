/*
 * Measures and paints text cards, and composes the short lines that records show under their
 * titles. TextCardDelegate asks its Describe function for a TextCard each time it needs one, and
 * layoutFor turns that into rectangles and wrapped lines. Both contentHeight and paintContent go
 * through layoutFor, so the height reserved for a card and what is drawn in it follow the same
 * rules.
 */
#include "features/admin/records/record_cards.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

#include <QPainter>

namespace record_texts {

namespace {

const QString kDot = QStringLiteral(" · ");

} // namespace

QString deletedLine(const DeletedRecordRow &row)
{
    return row.deletedBy.value_or(QStringLiteral("—")) + kDot + row.deletedAgo.value_or(QString());
}

QString senderLine(const ContactMessageRow &row)
{
    return row.name + kDot + row.email;
}

QString activityLine(const ActivityRow &row)
{
    QString line = row.actor;
    // The entity brings its own separator, so leaving it out does not leave two dots in a row.
    if (row.entity) {
        line += kDot + *row.entity;
    }
    return line + kDot + row.createdAgo.value_or(QString());
}

} // namespace record_texts

namespace record_cards {

constexpr int kDotSize = 8;
constexpr int kGap = 8;
constexpr int kLineGap = 2;

QFont titleOf(QFont::Weight weight)
{
    QFont font = CardDelegate::titleFont(weight);
    return font;
}

} // namespace record_cards

// The result of measuring one card. The rectangles are relative to the content's top left corner
// and must be translated before painting; `lines` holds one list of wrapped lines for each
// TextCard::Line.
struct TextCardDelegate::Layout
{
    QPixmap badge;
    QRect title;
    QRect end;
    QList<QStringList> lines;
    int headHeight = 0;
    int height = 0;
};

TextCardDelegate::TextCardDelegate(Describe describe, QObject *parent)
    : CardDelegate(Frame { .gap = 8, .padX = 16, .padY = 12 }, parent)
    , m_describe(std::move(describe))
{ }

TextCardDelegate::Layout TextCardDelegate::layoutFor(
    const TextCard &card, int width, qreal dpr) const
{
    using namespace record_cards;
    Layout layout;
    const QFontMetrics title(titleOf(card.weight));
    const QFontMetrics small(smallFont());
    int endWidth = 0;
    int endHeight = 0;
    // The badge wins: endText is measured only when endBadge is empty, and paintContent chooses in
    // the same order.
    if (!card.endBadge.isEmpty()) {
        layout.badge = badge(card.endBadge, QuibAppearance::neutral, dpr);
        const QSize size = logicalSize(layout.badge);
        endWidth = size.width();
        endHeight = size.height();
    } else if (!card.endText.isEmpty()) {
        endWidth = textWidth(smallFont(), card.endText);
        endHeight = small.height();
    }
    layout.headHeight = std::max(title.height(), endHeight);
    const int titleLeft = card.dot ? kDotSize + kGap : 0;
    // With width 300, a dot and an end part 60 wide, the title runs from 16 to 232 and the end
    // part starts at 240.
    const int titleRight = endWidth > 0 ? width - endWidth - kGap : width;
    // On a very narrow card the end part could leave no room, so the title keeps a width of at
    // least 1.
    layout.title = QRect(titleLeft, 0, std::max(1, titleRight - titleLeft), layout.headHeight);
    layout.end = QRect(width - endWidth, 0, endWidth, layout.headHeight);
    layout.height = layout.headHeight;
    for (const TextCard::Line &line : card.lines) {
        const QStringList wrapped = wrappedLines(line.text, smallFont(), width, line.maxLines);
        layout.lines << wrapped;
        // A head of 20 and a line spacing of 15, with entries wrapped to one and two lines, give
        // 20 + 17 + 32 = 69.
        layout.height += kLineGap + int(wrapped.size()) * small.lineSpacing();
    }
    return layout;
}

int TextCardDelegate::contentHeight(const QModelIndex &index, int width) const
{
    const std::optional<TextCard> card = m_describe(index);
    // Only the height is kept and the badge pixmap is dropped, so a pixel ratio of 1 will do. An
    // index without a card takes no height.
    return card ? layoutFor(*card, width, 1.0).height : 0;
}

void TextCardDelegate::paintContent(
    QPainter &painter, const QRect &content, const QModelIndex &index) const
{
    using namespace record_cards;
    const std::optional<TextCard> card = m_describe(index);
    if (!card) {
        return;
    }
    const Layout layout = layoutFor(*card, content.width(), pixelRatio(painter));
    const QPoint origin = content.topLeft();
    if (card->dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeColors::primary);
        painter.drawEllipse(QRectF(
            origin.x(), origin.y() + (layout.headHeight - kDotSize) / 2.0, kDotSize, kDotSize));
    }
    drawElided(painter, layout.title.translated(origin), titleOf(card->weight),
        ThemeColors::onSurface, card->title);
    const QRect end = layout.end.translated(origin);
    if (!layout.badge.isNull()) {
        const QSize size = logicalSize(layout.badge);
        painter.drawPixmap(
            end.left(), end.top() + (end.height() - size.height()) / 2, layout.badge);
    } else if (!card->endText.isEmpty()) {
        drawElided(painter, end, smallFont(), smallColor(), card->endText, Qt::AlignRight);
    }
    const int lineHeight = QFontMetrics(smallFont()).lineSpacing();
    int y = origin.y() + layout.headHeight;
    // These steps must match the height sum in layoutFor, or text would run past the space
    // reserved for the card.
    for (const QStringList &lines : layout.lines) {
        y += kLineGap;
        drawLines(painter, QPoint(origin.x(), y), lines, smallFont(), smallColor());
        y += int(lines.size()) * lineHeight;
    }
}
