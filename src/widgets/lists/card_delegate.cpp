/*
 * Draws the frame round each row of a list and leaves the inside to subclasses. sizeHint() turns
 * the view's width into a content width, asks contentHeight() for the height and adds paddings and
 * edges; paint() takes the same edges off the row's rectangle, draws a card or flat row and hands
 * the rest to paintContent(). Both go through edgesOf(), so measuring and painting agree only
 * while they share it. The static helpers measure and draw text for subclasses, and pictures of
 * widgets are kept in a cache per delegate.
 */
#include "widgets/lists/card_delegate.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace {

using C = ThemeColors;

constexpr int kTileColumnGap = 14;
constexpr int kTileChevron = 20;
constexpr int kTileDescriptionLines = 2;

[[nodiscard]] bool cardDelegateHovered(const QStyleOptionViewItem &option)
{
    // Only rows that open react to the pointer; the theme turns hover on for every item view.
    const auto *list = qobject_cast<const CardListView *>(option.widget);
    // In a view that is not a CardListView `list` is null, and each row under the pointer shows
    // the hover.
    return (option.state & QStyle::State_MouseOver) && (!list || list->opensRow(option.index));
}

[[nodiscard]] bool cardDelegateFocused(const QStyleOptionViewItem &option)
{
    // A row that does not open takes no focus mark either.
    const auto *list = qobject_cast<const CardListView *>(option.widget);
    // The view itself must hold the keyboard focus, not just have a current row. Where opensRows()
    // is false, the focused row is marked whichever it is.
    return (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()
        && (!list || !list->opensRows() || list->opensRow(option.index));
}

} // namespace

/// What a row has around its card (or flat row): above, below and at each side.
struct CardDelegate::Edges
{
    int top = 0;
    int bottom = 0;
    int side = 0;
};

CardDelegate::CardDelegate(Frame frame, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_frame(frame)
{ }

CardDelegate::~CardDelegate() = default;

// With a gap of 12 and a margin of 16, three cards get top and bottom edges of 16/12, 0/12 and
// 0/16. The gap belongs to the row above it, so it is counted once. Flat rows carry it on top
// instead, from the second row on, as room for the divider. The result depends on the row's place,
// so a row that becomes or stops being the last changes height.
CardDelegate::Edges CardDelegate::edgesOf(const QModelIndex &index) const
{
    if (m_frame.flat) {
        return { index.row() > 0 ? m_frame.gap : 0, 0, 0 };
    }
    const bool last = index.row() == index.model()->rowCount(index.parent()) - 1;
    const int margin = m_frame.margin;
    return { index.row() == 0 ? margin : 0, last ? margin : m_frame.gap, margin };
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows take the list's width; the option's rect is not set for size hints.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = std::max(1, view ? view->viewport()->width() : option.rect.width());
    const Edges edges = edgesOf(index);
    // In a 400 px viewport with margin and padding of 16 each, 400 - 2 * (16 + 16) = 336 is left.
    // The floor of 1 keeps a very narrow view from passing zero or a negative width to
    // contentHeight().
    const int contentWidth = std::max(1, width - 2 * (edges.side + m_frame.padX));
    const int content = std::max(m_frame.minContentHeight, contentHeight(index, contentWidth));
    return { width, edges.top + content + 2 * m_frame.padY + edges.bottom };
}

void CardDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Edges edges = edgesOf(index);
    const QRect card = option.rect.adjusted(edges.side, edges.top, -edges.side, -edges.bottom);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_frame.flat) {
        // Uses the top edge that edgesOf() reserved; on the first flat row it is 0 high, so
        // paintFlatRow() draws no divider there.
        const QRect divider(option.rect.left(), option.rect.top(), option.rect.width(), edges.top);
        paintFlatRow(*painter, card, divider, cardDelegateHovered(option),
            cardDelegateFocused(option), m_frame.onDark);
    } else {
        paintCard(*painter, card, cardDelegateHovered(option), cardDelegateFocused(option));
    }
    // Goes last, so that the content lies over the background, hover and focus mark.
    paintContent(*painter, contentRect(option.rect, index), index);
    painter->restore();
}

