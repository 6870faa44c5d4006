#pragma once

#include "features/admin/vpn/vpn_row_card.h"
#include "models/admin/admin_vpn.h"

#include <functional>
#include <memory>

class VpnCardButtons;
class VpnProof;

/// One payment of the VPN service: who paid how much for which plan, how and when, the
/// customer's and the reviewer's notes, the proof, and for a pending payment "Approve" (which
/// switches the customer's VPN on) and "Reject" (with a reason the customer sees). `onChanged`
/// runs after an action succeeded and when the customer's page opened from here closes.
class InvoiceCard : public VpnRowCard
{
    Q_OBJECT

public:
    InvoiceCard(
        const VpnPayment &invoice, std::function<void()> onChanged, QWidget *parent = nullptr);
    ~InvoiceCard() override;

    [[nodiscard]] VpnCardButtons *buttons() const { return m_buttons; }
    /// Null unless the payment has a proof.
    [[nodiscard]] VpnProof *proof() const { return m_proof; }

private:
    void approve();
    void reject();

    VpnId m_id;
    std::function<void()> m_onChanged;
    QString m_amount;
    VpnCardButtons *m_buttons = nullptr;
    VpnProof *m_proof = nullptr;
};
