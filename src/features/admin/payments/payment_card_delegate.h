#pragma once

#include "models/admin_payment.h"
#include "widgets/card_delegate.h"

/// Paints a payment of the review list: the title with its status badge, the customer and
/// method, then the amount with how long ago it was submitted.
class PaymentCardDelegate : public RecordCardDelegate<AdminPayment>
{
    Q_OBJECT

public:
    explicit PaymentCardDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const AdminPayment &payment, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
                     const AdminPayment &payment) const override;
};
