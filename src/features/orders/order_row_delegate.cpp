/*
 * Turns one order into a card by computing all rectangles in layoutFor and then drawing into them.
 * sizeHint and paint both go through layoutFor, so the height reserved for a row and the positions
 * painted in it agree as long as both see the same width and data. The status chip is drawn once
 * by an off-screen StatusChip widget and kept as a pixmap in m_chips, which the const methods
 * share and fill. Geometry is in logical pixels; the screen's pixel ratio matters just for the
 * chip's pixmap.
 */
#include "features/orders/order_row_delegate.h"

#include "features/orders/order_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/status_chip.h"
#include "widgets/text_advance.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

using C = ThemeColors;

// kMargin is the space around the whole list of cards, kGap the space below a card that another
// follows, and kPadH and kPadV lie between a card's edge and its contents.
constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kPadH = 16;
constexpr int kPadV = 14;
constexpr int kCardRadius = 12;
constexpr int kColumnGap = 16;

QFont titleFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont subtitleFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

QFont amountFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::labelLarge);
    font.setWeight(QFont::Bold);
    return font;
}

void paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused)
{
    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    QPainterPath shadow;
    // The shadow reaches half a pixel past each side and 1.5 pixels below the card. It has to be
    // filled before the card, which covers all but that rim.
    shadow.addRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), kCardRadius + 0.5, kCardRadius + 0.5);
    painter.fillPath(shadow, C::withOpacity(Qt::black, 0.05));
    painter.fillPath(shape, C::background);
    if (hovered) {
        painter.fillPath(shape, C::withOpacity(C::onSurface, 0.04));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(C::outlineVariant, 1));
    // A pen is centred on its path, so the half pixel inset keeps the 1 pixel border inside the
    // card and on whole pixels.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    if (focused) {
        painter.setPen(QPen(C::focus, 2));
        // The 2 pixel ring is inset by half its width to stay inside the card, and its radius
        // shrinks by the same 1 pixel to follow the corner.
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius - 1, kCardRadius - 1);
    }
}

} // namespace

struct OrderRowDelegate::Layout
{
    QRect card;
    QRect title;
    QRect subtitle;
    QRect amount;
    QRect chip;
    int height = 0;
};

OrderRowDelegate::OrderRowDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) { }

QPixmap OrderRowDelegate::chip(const QString &status, qreal dpr) const
{
    // The ratio is part of the key because the same word needs a different pixmap on another
    // screen: a status "Paid" at ratio 2 is stored as "2|Paid".
    const QString key = QString::number(dpr) + QLatin1Char('|') + status;
    const auto it = m_chips.constFind(key);
    if (it != m_chips.constEnd()) {
        return *it;
    }
    StatusChip widget(status);
    // The widget is never shown, so it must be polished by hand before its size hint reflects its
    // style and font.
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    // The pixmap is allocated in device pixels. Once its ratio is set, painting and
    // deviceIndependentSize work in the widget's logical size again.
    QPixmap pixmap(widget.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // DrawChildren without the window background leaves the area outside the chip's own shape
    // transparent, so the card shows through.
    widget.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    m_chips.insert(key, pixmap);
    return pixmap;
}

// Reads the row's top, left and right but never its height, which is what lets sizeHint call it
// with a rectangle 1 pixel high.
OrderRowDelegate::Layout OrderRowDelegate::layoutFor(const QRect &row, const QModelIndex &index) const
{
    using R = OrderListModel::Role;
    const bool first = index.row() == 0;
    const bool last = index.row() == index.model()->rowCount() - 1;
    const QFontMetrics title(titleFont());
    const QFontMetrics subtitle(subtitleFont());
    const QFontMetrics amount(amountFont());
    // The chip is measured at ratio 1.0 whatever the screen, since the layout needs logical pixels
    // and sizeHint has no painter to ask.
    const QSize chipSize
        = chip(index.data(R::StatusRole).toString(), 1.0).deviceIndependentSize().toSize();

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin;
    const int right = row.right() - kMargin;
    const int leftHeight = title.height() + 4 + subtitle.height();
    const int rightHeight = amount.height() + 6 + chipSize.height();
    // The taller column sets the height: with 40 at the left and 50 at the right, the content is
    // 50 and the card 50 + 2 * 14 = 78.
    const int content = std::max(leftHeight, rightHeight);
    // QRect::right() is the last pixel inside, hence the + 1. A row 360 wide starting at 0 gives
    // left 16, right 343 and a card 328 wide.
    l.card = QRect(left, top, right - left + 1, content + 2 * kPadV);
    l.height = (top - row.top()) + l.card.height() + (last ? kMargin : kGap);

    const int innerLeft = left + kPadH;
    const int innerRight = right - kPadH;
    // The amount gets at most half of the inner width, so a long one is elided in paint instead of
    // pushing the title out.
    const int amountWidth = std::min(
        textAdvance(amountFont(), index.data(R::AmountRole).toString()), (innerRight - innerLeft) / 2);
    const int rightWidth = std::max(amountWidth, chipSize.width());
    const int centreY = l.card.center().y();

    int y = centreY - rightHeight / 2;
    l.amount = QRect(innerRight - amountWidth + 1, y, amountWidth, amount.height());
    l.chip = QRect(QPoint(innerRight - chipSize.width() + 1, y + amount.height() + 6), chipSize);

    // In that 360 wide row the inner edges are 32 and 327; a right column of 100 leaves 327 - 100
    // - 16 - 32 + 1 = 180. The floor of 1 keeps the rectangle valid in a very narrow view.
    const int leftWidth = std::max(1, innerRight - rightWidth - kColumnGap - innerLeft + 1);
    y = centreY - leftHeight / 2;
    l.title = QRect(innerLeft, y, leftWidth, title.height());
    l.subtitle = QRect(innerLeft, y + title.height() + 4, leftWidth, subtitle.height());
    return l;
}

QSize OrderRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // m_view turns null once the view is destroyed; the option's rectangle stands in then.
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return { width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height };
}

void OrderRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using R = OrderListModel::Role;
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The current row keeps State_HasFocus handling to the view, so the view's own focus is
    // checked too before the ring is drawn.
    paintCard(*painter, l.card, option.state & QStyle::State_MouseOver,
        (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus());

    painter->setFont(titleFont());
    painter->setPen(C::onSurface);
    painter->drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont()).elidedText(index.data(Qt::DisplayRole).toString(),
            Qt::ElideRight, l.title.width()));

    painter->setFont(subtitleFont());
    painter->setPen(C::secondary);
    painter->drawText(l.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(subtitleFont()).elidedText(index.data(R::SubtitleRole).toString(),
            Qt::ElideRight, l.subtitle.width()));

    painter->setFont(amountFont());
    painter->setPen(C::onSurface);
    painter->drawText(l.amount, Qt::AlignRight | Qt::AlignVCenter,
        QFontMetrics(amountFont()).elidedText(index.data(R::AmountRole).toString(),
            Qt::ElideRight, l.amount.width()));

    // The pixmap carries its pixel ratio, so it is drawn at its logical size and fills l.chip,
    // which was measured at ratio 1.0.
    painter->drawPixmap(l.chip.topLeft(), chip(index.data(R::StatusRole).toString(), dpr));
    painter->restore();
}
