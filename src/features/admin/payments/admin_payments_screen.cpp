#include "features/admin/payments/admin_payments_screen.h"

#include "data/admin_api.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/payments/admin_payment_detail_screen.h"
#include "features/admin/payments/payment_card_delegate.h"

AdminPaymentsScreen::AdminPaymentsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Payments"), parent)
{
    setObjectName(QStringLiteral("adminPaymentsScreen"));
    m_status = addFilterBar(adminPaymentFilterProvider,
                            {{std::nullopt, QStringLiteral("All")},
                             {QStringLiteral("pending"), QStringLiteral("Pending")},
                             {QStringLiteral("approved"), QStringLiteral("Approved")},
                             {QStringLiteral("rejected"), QStringLiteral("Rejected")}});
    m_status->setObjectName(QStringLiteral("statusChips"));
    watchList(adminPaymentsProvider, &AdminList<AdminPayment>::data,
              Cards<AdminPayment>{
                      .name = QStringLiteral("paymentList"),
                      .emptyText = QStringLiteral("Nothing to review."),
                      .delegate = new PaymentCardDelegate,
                      .text =
                              [](const AdminPayment &payment) -> QString {
                                  return payment.title + QStringLiteral(", ")
                                          + payment.customerName + QStringLiteral(", ")
                                          + payment.amountLabel;
                              },
                      // The review refreshes this list itself after a decision.
                      .open = [](const AdminPayment &payment) {
                          openThenRefresh(new AdminPaymentDetailScreen(payment.id), {});
                      }});
}
