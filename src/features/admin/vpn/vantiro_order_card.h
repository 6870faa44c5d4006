#pragma once

#include "models/admin/admin_vpn.h"
#include "widgets/quib/quib_card.h"

class QuibButton;

/// One VPN order a member paid on the platform: its number and activation state, who bought
/// which plan, until when it runs or why its activation failed, and "Retry activation" for an
/// admin who may manage when the server allows a retry.
class VantiroOrderCard : public QuibCard
{
    Q_OBJECT

public:
    /// An order without a numeric "id" fails only when the retry is pressed.
    VantiroOrderCard(const VpnOrder &order, bool canManage, QWidget *parent = nullptr);

    /// Null unless a retry is offered.
    [[nodiscard]] QuibButton *retryButton() const { return m_retry; }

private:
    QuibButton *m_retry = nullptr;
};
