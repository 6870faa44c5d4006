/*
 * Tries one reply as order, payment, product, tool, scholarship and subscription records.
 */
#include "../reply_readers.h"
#include "models/member/gateway_payment.h"
#include "models/member/order.h"
#include "models/member/payment.h"
#include "models/member/product.h"
#include "models/member/scholarship.h"
#include "models/member/subscription.h"
#include "models/member/tool.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<Order, OrderPayment, OrderDelivery, Payment, PaymentMethod, Product,
        ProductPlan, GatewayPayment, NetworkOption, MobileGatewayOption, ChargeOffer,
        PaymentOptions, Tool, Scholarship, Subscription>(reply);
    // A second way into the delivery reader, beside the fromJson that readRecords has already
    // called.
    fuzz::onReplyAndData(reply, [](JsonView value) { (void)OrderDelivery::maybe(value); });
}
