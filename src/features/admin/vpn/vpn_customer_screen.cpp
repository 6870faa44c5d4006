/*
 * Shows one VPN customer and sends an admin's changes to that customer. The constructor watches
 * the customer's provider, and fill builds the page from a reply: profile, plan gift, then card
 * columns for subscriptions, devices and payments. A press ends in an AdminAction that sends
 * through the repository or the device helpers and, once the server took it, calls reload, which
 * invalidates the provider so the customer is fetched again. Busy state has two scopes: the page's
 * own buttons share m_busy through pageButton and setBusy, while a card asks its column whether
 * its row is busy.
 */
#include "features/admin/vpn/vpn_customer_screen.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_row.h"
#include "features/admin/vpn/plans/vpn_plan_sheet.h"
#include "features/admin/vpn/vpn_days_prompt.h"
#include "features/admin/vpn/vpn_device_row.h"
#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QVBoxLayout>

namespace vpn_customer_screen {

// What askGrant collects: the code of the chosen plan and a note that may be empty. After a
// refusal it comes back to askGrant as `previous`.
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
    // The page can be destroyed while the plan sheet is awaited. The QPointer is null then, and
    // the second question must not be opened over it.
    if (!code || !page) {
        co_return std::nullopt;
    }
    // The title names the customer by email; with an empty email it ends in "to this customer?".
    // The note is not required, so the question can be confirmed without text.
    prompts::TextQuestion question
        = admin_common::sheetQuestion(QStringLiteral("Give ") + *code + QStringLiteral(" to ")
                + (email.isEmpty() ? QStringLiteral("this customer") : email) + u'?',
            QStringLiteral("Note (optional)"), 5, QStringLiteral("Give plan"), QuibVariant::primary,
            false);
    // Only the note is carried over; the plan is picked again each time.
    if (previous) {
        question.initial = previous->note;
    }
    const std::optional<QString> note = co_await prompts::askText(page, std::move(question));
    // A missing value means the question was dismissed and cancels the whole grant, plan included.
    // An empty note is still an answer and goes on.
    if (!note) {
        co_return std::nullopt;
    }
    co_return Grant { *code, *note };
}

// Each of these serves as both the label and the key of a card button. pressSubscription and
// pressDevice compare the pressed key with them, so a button built from any other text would match
// no branch.
const QString kAddDays = QStringLiteral("Add days");
const QString kSuspend = QStringLiteral("Suspend");
const QString kRestore = QStringLiteral("Restore");
const QString kRemoveDevice = QStringLiteral("Remove");
const QString kAllowDevice = QStringLiteral("Allow again");

QList<admin_person_card::Line> notes(const QStringList &texts)
{
    QList<admin_person_card::Line> lines;
    for (const QString &text : texts) {
        lines.append({ text, CardDelegate::smallColor() });
    }
    return lines;
}

// Gives two lines, such as "Until 3 Jan 2026 09:00 (in 2 months)" and "● online · 2 / 5 devices".
// Without an end date the first reads "Until — (—)". The card and its spoken text both use this
// list, so a change here reaches both.
QStringList subscriptionNotes(const VpnSubscription &subscription)
{
    const QString online = subscription.online ? QStringLiteral("● online · ") : QString();
    return { QStringLiteral("Until ") + vpnDate(subscription.expiresAt) + QStringLiteral(" (")
            + vpnAgo(subscription.expiresAt, QStringLiteral("—")) + u')',
        online + subscription.devices + QStringLiteral(" / ") + subscription.maxDevices
            + QStringLiteral(" devices") };
}

QList<admin_person_card::Line> deviceLines(const VpnDevice &device)
{
    QList<admin_person_card::Line> lines { { vpn_device_row::detailOf(device),
        CardDelegate::smallColor() } };
    // The error line exists only when errorOf finds one, and its colour sets it apart from the
    // detail line above it.
    if (const std::optional<QString> error = vpn_device_row::errorOf(device)) {
        lines.append({ *error, ThemeColors::dangerText });
    }
    return lines;
}

