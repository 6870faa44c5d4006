#include "features/subscriptions/subscription_card_delegate.h"

#include "features/subscriptions/subscription_list_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/card_list_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/text_advance.h"

#include <QListView>
#include <QPainter>

namespace {

using C = ThemeColors;
using R = SubscriptionListModel::Role;

constexpr int kMargin = CardListView::kMargin;
constexpr int kGap = 10; // between cards
constexpr int kPad = 16; // inside a card
constexpr int kLineGap = 6;
constexpr int kClock = 14;
constexpr int kColumnGap = 12;

QFont productFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::Bold);
    return font;
}

QFont smallFont()
{
    return AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
}

} // namespace

struct SubscriptionCardDelegate::Layout
{
    QRect card;
    QRect product;
    QRect badge;
    QRect plan; // empty without a plan
    QRect clock;
    QRect expiresIn;
    QRect expiry; // empty without a date
    int height = 0;
};

SubscriptionCardDelegate::SubscriptionCardDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QPixmap SubscriptionCardDelegate::badge(const QString &status, qreal dpr) const
{
    const QString key = QString::number(dpr) + QLatin1Char('|') + status;
    const auto it = m_badges.constFind(key);
    if (it != m_badges.constEnd()) {
        return *it;
    }
    QuibStatusBadge widget(status);
    const QPixmap pixmap = CardListView::render(widget, dpr);
    m_badges.insert(key, pixmap);
    return pixmap;
}

SubscriptionCardDelegate::Layout SubscriptionCardDelegate::layoutFor(
        const QRect &row, const QModelIndex &index) const
{
    const bool first = index.row() == 0;
    const bool last = index.row() == index.model()->rowCount() - 1;
    const QFontMetrics product(productFont());
    const QFontMetrics small(smallFont());
    const QSize badgeSize =
            badge(index.data(R::StatusRole).toString(), 1.0).deviceIndependentSize().toSize();
    const bool hasPlan = index.data(R::PlanRole).isValid();
    const QString expiry = index.data(R::ExpiryRole).toString();

    Layout l;
    const int top = row.top() + (first ? kMargin : 0);
    const int left = row.left() + kMargin + kPad;
    const int right = row.right() - kMargin - kPad;
    const int width = std::max(1, right - left + 1);

    int y = top + kPad;
    const int firstLine = std::max(product.height(), badgeSize.height());
    l.badge = QRect(QPoint(right - badgeSize.width() + 1, y + (firstLine - badgeSize.height()) / 2),
                    badgeSize);
    l.product = QRect(left, y + (firstLine - product.height()) / 2,
                      std::max(1, width - badgeSize.width() - kColumnGap), product.height());
    y += firstLine;
    if (hasPlan) {
        y += 2;
        l.plan = QRect(left, y, width, small.height());
        y += small.height();
    }
    y += kLineGap;
    const int timeLine = std::max(kClock, small.height());
    const int expiryWidth = expiry.isEmpty() ? 0 : std::min(textAdvance(smallFont(), expiry),
                                                            width / 2);
    l.clock = QRect(left, y + (timeLine - kClock) / 2, kClock, kClock);
    if (expiryWidth > 0) {
        l.expiry = QRect(right - expiryWidth + 1, y, expiryWidth, timeLine);
    }
    const int timeLeft = l.clock.right() + 6;
    l.expiresIn = QRect(timeLeft, y,
                        std::max(1, right - timeLeft + 1 - (expiryWidth ? expiryWidth + kColumnGap : 0)),
                        timeLine);
    y += timeLine + kPad;

    l.card = QRect(row.left() + kMargin, top, row.width() - 2 * kMargin, y - top);
    l.height = (top - row.top()) + l.card.height() + (last ? kMargin : kGap);
    return l;
}

QSize SubscriptionCardDelegate::sizeHint(const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return {width, layoutFor(QRect(0, 0, std::max(width, 1), 1), index).height};
}

void SubscriptionCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const Layout l = layoutFor(option.rect, index);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus();
    CardListView::paintCard(*painter, l.card, hovered, focused);

    const auto drawText = [painter](const QRect &area, const QFont &font, const QColor &color,
                                    const QString &text, Qt::Alignment align) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(area, align | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
    };
    drawText(l.product, productFont(), C::onSurface, index.data(Qt::DisplayRole).toString(),
             Qt::AlignLeft);
    painter->drawPixmap(l.badge.topLeft(), badge(index.data(R::StatusRole).toString(), dpr));
    if (!l.plan.isEmpty()) {
        drawText(l.plan, smallFont(), C::secondary, index.data(R::PlanRole).toString(),
                 Qt::AlignLeft);
    }
    painter->drawPixmap(l.clock, Icons::pixmap(u"schedule", C::secondary, kClock, dpr));
    drawText(l.expiresIn, smallFont(), C::secondary, index.data(R::ExpiresInRole).toString(),
             Qt::AlignLeft);
    if (!l.expiry.isEmpty()) {
        drawText(l.expiry, smallFont(), C::secondary, index.data(R::ExpiryRole).toString(),
                 Qt::AlignRight);
    }
    painter->restore();
}
