/*
 * Builds the card of one VPN subscription and sends its actions to the server. The constructor
 * lays out the plan, the status badge and two text lines, then adds the buttons that fit the
 * status. A click goes to addDays(), suspend() or restore(), which find their button by name, hand
 * it with m_onChanged to the button row and supply the repository call to run. Texts and buttons
 * are set once in the constructor; nothing here updates them after an action.
 */
#include "features/admin/vpn/vpn_subscription_card.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "features/admin/vpn/vpn_days_prompt.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vpn_subscription_card {

// With an expiry this reads like "Until 5 Mar 2025 14:07 (in 3 days)"; without one both parts fall
// back to a dash, "Until — (—)".
QString untilLine(const VpnSubscription &subscription)
{
    return QStringLiteral("Until ") + vpnDate(subscription.expiresAt) + QStringLiteral(" (")
        + vpnAgo(subscription.expiresAt, QStringLiteral("—")) + u')';
}

// An online subscription reads "● online · 2 / 5 devices", an offline one "2 / 5 devices".
QString devicesLine(const VpnSubscription &subscription)
{
    const QString online = subscription.online ? QStringLiteral("● online · ") : QString();
    return online + subscription.devices + QStringLiteral(" / ") + subscription.maxDevices
        + QStringLiteral(" devices");
}

AdminVpnRepository &repository()
{
    return providers().read(adminVpnRepositoryProvider);
}

} // namespace vpn_subscription_card

VpnSubscriptionCard::VpnSubscriptionCard(
    const VpnSubscription &subscription, std::function<void()> onChanged, QWidget *parent)
    : QuibCard(new QWidget, 16, {}, false, parent)
    , m_id(subscription.id.required())
    , m_onChanged(std::move(onChanged))
{
    using namespace vpn_subscription_card;
    setObjectName(QStringLiteral("vpnSubscription"));

    // The layout belongs on child(), the plain widget handed to the base class, not on the card
    // itself.
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(
        labels::styled(subscription.plan.toUpper(), { 14, QFont::Bold, ThemeColors::onSurface }),
        1);
    header->addWidget(new QuibStatusBadge(subscription.status.text), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(vpnNote(untilLine(subscription)));
    column->addWidget(vpnNote(devicesLine(subscription)));

    m_buttons = new VpnCardButtons;
    m_buttons->add(QStringLiteral("Add days"), "addDays", [this] { addDays(); })
        ->setIconName(QStringLiteral("add"));
    // The card gets either Restore or Suspend, so findChild in button() gives null for the one
    // left out.
    if (subscription.status.is(VpnSubscriptionStatus::Suspended)) {
        m_buttons->add(QStringLiteral("Restore"), "restoreSubscription", [this] { restore(); })
            ->setIconName(QStringLiteral("play_arrow"));
    } else {
        m_buttons
            ->add(
                QStringLiteral("Suspend"), "suspendSubscription", [this] { suspend(); },
                QuibVariant::secondary, ThemeColors::error)
            ->setIconName(QStringLiteral("pause"));
    }
    column->addWidget(m_buttons);
}

// The names must match those given to add() in the constructor; change both together.
QuibButton *VpnSubscriptionCard::button(const char *name) const
{
    return m_buttons->findChild<QuibButton *>(QLatin1String(name));
}

void VpnSubscriptionCard::addDays()
{
    // Asked again after a refusal, the sheet holds the days as typed.
    m_buttons->action(button("addDays"), m_onChanged)
        .sendAnswer<int>(&promptDays,
            [id = m_id](int days) { return vpn_subscription_card::repository().extend(id, days); });
}

void VpnSubscriptionCard::suspend()
{
    const ReasonPrompt prompt { .hint
        = QStringLiteral("Reason (optional). The VPN turns off now; Restore gives "
                         "it back with the days left."),
        .required = false };
    m_buttons->action(button("suspendSubscription"), m_onChanged)
        .reason(QStringLiteral("Suspend"), QStringLiteral("Suspend subscription"), prompt)
        .sendText([id = m_id](QString reason) {
            return vpn_subscription_card::repository().suspend(id, std::move(reason));
        });
}

// The id is copied into the request, as in the other two actions, so the call reads nothing from
// the card when it runs.
void VpnSubscriptionCard::restore()
{
    m_buttons->action(button("restoreSubscription"), m_onChanged).send([id = m_id] {
        return vpn_subscription_card::repository().restore(id);
    });
}
