#include "features/admin/vpn/vpn_invoice_card.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/admin_common.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_proof.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QPointer>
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
    : QuibCard(new QWidget, 16, {}, false, parent)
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
    column->addWidget(vpn_card::titleLine(title,
        new QuibStatusBadge(
            status == QLatin1String("pending_review") ? QStringLiteral("pending") : status)));
    QLabel *amount = labels::styled(m_amount, { 17, QFont::DemiBold, ThemeColors::onSurface });
    amount->setObjectName(QStringLiteral("invoiceAmount"));
    column->addWidget(amount);
    column->addWidget(vpnNote(json::textForm(vpnField(invoice, "plan")).toUpper()
        + QStringLiteral(" · ") + vpnCap(either(invoice, "method", "provider"))
        + QStringLiteral(" · ") + vpnDate(either(invoice, "paid_at", "created_at"))));
    const Json &userNote = vpnField(invoice, "user_note");
    if (!userNote.is_null()) {
        column->addWidget(vpnNote(u'“' + json::textForm(userNote) + u'”'));
    }
    const Json &reviewNote = vpnField(invoice, "review_note");
    if (!reviewNote.is_null()) {
        column->addWidget(vpnNote(json::textForm(reviewNote)));
    }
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
    const QPointer<InvoiceCard> self(this);
    const Json invoice = *m_invoice;
    AdminConfirm confirm { .title = QStringLiteral("Approve payment"),
        .message
        = QStringLiteral("Approve ") + m_amount + QStringLiteral(" and switch the VPN on?"),
        .confirmLabel = QStringLiteral("Approve"),
        .variant = QuibVariant::primary };
    runConfirmed(this, std::move(confirm), [self, invoice]() -> QCoro::Task<> {
        if (self) {
            self->m_buttons->run(
                self->findChild<QuibButton *>(QStringLiteral("approvePayment")),
                [invoice] { return vpn_invoice_card::approvePayment(invoice); }, self->m_onChanged);
        }
        co_return;
    });
}

void InvoiceCard::reject()
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (the customer sees this), e.g. Amount does not match"),
        .required = true,
        .variant = QuibVariant::danger };
    const QPointer<InvoiceCard> self(this);
    const Json invoice = *m_invoice;
    runWithReason(this, QStringLiteral("Reject"), QStringLiteral("Reject payment"), prompt,
        [self, invoice](QString reason) -> QCoro::Task<> {
            if (self) {
                self->m_buttons->run(
                    self->findChild<QuibButton *>(QStringLiteral("rejectPayment")),
                    [invoice, reason] { return vpn_invoice_card::rejectPayment(invoice, reason); },
                    self->m_onChanged);
            }
            co_return;
        });
}
