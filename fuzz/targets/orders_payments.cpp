#include "../reply_readers.h"
#include "models/gateway_payment.h"
#include "models/order.h"
#include "models/payment.h"
#include "models/product.h"
#include "models/scholarship.h"
#include "models/subscription.h"
#include "models/tool.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<Order, OrderPayment, OrderDelivery, Payment, PaymentMethod, Product,
        ProductPlan, GatewayPayment, NetworkOption, MobileGatewayOption, ChargeOffer,
        PaymentOptions, Tool, Scholarship, Subscription>(reply);
    fuzz::onReplyAndData(reply, [](JsonView value) { (void)OrderDelivery::maybe(value); });
}
