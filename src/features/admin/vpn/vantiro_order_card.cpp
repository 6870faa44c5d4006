#include "features/admin/vpn/vantiro_order_card.h"

#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/admin_action.h"
#include "features/admin/vpn/vpn_card_parts.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace vantiro_order_card {

struct Badge
{
    QString text;
    QuibAppearance appearance;
};

Badge badgeOf(bool activated, bool paid)
{
    if (activated) {
        return { QStringLiteral("Active"), QuibAppearance::success };
    }
    if (paid) {
        return { QStringLiteral("Not activated"), QuibAppearance::danger };
    }
    return { QStringLiteral("Waiting for payment"), QuibAppearance::neutral };
}

QString textOr(const Json &order, const char *key, const QString &fallback)
{
    const Json &value = vpnField(order, key);
    return value.is_null() ? fallback : json::textForm(value);
}

QCoro::Task<QString> retry(Json order)
{
    // Read here, so an order without a numeric id fails as the action, not as the page.
    const qint64 id = json::requiredId(order);
    co_return co_await providers().read(adminVpnRepositoryProvider).retryOrder(id);
}

} // namespace vantiro_order_card

VantiroOrderCard::VantiroOrderCard(const Json &order, bool canManage, QWidget *parent)
    : QuibCard(new QWidget, 16, {}, false, parent)
{
    using namespace vantiro_order_card;
    const bool activated = json::isTrue(order, "activated");
    const bool paid = json::text(order, "status") == QLatin1String("confirmed");
    const Badge badge = badgeOf(activated, paid);

    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(labels::styled(QStringLiteral("#") + textOr(order, "order_number", {}),
                          { 14, QFont::Bold, ThemeColors::onSurface }),
        1);
    header->addWidget(new QuibBadge(badge.text, badge.appearance), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(vpnNote(textOr(order, "customer_email", QStringLiteral("—"))));
    column->addWidget(vpnNote(textOr(order, "plan", QStringLiteral("—")) + QStringLiteral(" (")
        + textOr(order, "plan_code", QStringLiteral("no VPN plan code!")) + u')'));
    const Json &expires = vpnField(order, "expires_at");
    if (activated && !expires.is_null()) {
        column->addWidget(vpnNote(QStringLiteral("Until ") + vpnDate(expires)));
    }
    const Json &error = vpnField(order, "activation_error");
    if (!activated && paid && !error.is_null()) {
        QLabel *line = vpnNote(json::textForm(error) + QStringLiteral(" (")
                + textOr(order, "activation_attempts", QStringLiteral("0"))
                + QStringLiteral(" attempts)"),
            ThemeColors::error);
        line->setObjectName(QStringLiteral("activationError"));
        column->addWidget(line);
    }
    if (canManage && json::isTrue(order, "can_retry")) {
        auto *retryRow = new QHBoxLayout;
        m_retry = new QuibButton(QStringLiteral("Retry activation"), {}, QuibVariant::secondary,
            QStringLiteral("refresh"));
        m_retry->setObjectName(QStringLiteral("retryActivation"));
        m_retry->setOnPressed([button = m_retry, order] {
            // Owned by the screen: the overview it loads again replaces this card.
            AdminAction(vpnPageOf(button))
                .busy(vpn_card::busyOf(button))
                .refresh({ adminVpnOverviewProvider })
                .send([order] { return vantiro_order_card::retry(order); });
        });
        retryRow->addWidget(m_retry);
        retryRow->addStretch(1);
        column->addLayout(retryRow);
    }
}
