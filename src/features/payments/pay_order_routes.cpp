/*
 * Builds the payment screen without a parent, behind a plain QWidget pointer, for the caller to
 * own.
 */
#include "features/payments/pay_order_routes.h"

#include "features/payments/pay_order_screen.h"

QWidget *makePayOrderScreen(qint64 orderId, const QString &title, const QString &amountLabel)
{
    return new PayOrderScreen(orderId, title, amountLabel);
}
