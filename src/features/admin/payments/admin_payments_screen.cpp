/*
 * Sets up the payment list: a status filter bar on adminPaymentFilterProvider and cards for the
 * payments of adminPaymentsProvider. All of it happens in the constructor, which hands over field
 * pointers and small functions that are later called with a payment to draw it, describe it or
 * open it.
 */
#include "features/admin/payments/admin_payments_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/payments/admin_payment_detail_screen.h"

AdminPaymentsScreen::AdminPaymentsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Payments"), parent)
{
    setObjectName(QStringLiteral("adminPaymentsScreen"));
    // Each entry pairs a status value with its label; "All" has no value, which is different from
    // an empty status.
    m_status = addFilterBar(adminPaymentFilterProvider,
        { { std::nullopt, QStringLiteral("All") },
            { QStringLiteral("pending"), QStringLiteral("Pending") },
            { QStringLiteral("approved"), QStringLiteral("Approved") },
            { QStringLiteral("rejected"), QStringLiteral("Rejected") } });
    m_status->setObjectName(QStringLiteral("statusChips"));
    // The provider holds an AdminList; the member pointer picks the payments out of it.
    watchList(adminPaymentsProvider, &AdminList<AdminPayment>::data,
        Cards<AdminPayment> { .name = QStringLiteral("paymentList"),
            .emptyText = QStringLiteral("Nothing to review."),
            .delegate = new AdminCardDelegate<AdminPayment>({ .title = &AdminPayment::title,
                .cornerBadge =
                    [](const AdminPayment &payment) {
                        return std::optional(
                            AdminCardDelegate<AdminPayment>::Badge::status(payment.status));
                    },
                .subtitle =
                    [](const AdminPayment &payment) {
                        // A single line under the title, such as "Customer · Method", in the small
                        // text colour.
                        return QList<admin_person_card::Line> { { payment.customerName
                                + QStringLiteral(" · ") + payment.method,
                            CardDelegate::smallColor() } };
                    },
                .amount = &AdminPayment::amountLabel,
                .ago = &AdminPayment::createdAgo }),
            .text = [](const AdminPayment &payment) -> QString {
                // The card as plain text: title, customer and amount, joined by commas. Status,
                // method and age are left out.
                return payment.title + QStringLiteral(", ") + payment.customerName
                    + QStringLiteral(", ") + payment.amountLabel;
            },
            // The review refreshes this list itself after a decision.
            .open =
                [](const AdminPayment &payment) {
                    openThenRefresh(new AdminPaymentDetailScreen(payment.id), {});
                } });
}
