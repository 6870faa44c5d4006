/*
 * Draws each payment row as a card and tells the view how tall the row is. Both sizeHint() and
 * paint() take their geometry from layoutFor(), so the space reserved and the pixels drawn agree.
 * Status badges come from badge(), which renders a real widget into a pixmap once and then serves
 * it from m_badges; the layout needs its size, paint() its image.
 */
#include "features/payments/payment_card_delegate.h"

#include "features/payments/payment_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text_advance.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

using C = ThemeColors;

constexpr int kPadH = 16;
constexpr int kPadV = 14;
constexpr int kColumnGap = 16;
constexpr int kLineGap = 4;
constexpr int kBadgeGap = 6;

QFont titleFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont detailFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

QFont amountFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::labelLarge);
    font.setWeight(QFont::Bold);
    return font;
}

// The card as QuibCard paints it (border, radius and faint shadow), without pointer feedback.
void paintCard(QPainter &painter, const QRectF &card, bool focused)
{
    const qreal radius = QuibCard::kRadius;
    QPainterPath shadow;
    // The card's shape grown by half a pixel and moved down by one. The card is filled over it, so
    // only a thin rim shows, mainly below.
    shadow.addRoundedRect(card.adjusted(-0.5, 0.5, 0.5, 1.5), radius + 0.5, radius + 0.5);
    painter.fillPath(shadow, C::withOpacity(Qt::black, 0.05));
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, C::background);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(C::outlineVariant, 1));
    // A pen is centred on its path, so the 1 px border is inset by 0.5 to stay inside the card;
    // the 2 px focus ring below is inset by 1 for the same reason.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (focused) {
        painter.setPen(QPen(C::focus, 2));
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

} // namespace

struct PaymentCardDelegate::Layout
{
    QRect card;
    QRect title;
    QRect detail;
    QRect amount;
    QRect badge;
    int height = 0;
};

PaymentCardDelegate::PaymentCardDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QPixmap PaymentCardDelegate::badge(const QString &status, qreal dpr) const
{
    // The ratio is part of the key because a pixmap made for one scale has the wrong pixel count
    // for another: status "paid" at 1.5 is stored under "1.5|paid".
    const QString key = QString::number(dpr) + QLatin1Char('|') + status;
    const auto it = m_badges.constFind(key);
    if (it != m_badges.constEnd()) {
        return *it;
    }
    QuibStatusBadge widget(status);
    // The widget is never shown, so it must be polished by hand before its size hint is read.
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    // A 60 x 20 badge at ratio 2 gets 120 x 40 pixels, and setting the ratio makes it count as 60
    // x 20 again when drawn.
    QPixmap pixmap(widget.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so the area around the badge keeps the
    // transparent fill.
    widget.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    m_badges.insert(key, pixmap);
    return pixmap;
}

PaymentCardDelegate::Layout PaymentCardDelegate::layoutFor(const QRect &row,
                                                           const QModelIndex &index) const
{
    using R = PaymentListModel::Role;
    const bool first = index.row() == 0;
    const bool last = index.row() == index.model()->rowCount() - 1;
    const QFontMetrics title(titleFont());
    const QFontMetrics detail(detailFont());
    const QFontMetrics amount(amountFont());
    // Measured at ratio 1.0 whatever the screen, since the layout works in logical pixels.
    const QSize badgeSize =
            badge(index.data(R::StatusRole).toString(), 1.0).deviceIndependentSize().toSize();

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin;
    const int right = row.right() - kMargin;
    const int leftHeight = title.height() + kLineGap + detail.height();
    const int rightHeight = amount.height() + kBadgeGap + badgeSize.height();
    const int content = std::max(leftHeight, rightHeight);
    // QRect::right() is the last pixel inside, hence the + 1 here and below. A row 400 wide from 0
    // has left 16, right 383 and a card 368 wide.
    l.card = QRect(left, top, right - left + 1, content + 2 * kPadV);
    // With content 40 the card is 68 high: a first row takes 16 + 68 + 10 = 94, a middle one 78, a
    // last one 84 and a lone one 100.
    l.height = (top - row.top()) + l.card.height() + (last ? kMargin : kGap);

    const int innerLeft = left + kPadH;
    const int innerRight = right - kPadH;
    // A long amount may take at most half the inner width, which leaves room for the title;
    // paint() elides the rest.
    const int amountWidth = std::min(textAdvance(amountFont(), index.data(R::AmountRole).toString()),
                                     (innerRight - innerLeft) / 2);
    const int rightWidth = std::max(amountWidth, badgeSize.width());
    const int centreY = l.card.center().y();

    int y = centreY - rightHeight / 2;
    l.amount = QRect(innerRight - amountWidth + 1, y, amountWidth, amount.height());
    l.badge = QRect(QPoint(innerRight - badgeSize.width() + 1, y + amount.height() + kBadgeGap),
                    badgeSize);

    // What the wider of amount and badge leaves over. With the inner area from 32 to 367 and a
    // right column of 80, this is 367 - 80 - 16 - 32 + 1 = 240. The floor of 1 keeps the rects
    // valid in a very narrow view.
    const int leftWidth = std::max(1, innerRight - rightWidth - kColumnGap - innerLeft + 1);
    y = centreY - leftHeight / 2;
    l.title = QRect(innerLeft, y, leftWidth, title.height());
    l.detail = QRect(innerLeft, y + title.height() + kLineGap, leftWidth, detail.height());
    return l;
}

QSize PaymentCardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    // The row height of 1 passed in is a dummy: layoutFor() derives the height from fonts and
    // badge and reads only the row's top and sides.
    return {width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height};
}

void PaymentCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    using R = PaymentListModel::Role;
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintCard(*painter, l.card,
              (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus());

    const auto drawText = [painter](const QRect &area, const QFont &font, const QColor &color,
                                    const QString &text, Qt::Alignment align) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(area, align | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
    };
    drawText(l.title, titleFont(), C::onSurface, index.data(Qt::DisplayRole).toString(),
             Qt::AlignLeft);
    drawText(l.detail, detailFont(), C::secondary, index.data(R::DetailRole).toString(),
             Qt::AlignLeft);
    drawText(l.amount, amountFont(), C::onSurface, index.data(R::AmountRole).toString(),
             Qt::AlignRight);
    painter->drawPixmap(l.badge.topLeft(), badge(index.data(R::StatusRole).toString(), dpr));
    painter->restore();
}