/// "PRO · m-pesa · 5 Mar 2025 14:07": the method as the server wrote it; then the reviewer's
/// note when there is one.
QStringList paymentNotes(const VpnPayment &payment)
{
    QStringList notes { payment.plan.toUpper() + QStringLiteral(" · ") + payment.how()
        + QStringLiteral(" · ") + vpnDate(payment.when()) };
    if (payment.reviewNote) {
        notes << *payment.reviewNote;
    }
    return notes;
}

/// What screen readers say of a card: its title, its badge and its lines.
QString spoken(const QString &title, const QString &badge, const QStringList &lines)
{
    QStringList parts = QStringList { title, badge } + lines;
    // Empty parts would leave bare commas in the spoken text: "PRO", "" and "2 / 5 devices" become
    // "PRO, 2 / 5 devices".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace vpn_customer_screen

VpnCustomerScreen::VpnCustomerScreen(qint64 customerId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("VPN customer"), parent)
    , m_id(customerId)
{
    setObjectName(QStringLiteral("vpnCustomerScreen"));
    // The page is filled from the reply alone, so there are no cards or profile until the first
    // one arrives.
    watch(adminVpnCustomerProvider(customerId),
        [this](const VpnCustomerDetail &reply, AdminDetailColumn &column) { fill(reply, column); });
}

void VpnCustomerScreen::reload()
{
    // Nothing on the page is changed here; the new state shows when the watch in the constructor
    // hands the next reply to fill.
    providers().invalidate(adminVpnCustomerProvider(m_id));
}

void VpnCustomerScreen::fill(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    // The list starts over with each reply: profile and givePlanCard make new buttons and enrol
    // them through pageButton, so it holds just the buttons of the current build.
    m_buttons.clear();

    column.addTitle(reply.customer.title())->setObjectName(QStringLiteral("vpnCustomerTitle"));
    column.addCard(profile(reply.customer))->setObjectName(QStringLiteral("vpnProfile"));
    column.addCard(givePlanCard(reply))->setObjectName(QStringLiteral("vpnGivePlan"));

    addSubscriptions(reply, column);
    addDevices(reply, column);
    addPayments(reply, column);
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
    // The name is a plain string, so it is tested for being empty; the optional email and phone
    // below fall back to the dash only when they are absent.
    column->addWidget(new AdminRow(QStringLiteral("Name"), name.isEmpty() ? dash : name));
    column->addWidget(new AdminRow(QStringLiteral("Email"), customer.email.value_or(dash)));
    column->addWidget(new AdminRow(QStringLiteral("Phone"), customer.phone.value_or(dash)));
    column->addWidget(new AdminRow(QStringLiteral("Vantiro account"),
        customer.vantiroUserId ? QStringLiteral("#") + *customer.vantiroUserId
                               : QStringLiteral("not linked")));
    column->addWidget(new AdminRow(QStringLiteral("Status"), QString(), badge));
    column->addWidget(new AdminRow(QStringLiteral("Joined"), vpnDate(customer.createdAt, false)));

    // Every status other than Active gets the Restore button, not just a suspended one. The choice
    // is made once per build, so the button changes sides only when a reload fills the page again.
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
    // Going through pageButton is what makes the toggle follow the page's busy state; added
    // directly, it would stay free while an action sends.
    column->addWidget(pageButton(toggle));
    return rows;
}

QWidget *VpnCustomerScreen::givePlanCard(const VpnCustomerDetail &reply)
{
    // An absent email becomes empty text, which askGrant replaces with "this customer".
    const QString email = reply.customer.email.value_or(QString());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Give a plan")));
    column->addWidget(labels::note(QStringLiteral("For a gift, compensation or a payment received "
                                                  "outside the system. Recorded as a zero-amount "
                                                  "payment.")));
    // Plans and email are copied into the callback because `reply` is only a reference, while the
    // button can be pressed long after fill has returned.
    auto *give = new QuibButton(
        QStringLiteral("Give plan"), [this, plans = reply.plans, email] { givePlan(plans, email); },
        QuibVariant::secondary, QStringLiteral("card_giftcard"));
    give->setObjectName(QStringLiteral("vpnGivePlanButton"));
    give->setExpand(true);
    column->addWidget(pageButton(give));
    return content;
}

void VpnCustomerScreen::addSubscriptions(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    using namespace vpn_customer_screen;
    using Delegate = AdminCardDelegate<VpnSubscription>;
    column.addSection(QStringLiteral("Subscriptions"));
    // An empty list gets a note and no card column. m_subscriptions is not set on this path, so
    // subscriptionCards() can be null on a loaded page too; the devices and payments sections work
    // the same way.
    if (reply.subscriptions.empty()) {
        column.addWidget(labels::note(QStringLiteral("No subscriptions yet.")));
        return;
    }
    // Checking every id here makes a bad reply fail while the page is built, before any card is
    // made, rather than later in pressSubscription, which needs the same number to send.
    for (const VpnSubscription &subscription : reply.subscriptions) {
        (void)subscription.id.required(); // a subscription without its id fails the page
    }
    auto *delegate = new Delegate(
        { .title = [](const VpnSubscription &row) { return row.plan.toUpper(); },
            .cornerBadge
            = [](const VpnSubscription &row) { return Delegate::Badge::status(row.status.text); },
            .subtitle = [](const VpnSubscription &row) { return notes(subscriptionNotes(row)); },
            .buttons = [this](const VpnSubscription &row) -> QList<Delegate::Button> {
                using card_buttons::Style;
                // The delegate is made before m_subscriptions is set, so a null pointer has to
                // count as "not busy". The row is looked up by the id's text, the same key
                // pressSubscription gives to rowAction; with different keys the buttons would not
                // turn busy.
                const bool free = !(m_subscriptions && m_subscriptions->isRowBusy(row.id.text));
                QList<Delegate::Button> buttons { { kAddDays,
                    { kAddDays, QStringLiteral("add"), Style::outlined, free } } };
                // Add days is offered in every status. Beside it, a suspended subscription gets
                // Restore and any other status gets Suspend, so a card has two buttons.
                if (row.status.is(VpnSubscriptionStatus::Suspended)) {
                    buttons.append({ kRestore,
                        { kRestore, QStringLiteral("play_arrow"), Style::outlined, free } });
                } else {
                    buttons.append({ kSuspend,
                        { kSuspend, QStringLiteral("pause"), Style::dangerText, free } });
                }
                return buttons;
            },
            .onButton = [this](const VpnSubscription &row,
                            const QString &button) { pressSubscription(row, button); } },
        Delegate::columnFrame());
    // The last argument makes the spoken text of a card from the same title, status and notes that
    // the delegate draws.
    m_subscriptions = new AdminCardColumn<VpnSubscription>(
        reply.subscriptions, delegate, [](const VpnSubscription &row) {
            return spoken(row.plan.toUpper(), QuibStatusBadge::labelFor(row.status.text),
                subscriptionNotes(row));
        });
    m_subscriptions->setObjectName(QStringLiteral("vpnSubscriptions"));
    m_subscriptions->setAccessibleName(QStringLiteral("Subscriptions"));
    column.addWidget(m_subscriptions);
}

void VpnCustomerScreen::addDevices(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    using namespace vpn_customer_screen;
    using Delegate = AdminCardDelegate<VpnDevice>;
    column.addSection(QStringLiteral("Devices"));
    if (reply.devices.empty()) {
        column.addWidget(labels::note(QStringLiteral("No devices.")));
        return;
    }
    // The page is the customer's: a card names the device, not whose it is.
    auto *delegate = new Delegate(
        { .title = &vpn_device_row::nameOf,
            .cornerBadge =
                [](const VpnDevice &device) {
                    return Delegate::Badge::of(
                        vpnCap(device.state.text), vpn_device_row::appearanceOf(device.state));
                },
            .subtitle = &deviceLines,
            .buttons = [this](const VpnDevice &device) -> QList<Delegate::Button> {
                using card_buttons::Style;
                // Works as for subscriptions: no column yet means free, and the id's text is the
                // key shared with pressDevice.
                const bool free = !(m_devices && m_devices->isRowBusy(device.id.text));
                // A card has exactly one button: a removed device can be allowed again, and a
                // device in any other state can be removed.
                if (device.state.is(VpnDeviceState::Removed)) {
                    return { { kAllowDevice, { kAllowDevice, {}, Style::outlined, free } } };
                }
                return { { kRemoveDevice, { kRemoveDevice, {}, Style::dangerText, free } } };
            },
            .onButton = [this](const VpnDevice &device,
                            const QString &button) { pressDevice(device, button); } },
        Delegate::columnFrame());
    m_devices
        = new AdminCardColumn<VpnDevice>(reply.devices, delegate, [](const VpnDevice &device) {
              QStringList lines;
              for (const admin_person_card::Line &line : deviceLines(device)) {
                  // Blanks around a line are cut before the lines are joined; a line of nothing
                  // but blanks becomes empty and is then dropped by spoken.
                  lines << line.text.trimmed();
              }
              return spoken(vpn_device_row::nameOf(device), vpnCap(device.state.text), lines);
          });
    m_devices->setObjectName(QStringLiteral("vpnDevices"));
    m_devices->setAccessibleName(QStringLiteral("Devices"));
    column.addWidget(m_devices);
}

void VpnCustomerScreen::addPayments(const VpnCustomerDetail &reply, AdminDetailColumn &column)
{
    using namespace vpn_customer_screen;
    using Delegate = AdminCardDelegate<VpnPayment>;
    column.addSection(QStringLiteral("Payments"));
    if (reply.invoices.empty()) {
        column.addWidget(labels::note(QStringLiteral("No payments.")));
        return;
    }
    // Payment cards get no buttons and no press handler, so this section needs no busy check.
    auto *delegate = new Delegate(
        { .title = [](const VpnPayment &payment) { return vpnMoney(payment.amount); },
            .cornerBadge =
                [](const VpnPayment &payment) {
                    return Delegate::Badge::status(payment.badgeStatus());
                },
            .subtitle = [](const VpnPayment &payment) { return notes(paymentNotes(payment)); } },
        Delegate::columnFrame());
    m_payments
        = new AdminCardColumn<VpnPayment>(reply.invoices, delegate, [](const VpnPayment &payment) {
              // badgeStatus() feeds both the drawn badge and the spoken label; using another
              // status in one of them would make the two disagree.
              return spoken(vpnMoney(payment.amount),
                  QuibStatusBadge::labelFor(payment.badgeStatus()), paymentNotes(payment));
          });
    m_payments->setObjectName(QStringLiteral("vpnPayments"));
    m_payments->setAccessibleName(QStringLiteral("Payments"));
    column.addWidget(m_payments);
}

QuibButton *VpnCustomerScreen::pageButton(QuibButton *button)
{
    // A reply can rebuild the page while an action still sends. The new button takes over the
    // current state at once, and being in m_buttons it is freed by the next setBusy(false).
    button->setBusy(m_busy);
    m_buttons.append(button);
    return button;
}

// The common start of suspendCustomer, restoreCustomer and givePlan, which chain their own
// question and send onto it.
AdminAction VpnCustomerScreen::action()
{
    AdminAction action(this);
    action.busy([this](bool busy) { setBusy(busy); }).reload([this] { reload(); });
    return action;
}

AdminAction VpnCustomerScreen::rowAction(const AdminBusyRows &rows, const QString &row)
{
    // The busy handling comes from `rows` and not from setBusy, so a card's action leaves m_busy
    // and the page's own buttons alone.
    AdminAction action = rows.action(this, row);
    action.reload([this] { reload(); });
    return action;
}

void VpnCustomerScreen::suspendCustomer()
{
    // The reason is optional: confirming without text still suspends the customer.
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (optional). Turns off all their VPN plans and signs "
                         "them out."),
        .required = false };
    // The send captures a copy of the id and not `this`, so it does not depend on the page still
    // being there once the reason is given.
    action()
        .reason(QStringLiteral("Suspend"), QStringLiteral("Suspend customer"), prompt)
        .sendText([id = m_id](QString reason) {
            return vpn_customer_screen::repository().setCustomerStatus(
                id, QStringLiteral("suspended"), std::move(reason));
        });
}

