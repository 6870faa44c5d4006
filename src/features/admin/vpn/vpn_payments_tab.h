#pragma once

#include "features/admin/admin_person_card.h"
#include "features/admin/vpn/vpn_list_page.h"
#include "models/admin/admin_list.h"
#include "models/admin/admin_vpn.h"

#include <QStringList>

/// The payments tab's chip ("review" at start) and search.
extern const StateProvider<VpnListQuery> adminVpnPaymentQueryProvider;
/// Page 1 of the payments of the chip and search in adminVpnPaymentQueryProvider.
extern const FutureProvider<AdminList<VpnPayment>> adminVpnPaymentsProvider;

/// What a payment's card shows.
namespace vpn_payment_row {

/// The customer's e-mail, else phone; "Payment #9" without a customer.
[[nodiscard]] QString titleOf(const VpnPayment &payment);
/// "PRO · Card · 5 Mar 2025 14:07", then the customer's note in curly quotes and the
/// reviewer's note when there are.
[[nodiscard]] QStringList notesOf(const VpnPayment &payment);

} // namespace vpn_payment_row

/// "Payments": by review state, searched by the customer's e-mail or phone. A card shows the
/// proof when there is one (a click opens it whole), offers "Open customer", and for a pending
/// payment "Approve" (which switches the VPN on, after a question) and "Reject" (with a reason
/// the customer sees).
class VpnPaymentsTab : public VpnListPage
{
    Q_OBJECT

public:
    explicit VpnPaymentsTab(QWidget *parent = nullptr);
    ~VpnPaymentsTab() override;

    /// Where row `row`'s card puts its parts in the list (its buttons, its proof).
    [[nodiscard]] admin_person_card::Layout rowLayout(int row) const;
    /// The proofs of the cards, by payment id.
    [[nodiscard]] admin_person_card::CardPictures *proofs() const;
    /// What the cards show and do, for a test to read a payment's card as words.
    [[nodiscard]] AdminCardDelegate<VpnPayment> &cards() const { return *m_delegate; }

private:
    void press(const VpnPayment &payment, const QString &button);
    void openProof(const QString &paymentId);

    AdminCardDelegate<VpnPayment> *m_delegate;
    ProviderSubscription m_firstPageWatch;
};
