/*
 * Shows the online gateways as cards below a short explanation, and opens a gateway's editor from
 * its card. The list follows paymentGatewaysProvider, and the same provider is passed along when
 * an editor is opened, as what to refresh. A gateway's readiness decides both the words and the
 * colour of its badge.
 */
#include "features/admin/payment_methods/payment_gateways_tab.h"

#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/payment_methods/gateway_screen.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace payment_gateways_tab {

using admin_person_card::Badge;
using admin_person_card::Line;

// The switch has no default, so a compiler can warn when a new readiness is added and not handled.
// Off leaves the switch and takes the neutral return below it.
QuibAppearance appearanceOf(GatewayReadiness readiness)
{
    switch (readiness) {
    case GatewayReadiness::Live:
        return QuibAppearance::success;
    case GatewayReadiness::MissingKeys:
        return QuibAppearance::warning;
    case GatewayReadiness::Off:
        break;
    }
    return QuibAppearance::neutral;
}

CardDelegate *gatewayCards()
{
    return new AdminCardDelegate<GatewaySetting>(
        { .title = [](const GatewaySetting &gateway) { return gateway.label; },
            .subtitle = [](const GatewaySetting &gateway) -> QList<Line> {
                const QString description = GatewaySetting::description(gateway.key);
                // A gateway without a description gets no subtitle line at all, rather than a
                // blank one.
                if (description.isEmpty()) {
                    return {};
                }
                return { { description, ThemeColors::secondary } };
            },
            .endBadge = [](const GatewaySetting &gateway) -> std::optional<Badge> {
                // Readiness is worked out once, so the badge's label and colour come from the same
                // value.
                const GatewayReadiness readiness = gateway.readiness();
                return Badge::of(readinessLabel(readiness), appearanceOf(readiness));
            } });
}

QWidget *explanation()
{
    QLabel *text = labels::styled(
        PaymentGatewaysTab::kExplanation, { 13, QFont::Normal, ThemeColors::secondary });
    text->setObjectName(QStringLiteral("gatewayExplanation"));
    text->setContentsMargins(16, 12, 16, 4);
    return text;
}

} // namespace payment_gateways_tab

const QString PaymentGatewaysTab::kExplanation = QStringLiteral(
    "The customer pays online; the order is verified, marked paid and receipted by email "
    "automatically.");

PaymentGatewaysTab::PaymentGatewaysTab(QWidget *parent)
    : CardListPage(QString(), parent)
{
    using namespace payment_gateways_tab;
    addHeader(explanation());
    watchList(paymentGatewaysProvider,
        Cards<GatewaySetting> { .name = QStringLiteral("gatewayList"),
            .delegate = gatewayCards(),
            .text = [](const GatewaySetting &gateway) -> QString {
                return gateway.label + QStringLiteral(", ") + readinessLabel(gateway.readiness());
            },
            .open =
                [](const GatewaySetting &gateway) {
                    // GatewayScreen takes the gateway by value, so it edits its own copy and the
                    // list's entry is untouched. Unlike the manual methods' form, the provider to
                    // refresh is named here, by the opener.
                    openThenRefresh(new GatewayScreen(gateway), paymentGatewaysProvider);
                } });
}
