/*
 * Shows one payment and, while it is pending, lets the admin decide on it. Each payment that
 * watch() delivers runs fill(), which writes the facts, the proofs and the buttons into the column
 * it is given. approve() and reject() each set up an AdminAction that switches setBusy(), sends
 * the decision through the repository and names reviewed() as what to refresh. That refresh
 * includes this payment, so fill() runs again and leaves the buttons out once the status is no
 * longer pending.
 */
#include "features/admin/payments/admin_payment_detail_screen.h"

#include "data/admin/admin_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/payments/proof_bytes.h"
#include "features/admin/payments/proof_image.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace admin_payment_detail_screen {

AdminRepository &repository()
{
    return providers().read(adminRepositoryProvider);
}

} // namespace admin_payment_detail_screen

// The proof store is made before watch() is called, because fill() hands it to the proof cards. As
// a child of the page, it stays while the cards come and go.
AdminPaymentDetailScreen::AdminPaymentDetailScreen(qint64 paymentId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Payment review"), parent)
    , m_paymentId(paymentId)
    , m_proofs(new ProofBytes(this))
{
    setObjectName(QStringLiteral("adminPaymentDetailScreen"));
    watch(adminPaymentProvider(paymentId),
        [this](const AdminPayment &payment, AdminDetailColumn &column) { fill(payment, column); });
}

AdminPaymentDetailScreen::~AdminPaymentDetailScreen() = default;

void AdminPaymentDetailScreen::fill(const AdminPayment &payment, AdminDetailColumn &column)
{
    column.addTitle(payment.amountLabel, new QuibStatusBadge(payment.status));
    column
        .addFacts({ { QStringLiteral("Product"), payment.title },
            { QStringLiteral("Customer"), payment.customerName },
            { QStringLiteral("Email"), payment.email },
            { QStringLiteral("Method"), payment.method },
            { QStringLiteral("Reference"), payment.reference },
            { QStringLiteral("Order"), payment.orderNumber },
            { QStringLiteral("Submitted"), payment.createdAgo },
            { QStringLiteral("Note"), payment.adminNote } })
        ->setObjectName(QStringLiteral("paymentFacts"));

    column.addSection(QStringLiteral("Payment proof"));
    if (payment.proofs.empty()) {
        column
            .addCard(labels::styled(QStringLiteral("No proof was attached."),
                { 14, QFont::Normal, ThemeColors::secondary }))
            ->setObjectName(QStringLiteral("noProof"));
    }
    // The cards are new with each fill, but the store is the same one, so a proof already fetched
    // is not asked for again.
    for (const AdminProof &proof : payment.proofs) {
        column.addWidget(new ProofImage(proof.path, proof.caption, *m_proofs));
    }

    // Cleared first because a payment that is no longer pending gets no new buttons, and setBusy()
    // must not go on using those of the earlier fill.
    m_approveButton = nullptr;
    m_rejectButton = nullptr;
    if (payment.isPending()) {
        // The current busy flag goes along: a reload can arrive while a decision is still on its
        // way, and the new buttons must then start out busy too.
        m_approveButton = column.addFootButton(
            QStringLiteral("Approve payment"), QStringLiteral("check_circle"),
            [this] { approve(); }, QuibVariant::success, m_busy);
        m_approveButton->setObjectName(QStringLiteral("approvePayment"));
        m_rejectButton = column.addFootButton(
            QStringLiteral("Reject payment"), QStringLiteral("cancel"), [this] { reject(); },
            QuibVariant::danger, m_busy);
        m_rejectButton->setObjectName(QStringLiteral("rejectPayment"));
    }
}

std::vector<Invalidation> AdminPaymentDetailScreen::reviewed(qint64 paymentId)
{
    // Orders are included because an approval also confirms the order.
    return { adminPaymentProvider(paymentId), adminPaymentsProvider, adminOrdersProvider };
}

void AdminPaymentDetailScreen::approve()
{
    // The flag covers both decisions, so a running approval also keeps a rejection from starting,
    // and the other way round. The check is needed here because this method is public and can be
    // called without the button.
    if (m_busy) {
        return;
    }
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Approve payment?"),
            .message = QStringLiteral("This confirms the order and activates the "
                                      "subscription or delivers the tool. It cannot "
                                      "be undone here."),
            .confirmLabel = QStringLiteral("Approve"),
            .variant = QuibVariant::success })
        .busy([this](bool busy) { setBusy(busy); })
        .notice(QStringLiteral("Payment approved."))
        .refresh(reviewed(m_paymentId))
        .send([id = m_paymentId]() -> QCoro::Task<QString> {
            co_await admin_payment_detail_screen::repository().approvePayment(id);
            co_return QString();
        });
}

void AdminPaymentDetailScreen::reject()
{
    if (m_busy) {
        return;
    }
    AdminAction(this)
        .reason(QStringLiteral("Reject"), QStringLiteral("Reject payment"),
            { .hint = QStringLiteral("Reason (optional, the customer sees this)"),
                .required = false })
        .busy([this](bool busy) { setBusy(busy); })
        .notice(QStringLiteral("Payment rejected."))
        .refresh(reviewed(m_paymentId))
        .sendText([id = m_paymentId](QString reason) -> QCoro::Task<QString> {
            // An empty reason is sent as no reason at all rather than as an empty text: "" becomes
            // nullopt, while "Wrong amount" goes out as it is.
            const std::optional<QString> given
                = reason.isEmpty() ? std::nullopt : std::optional(reason);
            co_await admin_payment_detail_screen::repository().rejectPayment(id, given);
            co_return QString();
        });
}

void AdminPaymentDetailScreen::setBusy(bool busy)
{
    // The flag is set even when there are no buttons, since approve(), reject() and the next
    // fill() read it.
    m_busy = busy;
    for (QuibButton *button : { m_approveButton.data(), m_rejectButton.data() }) {
        // Null when the payment is not pending, or when the button has been deleted in the
        // meantime.
        if (button) {
            button->setBusy(busy);
        }
    }
}
