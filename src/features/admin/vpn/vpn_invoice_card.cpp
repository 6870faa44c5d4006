#include "features/admin/vpn/vpn_invoice_card.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_proof.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace vpn_invoice_card {

/// `key`'s value, else `fallback`'s when `key` is absent.
const Json &either(const Json &invoice, const char *key, const char *fallback)
{
    const Json &value = vpnField(invoice, key);
    return value.is_null() ? vpnField(invoice, fallback) : value;
}

QCoro::Task<QString> approvePayment(Json invoice)
{
    // Read here, so a row without a numeric id fails as the action and sends nothing.
    const qint64 id = json::requiredId(invoice);
    co_return co_await providers().read(adminVpnRepositoryProvider).approvePayment(id);
}

QCoro::Task<QString> rejectPayment(Json invoice, QString reason)
{
    const qint64 id = json::requiredId(invoice);
    co_return co_await providers().read(adminVpnRepositoryProvider).rejectPayment(id, reason);
}

} // namespace vpn_invoice_card

InvoiceCard::InvoiceCard(const Json &invoice, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
    , m_invoice(std::make_unique<Json>(invoice))
    , m_onChanged(std::move(onChanged))
{
    using vpn_invoice_card::either;
    setObjectName(QStringLiteral("vpnInvoiceCard"));
    const QString status = json::textForm(vpnField(invoice, "status"));
    const Json &customer = vpnField(invoice, "customer");
    m_amount = vpnMoney(vpnField(invoice, "amount_cents"), vpnField(invoice, "currency"));

    QVBoxLayout *column = vpn_card::column(child());
    const QString title = customer.is_object()
        ? vpn_card::customerTitle(customer)
        : QStringLiteral("Payment #") + json::textForm(vpnField(invoice, "id"));
    auto *badge = new QuibStatusBadge(
        status == QLatin1String("pending_review") ? QStringLiteral("pending") : status);
    column->addWidget(vpn_card::titleLine(title, badge));
    QLabel *amount = labels::styled(m_amount, { 17, QFont::DemiBold, ThemeColors::onSurface });
    amount->setObjectName(QStringLiteral("invoiceAmount"));
    column->addWidget(amount);
    QStringList notes { json::textForm(vpnField(invoice, "plan")).toUpper() + QStringLiteral(" · ")
        + vpnCap(either(invoice, "method", "provider")) + QStringLiteral(" · ")
        + vpnDate(either(invoice, "paid_at", "created_at")) };
    const Json &userNote = vpnField(invoice, "user_note");
    if (!userNote.is_null()) {
        notes << u'“' + json::textForm(userNote) + u'”';
    }
    const Json &reviewNote = vpnField(invoice, "review_note");
    if (!reviewNote.is_null()) {
        notes << json::textForm(reviewNote);
    }
    for (const QString &note : std::as_const(notes)) {
        column->addWidget(vpnNote(note));
    }
    describe({ title, m_amount, badge->text() }, notes);
    const std::optional<qint64> id = vpn_card::idOf(invoice);
    if (json::isTrue(invoice, "has_proof") && id) {
        m_proof = new VpnProof(*id);
        column->addWidget(m_proof);
    }

    m_buttons = new VpnCardButtons;
    addOpenCustomer(m_buttons, customer, m_onChanged);
    if (isPending(invoice)) {
        m_buttons->add(
            QStringLiteral("Approve"), "approvePayment", [this] { approve(); },
            QuibVariant::success);
        m_buttons->add(
            QStringLiteral("Reject"), "rejectPayment", [this] { reject(); }, QuibVariant::secondary,
            ThemeColors::error);
    }
    if (!m_buttons->buttons().isEmpty()) {
        column->addWidget(m_buttons);
    } else {
        delete m_buttons;
        m_buttons = nullptr;
    }
}

InvoiceCard::~InvoiceCard() = default;

bool InvoiceCard::isPending(const Json &invoice)
{
    const QString status = json::textForm(vpnField(invoice, "status"));
    return status == QLatin1String("pending") || status == QLatin1String("pending_review");
}

void InvoiceCard::approve()
{
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("approvePayment")), m_onChanged)
        .confirm({ .title = QStringLiteral("Approve payment"),
            .message
            = QStringLiteral("Approve ") + m_amount + QStringLiteral(" and switch the VPN on?"),
            .confirmLabel = QStringLiteral("Approve"),
            .variant = QuibVariant::primary })
        .send([invoice = *m_invoice] { return vpn_invoice_card::approvePayment(invoice); });
}

void InvoiceCard::reject()
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (the customer sees this), e.g. Amount does not match"),
        .required = true,
        .variant = QuibVariant::danger };
    m_buttons
        ->action(m_buttons->findChild<QuibButton *>(QStringLiteral("rejectPayment")), m_onChanged)
        .reason(QStringLiteral("Reject"), QStringLiteral("Reject payment"), prompt)
        .sendText([invoice = *m_invoice](QString reason) {
            return vpn_invoice_card::rejectPayment(invoice, std::move(reason));
        });
}
