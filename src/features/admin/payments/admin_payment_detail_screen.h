#pragma once

#include "core/providers/provider_container.h"
#include "widgets/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class QuibButton;
struct AdminPayment;

/// "Payment review": one payment with its facts and proof pictures; while it is pending, the
/// admin approves or rejects it (one busy flag for both).
class AdminPaymentDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminPaymentDetailScreen(qint64 paymentId, QWidget *parent = nullptr);
    ~AdminPaymentDetailScreen() override;

    [[nodiscard]] qint64 paymentId() const { return m_paymentId; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    void approve();
    void reject();
    /// After either: the payment, the payment list and the first page of orders reload.
    static void refreshAfterReview(ProviderContainer &container, qint64 paymentId);

private:
    QWidget *build(const AdminPayment &payment);
    void setBusy(bool busy);

    qint64 m_paymentId;
    AsyncValueViewBase *m_view = nullptr;
    bool m_busy = false;
    QPointer<QuibButton> m_approveButton;
    QPointer<QuibButton> m_rejectButton;
};