// Takes off just what sizeHint() added. Subclasses that hit-test with this get the rectangle
// paintContent() was given, as long as they pass the same row rectangle.
QRect CardDelegate::contentRect(const QRect &rowRect, const QModelIndex &index) const
{
    const Edges edges = edgesOf(index);
    return rowRect.adjusted(edges.side + m_frame.padX, edges.top + m_frame.padY,
        -edges.side - m_frame.padX, -edges.bottom - m_frame.padY);
}

QList<card_buttons::Placed> CardDelegate::pressableButtons(const QModelIndex &, const QRect &) const
{
    return {};
}

void CardDelegate::pressButton(const QModelIndex &, const QString &) { }

void CardDelegate::paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused)
{
    const qreal radius = QuibCard::kRadius;
    QPainterPath shadow;
    // Half a pixel wider than the card at each side and one pixel lower. It has to be filled
    // before the card, which then covers all but the rim.
    shadow.addRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), radius + 0.5, radius + 0.5);
    painter.fillPath(shadow, C::withOpacity(Qt::black, 0.05));
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, C::background);
    if (hovered) {
        painter.fillPath(shape, C::withOpacity(C::onSurface, 0.04));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(C::outlineVariant, 1));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (focused) {
        painter.setPen(QPen(C::focus, 2));
        // The 2 px pen reaches 1 px to each side of its path, so the path sits 1 px in to keep the
        // ring within the card, with a radius smaller by the same 1 px.
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

void CardDelegate::paintFlatRow(QPainter &painter, const QRect &row, const QRect &divider,
    bool hovered, bool focused, bool onDark)
{
    if (!divider.isEmpty()) {
        painter.fillRect(divider, onDark ? C::liveTile : C::outlineVariant);
    }
    if (hovered) {
        painter.fillRect(row, C::withOpacity(onDark ? C::onLive : C::onSurface, 0.06));
    }
    if (focused) {
        painter.fillRect(row, C::withOpacity(C::primary, 0.06));
        painter.setPen(QPen(C::focus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(row.adjusted(1, 1, -1, -1));
    }
}

void CardDelegate::repaintRows() const
{
    // Works only if the delegate was created with the view as its parent; with another parent, or
    // none, nothing is repainted.
    if (auto *view = qobject_cast<QAbstractItemView *>(parent())) {
        view->viewport()->update();
    }
}

QPixmap CardDelegate::widgetPicture(
    const QString &key, qreal dpr, const std::function<std::unique_ptr<QWidget>()> &make) const
{
    // `key` must name everything that changes the picture's look, because a hit returns the stored
    // picture without calling `make`. The pixel ratio is part of the key, so a list moved to a
    // screen of another density gets its own picture.
    const QString cacheKey = QString::number(dpr) + QLatin1Char('|') + key;
    const auto it = m_pictures.constFind(cacheKey);
    if (it != m_pictures.constEnd()) {
        return *it;
    }
    const std::unique_ptr<QWidget> widget = make();
    // The widget is never shown, so it has to be polished by hand for its style to count in the
    // size hint taken next.
    widget->ensurePolished();
    widget->resize(widget->sizeHint());
    // A widget of 60 by 20 at ratio 2 needs 120 by 40 device pixels; setting the ratio makes the
    // pixmap draw as 60 by 20 again.
    QPixmap pixmap(widget->size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the transparent fill visible round the
    // widget's own painting.
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    m_pictures.insert(cacheKey, pixmap);
    return pixmap;
}

QPixmap CardDelegate::statusBadge(const QString &status, qreal dpr) const
{
    // The prefix keeps a status apart from a badge() with the same text, since both share one
    // cache.
    return widgetPicture(QStringLiteral("status|") + status, dpr,
        [&status] { return std::make_unique<QuibStatusBadge>(status); });
}

QPixmap CardDelegate::badge(const QString &text, QuibAppearance appearance, qreal dpr) const
{
    if (text.isEmpty()) {
        return {};
    }
    return widgetPicture(QStringLiteral("badge|%1|").arg(int(appearance)) + text, dpr,
        [&] { return std::make_unique<QuibBadge>(text, appearance); });
}

qreal CardDelegate::pixelRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

QSize CardDelegate::logicalSize(const QPixmap &picture)
{
    return picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
}

QFont CardDelegate::titleFont(QFont::Weight weight)
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(weight);
    return font;
}

QFont CardDelegate::smallFont(QFont::Weight weight)
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
    font.setWeight(weight);
    return font;
}

QColor CardDelegate::smallColor()
{
    return AppTheme::textColor(AppTheme::TextRole::tileSubtitle);
}

QColor CardDelegate::titleColor()
{
    return AppTheme::textColor(AppTheme::TextRole::tileTitle);
}

int CardDelegate::textWidth(const QFont &font, const QString &text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

void CardDelegate::drawElided(QPainter &painter, const QRect &area, const QFont &font,
    const QColor &color, const QString &text, Qt::Alignment align)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, align | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}

int CardDelegate::linesHeight(const QStringList &lines, const QFont &font)
{
    return int(lines.size()) * QFontMetrics(font).lineSpacing();
}

void CardDelegate::drawLines(QPainter &painter, QPoint topLeft, const QStringList &lines,
    const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics metrics(font);
    for (const QString &line : lines) {
        // drawText() at a point takes the baseline, not the top of the line, so the ascent is
        // added to it.
        painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), line);
        topLeft.ry() += metrics.lineSpacing();
    }
}

