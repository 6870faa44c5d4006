#include "features/admin/vpn/vpn_customer_card.h"

#include "core/json.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "widgets/quib/quib_badge.h"

#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

VpnCustomerCard::VpnCustomerCard(
    const Json &customer, std::function<void()> onChanged, QWidget *parent)
    : VpnRowCard(new QWidget, {}, parent)
{
    setObjectName(QStringLiteral("vpnCustomerCard"));
    const Json &subscription = vpnField(customer, "subscription");
    const bool subscribed = !subscription.is_null();
    QString title = vpn_card::customerTitle(customer);
    if (vpnField(customer, "email").is_null() && vpnField(customer, "phone").is_null()) {
        title = QStringLiteral("Customer #") + json::textForm(vpnField(customer, "id"));
    }
    QuibBadge *badge = subscribed
        ? new QuibStatusBadge(json::textForm(vpnField(subscription, "status")))
        : new QuibBadge(QStringLiteral("No plan"), QuibAppearance::neutral);

    QVBoxLayout *column = vpn_card::column(child());
    column->addWidget(vpn_card::titleLine(title, badge));
    const QString name = json::textForm(vpnField(customer, "name"));
    QStringList parts { name.isEmpty() ? QStringLiteral("—") : name };
    const Json &account = vpnField(customer, "vantiro_user_id");
    if (!account.is_null()) {
        parts << QStringLiteral("Vantiro #") + json::textForm(account);
    }
    const Json &status = vpnField(customer, "status");
    if (!status.is_null() && json::textForm(status) != QLatin1String("active")) {
        parts << vpnCap(status);
    }
    QStringList notes { parts.join(QStringLiteral(" · ")) };
    if (subscribed) {
        notes << planLine(subscription);
    }
    for (const QString &note : std::as_const(notes)) {
        column->addWidget(vpnNote(note));
    }
    describe({ title, badge->text() }, notes);

    // A customer without a numeric id has no page to open.
    if (const std::optional<qint64> id = vpn_card::idOf(customer)) {
        setOnTap([this, id = *id, onChanged] { vpn_card::openCustomer(this, id, onChanged); });
    }
}

QString VpnCustomerCard::planLine(const Json &subscription)
{
    QString line = json::textForm(vpnField(subscription, "plan")).toUpper();
    const Json &expires = vpnField(subscription, "expires_at");
    if (!expires.is_null()) {
        line += QStringLiteral(" · until ") + vpnDate(expires, false);
    }
    line += QStringLiteral(" · ");
    if (vpnField(subscription, "online") == Json(true)) {
        line += QStringLiteral("● ");
    }
    return line + json::textForm(vpnField(subscription, "devices")) + QStringLiteral(" / ")
        + json::textForm(vpnField(subscription, "max_devices")) + QStringLiteral(" devices");
}
