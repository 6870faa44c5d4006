/*
 * Lays out and paints a card with a title over a detail on the left and an amount over an optional
 * status badge on the right. The reader function turns a model index into the lines to show, and
 * layoutFor() computes the rectangles from them. Both contentHeight() and paintContent() go
 * through layoutFor(), so the reserved height and the painted content agree. Fonts used for
 * measuring must stay the same as those used for drawing.
 */
#include "widgets/lists/amount_card_delegate.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/text/text_advance.h"

#include <QPainter>

namespace {

constexpr int kAmountCardColumnGap = 16;
constexpr int kAmountCardLineGap = 4;
constexpr int kAmountCardBadgeGap = 6;
constexpr int kAmountCardChevron = 20;

QFont amountCardAmountFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::labelLarge);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

struct AmountCardDelegate::Layout
{
    QRect title;
    QRect detail;
    QRect amount;
    QRect badge;
    int height = 0;
};

AmountCardDelegate::AmountCardDelegate(int gap, Read read, QObject *parent)
    : AmountCardDelegate(gap, kMargin, std::move(read), parent)
{ }

AmountCardDelegate::AmountCardDelegate(int gap, int margin, Read read, QObject *parent)
    : CardDelegate({ .gap = gap, .padX = 16, .padY = 14, .margin = margin }, parent)
    , m_read(std::move(read))
{ }

AmountCardDelegate::Layout AmountCardDelegate::layoutFor(
    const Lines &lines, const QRect &area) const
{
    const QFontMetrics title(titleFont(QFont::DemiBold));
    const QFontMetrics detail(smallFont());
    const QFontMetrics amount(amountCardAmountFont());
    // A card without a status keeps no room for a badge.
    const QSize badgeSize = lines.status.isEmpty()
        ? QSize()
        : statusBadge(lines.status, 1.0).deviceIndependentSize().toSize();

    Layout l;
    QRect content = area;
    if (lines.chevron) {
        // Reserves the chevron's 20 pixels and a gap of 4, which moves both text columns left.
        content.setRight(content.right() - kAmountCardChevron - 4);
    }
    const int leftHeight = title.height() + kAmountCardLineGap + detail.height();
    const int rightHeight
        = amount.height() + (badgeSize.isEmpty() ? 0 : kAmountCardBadgeGap + badgeSize.height());
    // The taller column decides. With a title of 20 and a detail of 16 the left needs 20 + 4 + 16
    // = 40; an amount of 20 and a badge of 18 need 20 + 6 + 18 = 44, so the height is 44.
    l.height = std::max(leftHeight, rightHeight);

    // A long amount gets at most half the width and is elided when drawn, so it cannot crowd out
    // the title.
    const int amountWidth
        = std::min(textAdvance(amountCardAmountFont(), lines.amount), content.width() / 2);
    const int rightWidth = std::max(amountWidth, badgeSize.width());
    // contentHeight() passes an area of height 0; the larger of the two heights then keeps the
    // centre meaningful.
    const int centreY = content.top() + std::max(content.height(), l.height) / 2;

    int y = centreY - rightHeight / 2;
    // The +1 is there because right() is inclusive: with a right edge of 299 and a width of 80 the
    // amount starts at 220 and ends at 299.
    l.amount = QRect(content.right() - amountWidth + 1, y, amountWidth, amount.height());
    l.badge = QRect(
        QPoint(content.right() - badgeSize.width() + 1, y + amount.height() + kAmountCardBadgeGap),
        badgeSize);

    // At least one pixel, so a very narrow card does not produce a negative width.
    const int leftWidth = std::max(1, content.width() - rightWidth - kAmountCardColumnGap);
    y = centreY - leftHeight / 2;
    l.title = QRect(content.left(), y, leftWidth, title.height());
    l.detail = QRect(
        content.left(), y + title.height() + kAmountCardLineGap, leftWidth, detail.height());
    return l;
}

int AmountCardDelegate::contentHeight(const QModelIndex &index, int width) const
{
    const std::optional<Lines> lines = m_read(index);
    // An index the reader has no lines for takes no content height, and paintContent() draws
    // nothing for it.
    return lines ? layoutFor(*lines, QRect(0, 0, width, 0)).height : 0;
}

void AmountCardDelegate::paintContent(
    QPainter &painter, const QRect &content, const QModelIndex &index) const
{
    using C = ThemeColors;
    const std::optional<Lines> lines = m_read(index);
    if (!lines) {
        return;
    }
    const Layout l = layoutFor(*lines, content);
    drawElided(painter, l.title, titleFont(QFont::DemiBold), C::onSurface, lines->title);
    drawElided(painter, l.detail, smallFont(), C::secondary, lines->detail);
    const QColor amountColor = lines->amountColor.isValid() ? lines->amountColor : C::onSurface;
    drawElided(
        painter, l.amount, amountCardAmountFont(), amountColor, lines->amount, Qt::AlignRight);
    if (lines->chevron) {
        // Uses the full content rectangle, not the one layoutFor() narrowed, so the chevron lands
        // in the reserved strip. It is centred on the amount's line, not on the card.
        const QRect mark(content.right() - kAmountCardChevron + 1,
            l.amount.center().y() - kAmountCardChevron / 2, kAmountCardChevron, kAmountCardChevron);
        painter.drawPixmap(mark.topLeft(),
            Icons::pixmap(u"chevron_right", C::secondary, kAmountCardChevron, pixelRatio(painter)));
    }
    if (!lines->status.isEmpty()) {
        // Drawn at the painter's pixel ratio for sharpness, whereas the layout measured the badge
        // at 1.0 in device-independent pixels.
        painter.drawPixmap(l.badge.topLeft(), statusBadge(lines->status, pixelRatio(painter)));
    }
}
