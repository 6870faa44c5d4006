/*
 * Builds one list card from a customer record: a title line with a badge, grey note lines, and a
 * tap that opens the customer's page. The note texts are collected first, so the same strings feed
 * both the labels and describe(). planLine supplies the second note, which exists only with a
 * subscription.
 */
#include "features/admin/vpn/vpn_customer_card.h"

#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>

VpnCustomerCard::VpnCustomerCard(
    const VpnCustomer &customer, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
{
    setObjectName(QStringLiteral("vpnCustomerCard"));
    const std::optional<VpnSubscription> &subscription = customer.subscription;
    const QString title = customer.title();
    // The badge tells the subscription's status; the customer's own status goes into the first
    // note.
    QuibBadge *badge = subscription
        ? new QuibStatusBadge(subscription->status.text)
        : new QuibBadge(QStringLiteral("No plan"), QuibAppearance::neutral);

    QVBoxLayout *column = vpn_card::column(child());
    column->addWidget(vpn_card::titleLine(title, badge));
    QStringList parts { customer.name.isEmpty() ? QStringLiteral("—") : customer.name };
    if (customer.vantiroUserId) {
        parts << QStringLiteral("Vantiro #") + *customer.vantiroUserId;
    }
    // Only a status other than "active" is mentioned: "suspended" adds "Suspended".
    if (customer.status.text != QLatin1String("active")) {
        parts << vpnCap(customer.status.text);
    }
    QStringList notes { parts.join(QStringLiteral(" · ")) };
    if (subscription) {
        notes << planLine(*subscription);
    }
    for (const QString &note : std::as_const(notes)) {
        column->addWidget(vpnNote(note));
    }
    describe({ title, badge->text() }, notes);

    // A customer without a numeric id has no page to open.
    if (const std::optional<qint64> id = customer.id.value) {
        // The id is copied because `customer` is a reference that may be gone by the time of the
        // tap.
        setOnTap([this, id = *id, onChanged] { vpn_card::openCustomer(this, id, onChanged); });
    }
}

QString VpnCustomerCard::planLine(const VpnSubscription &subscription)
{
    QString line = subscription.plan.toUpper();
    // Without an end date the line reads "PRO · 2 / 5 devices".
    if (subscription.expiresAt.sent) {
        line += QStringLiteral(" · until ") + vpnDate(subscription.expiresAt, false);
    }
    line += QStringLiteral(" · ");
    if (subscription.online) {
        line += QStringLiteral("● ");
    }
    return line + subscription.devices + QStringLiteral(" / ") + subscription.maxDevices
        + QStringLiteral(" devices");
}
