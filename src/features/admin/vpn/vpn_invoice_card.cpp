/*
 * Builds a widget card for one VPN payment and lets a pending one be approved or rejected. The
 * constructor lays out title, amount, notes and optional proof, hands the same words to
 * describe(), and adds the buttons that suit the payment. approve() and reject() find their button
 * by object name, ask for a confirmation or a reason, and send the request through the coroutines
 * in vpn_invoice_card with a copy of the id.
 */
#include "features/admin/vpn/vpn_invoice_card.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_proof.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vpn_invoice_card {

QCoro::Task<QString> approvePayment(VpnId invoice)
{
    // Read here, so a row without a numeric id fails as the action and sends nothing.
    const qint64 id = invoice.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).approvePayment(id);
}

QCoro::Task<QString> rejectPayment(VpnId invoice, QString reason)
{
    const qint64 id = invoice.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).rejectPayment(id, reason);
}

} // namespace vpn_invoice_card

InvoiceCard::InvoiceCard(
    const VpnPayment &invoice, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
    , m_id(invoice.id)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("vpnInvoiceCard"));
    // Kept as formatted text because approve() repeats it in its question, when the invoice record
    // is no longer at hand.
    m_amount = vpnMoney(invoice.amount);

    QVBoxLayout *column = vpn_card::column(child());
    // Without a customer the id's text stands in, so an id of 12 gives "Payment #12".
    const QString title = invoice.customer ? invoice.customer->title()
                                           : QStringLiteral("Payment #") + invoice.id.text;
    auto *badge = new QuibStatusBadge(invoice.badgeStatus());
    column->addWidget(vpn_card::titleLine(title, badge));
    QLabel *amount = labels::styled(m_amount, { 17, QFont::DemiBold, ThemeColors::onSurface });
    amount->setObjectName(QStringLiteral("invoiceAmount"));
    column->addWidget(amount);
    QStringList notes { invoice.plan.toUpper() + QStringLiteral(" · ") + vpnCap(invoice.how())
        + QStringLiteral(" · ") + vpnDate(invoice.when()) };
    // The quotation marks set the customer's own words apart from the reviewer's note, which
    // follows without them.
    if (invoice.userNote) {
        notes << u'“' + *invoice.userNote + u'”';
    }
    if (invoice.reviewNote) {
        notes << *invoice.reviewNote;
    }
    for (const QString &note : std::as_const(notes)) {
        column->addWidget(vpnNote(note));
    }
    // The status is read back from the badge, so the description uses the label that is shown and
    // not the raw status word.
    describe({ title, m_amount, badge->text() }, notes);
    // The proof is requested by numeric id, so both conditions must hold; otherwise m_proof stays
    // null.
    if (invoice.hasProof && invoice.id.value) {
        m_proof = new VpnProof(*invoice.id.value);
        column->addWidget(m_proof);
    }

    m_buttons = new VpnCardButtons;
    addOpenCustomer(m_buttons, invoice.customer, m_onChanged);
    // A payment that is no longer pending gets neither button, which leaves "Open customer" as the
    // one possible action.
    if (invoice.isPending()) {
        m_buttons->add(
            QStringLiteral("Approve"), "approvePayment", [this] { approve(); },
            QuibVariant::success);
        m_buttons->add(
            QStringLiteral("Reject"), "rejectPayment", [this] { reject(); }, QuibVariant::secondary,
            ThemeColors::error);
    }
    // An empty bar is not put into the column, so no layout or parent owns it and it has to be
    // deleted here. buttons() then returns null, which callers must allow for. approve() and
    // reject() can use the pointer unchecked because they are started from buttons in that bar.
    if (!m_buttons->buttons().isEmpty()) {
        column->addWidget(m_buttons);
    } else {
        delete m_buttons;
        m_buttons = nullptr;
    }
}

InvoiceCard::~InvoiceCard() = default;

void InvoiceCard::approve()
{
    // The confirmation comes before send(), so the question with the amount stands between the
    // press and the request.
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("approvePayment")), m_onChanged)
        .confirm({ .title = QStringLiteral("Approve payment"),
            .message
            = QStringLiteral("Approve ") + m_amount + QStringLiteral(" and switch the VPN on?"),
            .confirmLabel = QStringLiteral("Approve"),
            .variant = QuibVariant::primary })
        .send([id = m_id] { return vpn_invoice_card::approvePayment(id); });
}

void InvoiceCard::reject()
{
    // The reason is required here, unlike when removing a device, because it is what the customer
    // gets to read.
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (the customer sees this), e.g. Amount does not match"),
        .required = true,
        .variant = QuibVariant::danger };
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("rejectPayment")), m_onChanged)
        .reason(QStringLiteral("Reject"), QStringLiteral("Reject payment"), prompt)
        .sendText([id = m_id](QString reason) {
            return vpn_invoice_card::rejectPayment(id, std::move(reason));
        });
}
