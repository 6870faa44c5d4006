#pragma once

#include "features/admin/admin_detail_page.h"

#include <QPointer>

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
    /// After either: the payment, the payment list and the first page of orders reload.
    static void refreshAfterReview(ProviderContainer &container, qint64 paymentId);

private:
    void fill(const AdminPayment &payment, AdminDetailColumn &column);
    void setBusy(bool busy);

    qint64 m_paymentId;
    bool m_busy = false;
    QPointer<QuibButton> m_approveButton;
    QPointer<QuibButton> m_rejectButton;
};
