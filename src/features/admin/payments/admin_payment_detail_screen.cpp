#include "features/admin/payments/admin_payment_detail_screen.h"

#include "data/admin_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/payments/proof_image.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace admin_payment_detail_screen {

constexpr int kMaxWidth = 900;

QWidget *factsCard(const AdminPayment &payment)
{
    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto add = [rows](const QString &label, const std::optional<QString> &value) {
        if (value) {
            rows->addWidget(new AdminRow(label, *value));
        }
    };
    add(QStringLiteral("Product"), payment.title);
    add(QStringLiteral("Customer"), payment.customerName);
    add(QStringLiteral("Email"), payment.email);
    add(QStringLiteral("Method"), payment.method);
    add(QStringLiteral("Reference"), payment.reference);
    add(QStringLiteral("Order"), payment.orderNumber);
    add(QStringLiteral("Submitted"), payment.createdAgo);
    add(QStringLiteral("Note"), payment.adminNote);
    auto *card = new QuibCard(facts, 16);
    card->setObjectName(QStringLiteral("paymentFacts"));
    return card;
}

} // namespace admin_payment_detail_screen

AdminPaymentDetailScreen::AdminPaymentDetailScreen(qint64 paymentId, QWidget *parent)
    : PageScaffold(QStringLiteral("Payment review"), parent), m_paymentId(paymentId)
{
    setObjectName(QStringLiteral("adminPaymentDetailScreen"));
    m_view = watchAsync(
            this, adminPaymentProvider(paymentId),
            [this](const AdminPayment &payment) { return build(payment); },
            refreshOf(adminPaymentProvider(paymentId)));
    showRecordView(*this, m_view);
}

AdminPaymentDetailScreen::~AdminPaymentDetailScreen() = default;

QWidget *AdminPaymentDetailScreen::build(const AdminPayment &payment)
{
    using namespace admin_payment_detail_screen;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(new QuibTitle(payment.amountLabel), 1);
    headerRow->addWidget(new QuibStatusBadge(payment.status), 0, Qt::AlignVCenter);
    layout->addWidget(header);
    layout->addWidget(factsCard(payment));

    layout->addSpacing(8);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Payment proof")));
    if (payment.proofs.empty()) {
        auto *none = new QuibCard(labels::styled(QStringLiteral("No proof was attached."),
                                                 {14, QFont::Normal, ThemeColors::secondary}),
                                  16);
        none->setObjectName(QStringLiteral("noProof"));
        layout->addWidget(none);
    }
    for (const AdminProof &proof : payment.proofs) {
        layout->addWidget(new ProofImage(proof.path, proof.caption));
    }

    m_approveButton = nullptr;
    m_rejectButton = nullptr;
    if (payment.isPending()) {
        layout->addSpacing(8);
        m_approveButton = new QuibButton(QStringLiteral("Approve payment"), [this] { approve(); },
                                         QuibVariant::success, QStringLiteral("check_circle"),
                                         m_busy, true);
        m_approveButton->setObjectName(QStringLiteral("approvePayment"));
        layout->addWidget(m_approveButton);
        m_rejectButton = new QuibButton(QStringLiteral("Reject payment"), [this] { reject(); },
                                        QuibVariant::danger, QStringLiteral("cancel"), m_busy,
                                        true);
        m_rejectButton->setObjectName(QStringLiteral("rejectPayment"));
        layout->addWidget(m_rejectButton);
    }
    layout->addStretch(1);
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}

void AdminPaymentDetailScreen::refreshAfterReview(ProviderContainer &container, qint64 paymentId)
{
    container.invalidate(adminPaymentProvider(paymentId));
    container.invalidate(adminPaymentsProvider);
    container.invalidate(adminOrdersProvider);
}

void AdminPaymentDetailScreen::approve()
{
    if (m_busy) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AdminPaymentDetailScreen> self(this);
    runConfirmed(
            this,
            {.title = QStringLiteral("Approve payment?"),
             .message = QStringLiteral("This confirms the order and activates the subscription or "
                                       "delivers the tool. It cannot be undone here."),
             .confirmLabel = QStringLiteral("Approve"),
             .variant = QuibVariant::success},
            [self, container, id = m_paymentId]() -> QCoro::Task<> {
                co_await container->read(adminRepositoryProvider).approvePayment(id);
                refreshAfterReview(*container, id);
                if (self) {
                    showNotice(self, QStringLiteral("Payment approved."));
                }
            },
            {.setBusy = [this](bool busy) { setBusy(busy); }});
}

void AdminPaymentDetailScreen::reject()
{
    if (m_busy) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AdminPaymentDetailScreen> self(this);
    const ReasonPrompt prompt{.hint = QStringLiteral("Reason (optional, the customer sees this)"),
                              .required = false};
    runWithReason(
            this, QStringLiteral("Reject"), QStringLiteral("Reject payment"), prompt,
            [self, container, id = m_paymentId](QString reason) -> QCoro::Task<> {
                const std::optional<QString> given =
                        reason.isEmpty() ? std::nullopt : std::optional(reason);
                co_await container->read(adminRepositoryProvider).rejectPayment(id, given);
                refreshAfterReview(*container, id);
                if (self) {
                    showNotice(self, QStringLiteral("Payment rejected."));
                }
            },
            {.setBusy = [this](bool busy) { setBusy(busy); }});
}

void AdminPaymentDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QuibButton *button : {m_approveButton.data(), m_rejectButton.data()}) {
        if (button) {
            button->setBusy(busy);
        }
    }
}
