#pragma once

#include "widgets/lists/card_delegate.h"

struct Subscription;

/// Paints a subscription as a card: the product in bold with its status badge at the right,
/// the plan, and a line with a clock, the remaining time and the expiry date at the right.
class SubscriptionCardDelegate : public RecordCardDelegate<Subscription>
{
public:
    explicit SubscriptionCardDelegate(QObject *parent = nullptr);

    /// The right end of the time line: "Expires " and the date, or empty without a date.
    [[nodiscard]] static QString expiryText(const Subscription &subscription);

protected:
    [[nodiscard]] int recordHeight(const Subscription &subscription, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const Subscription &subscription) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const Subscription &subscription, const QRect &content) const;
};
