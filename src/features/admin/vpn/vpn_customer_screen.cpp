#include "features/admin/vpn/vpn_customer_screen.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_row.h"
#include "features/admin/vpn/plans/vpn_plan_sheet.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_device_card.h"
#include "features/admin/vpn/vpn_payment_row.h"
#include "features/admin/vpn/vpn_subscription_card.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QVBoxLayout>

namespace vpn_customer_screen {

struct Grant
{
    QString code;
    QString note;
};

AdminVpnRepository &repository()
{
    return providers().read(adminVpnRepositoryProvider);
}

/// The plan from the sheet, then the note; nothing when either is dismissed or the page went.
/// Asked again after a refusal, the note holds what was written.
QCoro::Task<std::optional<Grant>> askGrant(QPointer<QWidget> page, std::vector<VpnPlan> plans,
    QString email, std::optional<Grant> previous)
{
    const std::optional<QString> code = co_await pickVpnPlan(page, std::move(plans));
    if (!code || !page) {
        co_return std::nullopt;
    }
    prompts::TextQuestion question
        = admin_common::sheetQuestion(QStringLiteral("Give ") + *code + QStringLiteral(" to ")
                + (email.isEmpty() ? QStringLiteral("this customer") : email) + u'?',
            QStringLiteral("Note (optional)"), 5, QStringLiteral("Give plan"), QuibVariant::primary,
            false);
    if (previous) {
        question.initial = previous->note;
    }
    const std::optional<QString> note = co_await prompts::askText(page, std::move(question));
    if (!note) {
        co_return std::nullopt;
    }
    co_return Grant { *code, *note };
}

} // namespace vpn_customer_screen

VpnCustomerScreen::VpnCustomerScreen(qint64 customerId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("VPN customer"), parent)
    , m_id(customerId)
{
    setObjectName(QStringLiteral("vpnCustomerScreen"));
    watch(adminVpnCustomerProvider(customerId),
        [this](const VpnCustomerDetail &reply, AdminDetailColumn &column) { fill(reply, column); });
}

void VpnCustomerScreen::reload()
{
    providers().invalidate(adminVpnCustomerProvider(m_id));
}

void VpnCustomerScreen::fill(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    m_buttons.clear();
    const std::function<void()> reloadPage = reloader();

    column.addTitle(reply.customer.title())->setObjectName(QStringLiteral("vpnCustomerTitle"));
    column.addCard(profile(reply.customer))->setObjectName(QStringLiteral("vpnProfile"));
    column.addCard(givePlanCard(reply))->setObjectName(QStringLiteral("vpnGivePlan"));

    column.addSection(QStringLiteral("Subscriptions"));
    for (const VpnSubscription &subscription : reply.subscriptions) {
        column.addWidget(new VpnSubscriptionCard(subscription, reloadPage));
    }
    if (reply.subscriptions.empty()) {
        column.addWidget(vpnNote(QStringLiteral("No subscriptions yet.")));
    }

    addDevices(reply, column);

    column.addSection(QStringLiteral("Payments"));
    for (const VpnPayment &invoice : reply.invoices) {
        column.addWidget(new VpnPaymentRow(invoice));
    }
    if (reply.invoices.empty()) {
        column.addWidget(vpnNote(QStringLiteral("No payments.")));
    }
}