QStringList CardDelegate::wrappedLines(QString text, const QFont &font, int width, int maxLines)
{
    // Paragraphs run on into one another, so a line feed does not use up one of the few lines.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const int start = line.textStart();
        // On the last line allowed, with text still left over, the whole remainder is elided
        // instead of the piece the layout fitted. With maxLines 2 this happens once one line is
        // stored; the ellipsis then follows as much of the rest as fits, even part of a word.
        if (lines.size() == maxLines - 1 && start + line.textLength() < text.size()) {
            lines.append(QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width));
        } else {
            lines.append(text.mid(start, line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

// Serves both measuring and painting: a caller needing only the height can pass a content
// rectangle of the right width and read `height`. Width, picture side, description and
// `belowHeight` must be the same both times, or the painted tile will not fit the measured row.
CardDelegate::Tile CardDelegate::tileLayout(const QRect &content, int pictureSide,
    const std::optional<QString> &description, int belowHeight)
{
    Tile t;
    const int textLeft = content.left() + pictureSide + kTileColumnGap;
    // For content from 0 to 335 and a picture of 56, the column runs from 56 + 14 = 70 to 335 - 20
    // - 8 = 307, which is 238 px wide.
    const int textRight = content.right() - kTileChevron - 8;
    const int textWidth = std::max(1, textRight - textLeft + 1);

    const QFontMetrics title(titleFont());
    const QFontMetrics small(smallFont());
    int textHeight = title.height();
    if (description && !description->isEmpty()) {
        t.description = wrappedLines(*description, smallFont(), textWidth, kTileDescriptionLines);
        textHeight += 2 + int(t.description.size()) * small.lineSpacing();
    }
    // The 6 px gap counts even when `belowHeight` is 0. It and the 2 px over the description are
    // repeated where `y` is advanced below, so the sums must be changed together.
    textHeight += 6 + belowHeight;
    t.height = std::max(pictureSide, textHeight);

    // The larger height centres the tile in a taller card, yet keeps it from rising above
    // content.top() when the content is shorter than the tile.
    const int centreY = content.top() + std::max(content.height(), t.height) / 2;
    t.picture = QRect(content.left(), centreY - pictureSide / 2, pictureSide, pictureSide);
    t.chevron = QRect(
        content.right() - kTileChevron + 1, centreY - kTileChevron / 2, kTileChevron, kTileChevron);
    int y = centreY - textHeight / 2;
    t.title = QRect(textLeft, y, textWidth, title.height());
    y += title.height();
    if (!t.description.isEmpty()) {
        y += 2;
        t.descriptionTop = QPoint(textLeft, y);
        y += int(t.description.size()) * small.lineSpacing();
    }
    t.belowTop = QPoint(textLeft, y + 6);
    return t;
}

// Does not draw the picture or the block under the text; the caller paints those at `tile.picture`
// and `tile.belowTop`. Without a description the list of lines is empty and drawLines() draws
// nothing.
void CardDelegate::paintTile(QPainter &painter, const Tile &tile, const QString &title)
{
    drawElided(painter, tile.title, titleFont(), titleColor(), title);
    drawLines(painter, tile.descriptionTop, tile.description, smallFont(), smallColor());
    painter.drawPixmap(
        tile.chevron, Icons::pixmap(u"chevron_right", C::hint, kTileChevron, pixelRatio(painter)));
}
