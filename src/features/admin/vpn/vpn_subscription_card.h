#pragma once

#include "models/admin/admin_vpn.h"
#include "widgets/quib/quib_card.h"

#include <functional>

class QuibButton;
class VpnCardButtons;

/// One subscription of a VPN customer: its plan and status, until when it runs, its devices,
/// and "Add days" with "Suspend" or "Restore". `onChanged` runs after each action that went
/// through; the card's buttons are busy while one runs.
class VpnSubscriptionCard : public QuibCard
{
    Q_OBJECT

public:
    /// A subscription without a numeric "id" fails (JsonParseError).
    VpnSubscriptionCard(const VpnSubscription &subscription, std::function<void()> onChanged,
        QWidget *parent = nullptr);

    [[nodiscard]] qint64 subscriptionId() const { return m_id; }

private:
    void addDays();
    void suspend();
    void restore();
    [[nodiscard]] QuibButton *button(const char *name) const;

    qint64 m_id;
    std::function<void()> m_onChanged;
    VpnCardButtons *m_buttons;
};
