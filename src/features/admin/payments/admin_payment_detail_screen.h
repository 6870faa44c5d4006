#pragma once

#include "features/admin/admin_detail_page.h"
#include "features/admin/open_then_refresh.h"

#include <QPointer>
#include <vector>

class ProofBytes;
class QuibButton;
struct AdminPayment;

/// "Payment review": one payment with its facts and proof pictures; while it is pending, the
/// admin approves or rejects it (one busy flag for both).
class AdminPaymentDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminPaymentDetailScreen(qint64 paymentId, QWidget *parent = nullptr);
    ~AdminPaymentDetailScreen() override;

    [[nodiscard]] qint64 paymentId() const { return m_paymentId; }

    void approve();
    void reject();
    /// What loads again after either: the payment, the payment list and the first page of
    /// orders.
    [[nodiscard]] static std::vector<Invalidation> reviewed(qint64 paymentId);

private:
    void fill(const AdminPayment &payment, AdminDetailColumn &column);
    void setBusy(bool busy);

    qint64 m_paymentId;
    /// The proofs' bytes by path: the cards are made again with every reload.
    ProofBytes *m_proofs;
    bool m_busy = false;
    QPointer<QuibButton> m_approveButton;
    QPointer<QuibButton> m_rejectButton;
};
