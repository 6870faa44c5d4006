/*
 * Measures and paints a subscription card from one shared calculation. layoutFor derives the
 * rectangles from the fonts, the badge and the content box; recordHeight runs it just for the
 * height, and paintRecord runs it again on the real box and draws into the result. A change to the
 * layout belongs in layoutFor, or the height and the drawing drift apart.
 */
#include "features/subscriptions/subscription_card_delegate.h"

#include "models/member/subscription.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/text/text_advance.h"

#include <QPainter>

namespace subscription_card {

constexpr int kLineGap = 6;
constexpr int kClock = 14;
constexpr int kColumnGap = 12;

} // namespace subscription_card

struct SubscriptionCardDelegate::Layout
{
    QRect product;
    QRect badge;
    QRect plan; // empty without a plan
    QRect clock;
    QRect expiresIn;
    QRect expiry; // empty without a date
    int height = 0;
};

SubscriptionCardDelegate::SubscriptionCardDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 10, .padX = 16, .padY = 16 }, parent)
{ }

QString SubscriptionCardDelegate::expiryText(const Subscription &subscription)
{
    return subscription.expiryDate ? QStringLiteral("Expires ") + *subscription.expiryDate
                                   : QString();
}

SubscriptionCardDelegate::Layout SubscriptionCardDelegate::layoutFor(
    const Subscription &subscription, const QRect &content) const
{
    using namespace subscription_card;
    const QFontMetrics product(titleFont());
    const QFontMetrics small(smallFont());
    // The layout works in logical pixels, so a badge at ratio 1 is enough to measure; paintRecord
    // fetches it again at the painter's own ratio.
    const QSize badgeSize = statusBadge(subscription.status, 1.0).deviceIndependentSize().toSize();
    const QString expiry = expiryText(subscription);
    const int left = content.left();
    const int right = content.right();
    const int width = content.width();

    Layout l;
    int y = content.top();
    const int firstLine = std::max(product.height(), badgeSize.height());
    // QRect::right() is left + width - 1, hence the + 1: with right at 299, a badge 60 wide starts
    // at 240 and ends on 299. The lower of title and badge is centred in the line.
    l.badge = QRect(
        QPoint(right - badgeSize.width() + 1, y + (firstLine - badgeSize.height()) / 2), badgeSize);
    l.product = QRect(left, y + (firstLine - product.height()) / 2,
        std::max(1, width - badgeSize.width() - kColumnGap), product.height());
    y += firstLine;
    if (subscription.plan) {
        y += 2;
        l.plan = QRect(left, y, width, small.height());
        y += small.height();
    }
    y += kLineGap;
    const int timeLine = std::max(kClock, small.height());
    // The date gets at most half the line, so the remaining time keeps some room: on a width of
    // 300, a text of 180 is held to 150.
    const int expiryWidth
        = expiry.isEmpty() ? 0 : std::min(textAdvance(smallFont(), expiry), width / 2);
    l.clock = QRect(left, y + (timeLine - kClock) / 2, kClock, kClock);
    if (expiryWidth > 0) {
        l.expiry = QRect(right - expiryWidth + 1, y, expiryWidth, timeLine);
    }
    const int timeLeft = l.clock.right() + 6;
    // Fills the space between clock and date, and never less than 1. With left 0, right 299 and a
    // date 100 wide, timeLeft is 19 and the width 299 - 19 + 1 - 112 = 169, so it ends at 187 and
    // the date starts at 200.
    l.expiresIn = QRect(timeLeft, y,
        std::max(1, right - timeLeft + 1 - (expiryWidth ? expiryWidth + kColumnGap : 0)), timeLine);
    l.height = y + timeLine - content.top();
    return l;
}

int SubscriptionCardDelegate::recordHeight(const Subscription &subscription, int width) const
{
    // layoutFor never reads the height of the box, so zero will do here.
    return layoutFor(subscription, QRect(0, 0, width, 0)).height;
}

void SubscriptionCardDelegate::paintRecord(
    QPainter &painter, const QRect &content, const Subscription &subscription) const
{
    using C = ThemeColors;
    const Layout l = layoutFor(subscription, content);
    const qreal dpr = pixelRatio(painter);

    drawElided(painter, l.product, titleFont(), C::onSurface, subscription.product);
    painter.drawPixmap(l.badge.topLeft(), statusBadge(subscription.status, dpr));
    if (subscription.plan) {
        drawElided(painter, l.plan, smallFont(), C::secondary, *subscription.plan);
    }
    painter.drawPixmap(
        l.clock, Icons::pixmap(u"schedule", C::secondary, subscription_card::kClock, dpr));
    drawElided(painter, l.expiresIn, smallFont(), C::secondary, subscription.expiresIn);
    if (!l.expiry.isEmpty()) {
        drawElided(
            painter, l.expiry, smallFont(), C::secondary, expiryText(subscription), Qt::AlignRight);
    }
}