void VpnCustomerScreen::restoreCustomer()
{
    // Restoring asks nothing and sends on the press. It passes no reason at all, where
    // suspendCustomer passes on the text of its prompt.
    action().send([id = m_id] {
        return vpn_customer_screen::repository().setCustomerStatus(
            id, QStringLiteral("active"), std::nullopt);
    });
}

void VpnCustomerScreen::givePlan(std::vector<VpnPlan> plans, QString email)
{
    using vpn_customer_screen::Grant;
    // The question can be asked more than once, after a refusal with the last answer in
    // `previous`. Each run hands askGrant its own copy of the plans, so the list is still complete
    // the next time.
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
    // The state is stored as well as pushed to the buttons, because pageButton reads it for
    // buttons made while the action is running.
    m_busy = busy;
    for (const QPointer<QuibButton> &button : std::as_const(m_buttons)) {
        // A button destroyed since it was enrolled leaves a null pointer in the list until fill
        // clears it.
        if (button) {
            button->setBusy(busy);
        }
    }
}

// `button` is one of the keys the delegate gave its buttons; a text that matches no branch sends
// nothing.
void VpnCustomerScreen::pressSubscription(
    const VpnSubscription &subscription, const QString &button)
{
    using namespace vpn_customer_screen;
    // The number goes to the server and the id's text names the busy row. addSubscriptions has
    // already called required() on each subscription it shows, so this repeats a check that
    // passed.
    const qint64 id = subscription.id.required();
    AdminAction action = rowAction(m_subscriptions->busyRows(), subscription.id.text);
    if (button == kAddDays) {
        // Asked again after a refusal, the sheet holds the days as typed.
        action.sendAnswer<int>(
            &promptDays, [id](int days) { return repository().extend(id, days); });
    } else if (button == kSuspend) {
        const ReasonPrompt prompt { .hint
            = QStringLiteral("Reason (optional). The VPN turns off now; Restore gives "
                             "it back with the days left."),
            .required = false };
        action.reason(QStringLiteral("Suspend"), QStringLiteral("Suspend subscription"), prompt)
            .sendText([id](QString reason) { return repository().suspend(id, std::move(reason)); });
    } else if (button == kRestore) {
        // Restore needs no answer from the admin, so it is sent directly, unlike the two branches
        // above.
        action.send([id] { return repository().restore(id); });
    }
}

void VpnCustomerScreen::pressDevice(const VpnDevice &device, const QString &button)
{
    using namespace vpn_customer_screen;
    // No number is demanded here, unlike for a subscription: the id is handed to the device
    // helpers as it is, and its text serves as the key of the busy row.
    AdminAction action = rowAction(m_devices->busyRows(), device.id.text);
    if (button == kRemoveDevice) {
        // The hint comes from the device helpers, and the prompt is styled as dangerous. An empty
        // reason is accepted here too.
        const ReasonPrompt prompt {
            .hint = vpn_device_row::removeHint(), .required = false, .variant = QuibVariant::danger
        };
        action.reason(QStringLiteral("Remove device"), QStringLiteral("Remove device"), prompt)
            .sendText([id = device.id](QString reason) {
                return vpn_device_row::removeDevice(id, std::move(reason));
            });
    } else if (button == kAllowDevice) {
        // Allowing a device again is sent without a question. The id is copied because `device` is
        // a reference that the send must not rely on later.
        action.send([id = device.id] { return vpn_device_row::allowDevice(id); });
    }
}