QWidget *VpnCustomerScreen::profile(const VpnCustomer &customer)
{
    const QString dash = QStringLiteral("—");
    const QString &name = customer.name;
    auto *badge = new QuibStatusBadge(customer.status.text);
    badge->setObjectName(QStringLiteral("vpnCustomerStatus"));

    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AdminRow(QStringLiteral("Name"), name.isEmpty() ? dash : name));
    column->addWidget(new AdminRow(QStringLiteral("Email"), customer.email.value_or(dash)));
    column->addWidget(new AdminRow(QStringLiteral("Phone"), customer.phone.value_or(dash)));
    column->addWidget(new AdminRow(QStringLiteral("Vantiro account"),
        customer.vantiroUserId ? QStringLiteral("#") + *customer.vantiroUserId
                               : QStringLiteral("not linked")));
    column->addWidget(new AdminRow(QStringLiteral("Status"), QString(), badge));
    column->addWidget(new AdminRow(QStringLiteral("Joined"), vpnDate(customer.createdAt, false)));

    const bool active = customer.status.is(VpnCustomerStatus::Active);
    auto *toggle = active ? new QuibButton(
                       QStringLiteral("Suspend customer"), [this] { suspendCustomer(); },
                       QuibVariant::danger, QStringLiteral("block"))
                          : new QuibButton(
                              QStringLiteral("Restore customer"), [this] { restoreCustomer(); },
                              QuibVariant::primary, QStringLiteral("check_circle"));
    toggle->setObjectName(QStringLiteral("vpnCustomerToggle"));
    toggle->setExpand(true);
    column->addSpacing(12);
    column->addWidget(pageButton(toggle));
    return rows;
}

QWidget *VpnCustomerScreen::givePlanCard(const VpnCustomerDetail &reply)
{
    const QString email = reply.customer.email.value_or(QString());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Give a plan")));
    column->addWidget(vpnNote(QStringLiteral("For a gift, compensation or a payment received "
                                             "outside the system. Recorded as a zero-amount "
                                             "payment.")));
    auto *give = new QuibButton(
        QStringLiteral("Give plan"), [this, plans = reply.plans, email] { givePlan(plans, email); },
        QuibVariant::secondary, QStringLiteral("card_giftcard"));
    give->setObjectName(QStringLiteral("vpnGivePlanButton"));
    give->setExpand(true);
    column->addWidget(pageButton(give));
    return content;
}

void VpnCustomerScreen::addDevices(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    column.addSection(QStringLiteral("Devices"));
    for (const VpnDevice &device : reply.devices) {
        column.addWidget(new DeviceCard(device, false, reloader()));
    }
    if (reply.devices.empty()) {
        column.addWidget(vpnNote(QStringLiteral("No devices.")));
    }
}

std::function<void()> VpnCustomerScreen::reloader()
{
    // Guarded by the page, so a change ending after its card was rebuilt still reloads.
    const QPointer<VpnCustomerScreen> self(this);
    return [self] {
        if (self) {
            self->reload();
        }
    };
}

QuibButton *VpnCustomerScreen::pageButton(QuibButton *button)
{
    button->setBusy(m_busy);
    m_buttons.append(button);
    return button;
}

AdminAction VpnCustomerScreen::action()
{
    AdminAction action(this);
    action.busy([this](bool busy) { setBusy(busy); }).reload([this] { reload(); });
    return action;
}

void VpnCustomerScreen::suspendCustomer()
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (optional). Turns off all their VPN plans and signs "
                         "them out."),
        .required = false };
    action()
        .reason(QStringLiteral("Suspend"), QStringLiteral("Suspend customer"), prompt)
        .sendText([id = m_id](QString reason) {
            return vpn_customer_screen::repository().setCustomerStatus(
                id, QStringLiteral("suspended"), std::move(reason));
        });
}

void VpnCustomerScreen::restoreCustomer()
{
    action().send([id = m_id] {
        return vpn_customer_screen::repository().setCustomerStatus(
            id, QStringLiteral("active"), std::nullopt);
    });
}

void VpnCustomerScreen::givePlan(std::vector<VpnPlan> plans, QString email)
{
    using vpn_customer_screen::Grant;
    AdminAction::Sheet<Grant> ask = [plans, email](QWidget *page, std::optional<Grant> previous) {
        return vpn_customer_screen::askGrant(page, plans, email, std::move(previous));
    };
    action().sendAnswer<Grant>(std::move(ask), [id = m_id](Grant grant) {
        return vpn_customer_screen::repository().grantPlan(
            id, std::move(grant.code), std::move(grant.note));
    });
}

void VpnCustomerScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (const QPointer<QuibButton> &button : std::as_const(m_buttons)) {
        if (button) {
            button->setBusy(busy);
        }
    }
}
