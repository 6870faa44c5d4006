#include "features/admin/system/admin_system_screen.h"

#include "app/navigator.h"
#include "features/admin/accounts/admin_accounts_screen.h"
#include "features/admin/ai_plans/ai_plans_screen.h"
#include "features/admin/error_logs/error_logs_screen.h"
#include "features/admin/payment_methods/admin_payment_methods_screen.h"
#include "features/admin/subscriptions/admin_subscriptions_screen.h"
#include "features/admin/team/admin_team_screen.h"
#include "features/profile/action_row.h"
#include "theme/theme_colors.h"
#include "widgets/divider.h"
#include "widgets/quib/quib_card.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QVBoxLayout>
#include <functional>

namespace admin_system_screen {

ActionRow *tile(const QString &label, const char *name, const QString &icon,
    std::function<QWidget *()> make, QWidget *owner)
{
    auto *row = new ActionRow(label,
        { icon, ThemeColors::primary, ThemeColors::onSurface, QFont::Medium,
            QStringLiteral("chevron_right") });
    row->setObjectName(QLatin1String(name));
    QObject::connect(row, &QAbstractButton::clicked, owner, [make = std::move(make)] {
        if (hasAppNavigator()) {
            appNavigator().open(make());
        }
    });
    return row;
}

} // namespace admin_system_screen

AdminSystemScreen::AdminSystemScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("System"), parent)
{
    using admin_system_screen::tile;
    m_errorLogs = tile(
        QStringLiteral("Error logs"), "errorLogs", QStringLiteral("bug_report"),
        [] { return new ErrorLogsScreen; }, this);
    m_subscriptions = tile(
        QStringLiteral("Subscriptions"), "subscriptions", QStringLiteral("autorenew"),
        [] { return new AdminSubscriptionsScreen; }, this);
    m_accounts = tile(
        QStringLiteral("Shared accounts"), "sharedAccounts", QStringLiteral("key_outlined"),
        [] { return new AdminAccountsScreen; }, this);
    m_plans = tile(
        QStringLiteral("AI plans we bought"), "aiPlans", QStringLiteral("insights"),
        [] { return new AiPlansScreen; }, this);
    m_paymentMethods = tile(
        QStringLiteral("Payment methods"), "paymentMethods",
        QStringLiteral("account_balance_wallet_outlined"),
        [] { return new AdminPaymentMethodsScreen; }, this);
    m_team = tile(
        QStringLiteral("Team & roles"), "teamRoles",
        QStringLiteral("admin_panel_settings_outlined"), [] { return new AdminTeamScreen; }, this);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dividedCard(
        { m_errorLogs, m_subscriptions, m_accounts, m_plans, m_paymentMethods, m_team }));
    column->addStretch(1);
    setBody(new SurfacePage(new ScrollColumn(content, 720)));
}
