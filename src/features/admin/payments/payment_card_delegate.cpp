/*
 * Draws a payment card as three rows and works out its height from the same parts. recordHeight()
 * and paintRecord() must stay in step: a row or gap changed in one has to change in the other, or
 * the rows no longer fit the card.
 */
#include "features/admin/payments/payment_card_delegate.h"

#include "features/admin/admin_card_lines.h"

#include <QFontMetrics>
#include <QPainter>

namespace payment_card_delegate {

constexpr int kLineGap = 6;

} // namespace payment_card_delegate

PaymentCardDelegate::PaymentCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminPayment>(Frame{.gap = 8, .padX = 16, .padY = 14}, parent)
{
}

int PaymentCardDelegate::recordHeight(const AdminPayment &payment, int) const
{
    using namespace payment_card_delegate;
    // The height needs just the badge's logical size, so a pixel ratio of 1.0 does; painting uses
    // the painter's real ratio.
    return admin_card_lines::titleHeight(logicalSize(statusBadge(payment.status, 1.0)).height())
            + kLineGap + QFontMetrics(smallFont()).height() + kLineGap
            + admin_card_lines::amountHeight();
}

void PaymentCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                      const AdminPayment &payment) const
{
    using namespace payment_card_delegate;
    // paintTitle() returns the height it took. With a title of 24 and a small line of 16, the
    // amount starts at 24 + 6 + 16 + 6 = 52 below the top.
    int top = content.top()
            + admin_card_lines::paintTitle(painter, content, payment.title,
                                           statusBadge(payment.status, pixelRatio(painter)))
            + kLineGap;
    const int smallHeight = QFontMetrics(smallFont()).height();
    // Elided rather than wrapped, because recordHeight() counts a single line here.
    drawElided(painter, QRect(content.left(), top, content.width(), smallHeight), smallFont(),
               smallColor(), payment.customerName + QStringLiteral(" · ") + payment.method);
    top += smallHeight + kLineGap;
    admin_card_lines::paintAmount(painter, content, top, payment.amountLabel, payment.createdAgo);
}
