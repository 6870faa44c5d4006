#include "features/admin/system/admin_system_screen.h"

#include "data/admin_system_api.h"
#include "features/admin/accounts/admin_accounts_screen.h"
#include "features/admin/ai_plans/ai_plans_screen.h"
#include "features/admin/database/admin_database_screen.h"
#include "features/admin/error_logs/error_logs_screen.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/payment_methods/admin_payment_methods_screen.h"
#include "features/admin/platform/admin_alerts_screen.h"
#include "features/admin/platform/admin_finance_pin_screen.h"
#include "features/admin/platform/admin_mail_settings_screen.h"
#include "features/admin/platform/admin_optimization_screen.h"
#include "features/admin/records/activity_log_screen.h"
#include "features/admin/records/contact_messages_screen.h"
#include "features/admin/records/deleted_records_screen.h"
#include "features/admin/subscriptions/admin_subscriptions_screen.h"
#include "features/admin/system/admin_settings_screen.h"
#include "features/admin/team/admin_team_screen.h"
#include "theme/theme_colors.h"
#include "widgets/count_pill.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_card.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace admin_system_screen {

constexpr int kMaxWidth = 720;

template <typename Screen> std::function<QWidget *()> opens()
{
    return [] { return new Screen; };
}

QWidget *tileRow(const SysTile &tile, QWidget *badge)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(labels::icon(tile.icon, ThemeColors::primary, 22, row));
    layout->addWidget(
        labels::styled(tile.label, { 15, QFont::DemiBold, ThemeColors::onSurface }, row), 1);
    if (badge) {
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    layout->addWidget(labels::icon(QStringLiteral("chevron_right"), ThemeColors::hint, 22, row));
    return row;
}

} // namespace admin_system_screen

std::vector<SysTile> systemTiles()
{
    using namespace admin_system_screen;
    return {
        { QStringLiteral("Error logs"), QStringLiteral("bug_report_outlined"),
            opens<ErrorLogsScreen>() },
        { QStringLiteral("Subscriptions"), QStringLiteral("autorenew"),
            opens<AdminSubscriptionsScreen>() },
        { QStringLiteral("Shared accounts"), QStringLiteral("key_outlined"),
            opens<AdminAccountsScreen>() },
        { QStringLiteral("AI plans we bought"), QStringLiteral("event_note_outlined"),
            opens<AiPlansScreen>() },
        { QStringLiteral("Payment methods"), QStringLiteral("account_balance_wallet_outlined"),
            opens<AdminPaymentMethodsScreen>() },
        { QStringLiteral("Contact messages"), QStringLiteral("mail_outline"),
            opens<ContactMessagesScreen>() },
        { QStringLiteral("Deleted records"), QStringLiteral("restore_from_trash_outlined"),
            opens<DeletedRecordsScreen>() },
        { QStringLiteral("Activity log"), QStringLiteral("history"), opens<ActivityLogScreen>() },
        { QStringLiteral("Team & roles"), QStringLiteral("admin_panel_settings_outlined"),
            opens<AdminTeamScreen>() },
        { QStringLiteral("Database"), QStringLiteral("storage"), opens<AdminDatabaseScreen>() },
        { QStringLiteral("Settings"), QStringLiteral("settings_outlined"),
            opens<AdminSettingsScreen>() },
        { QStringLiteral("Email settings"), QStringLiteral("alternate_email"),
            opens<AdminMailSettingsScreen>() },
        { QStringLiteral("Alerts (email & SMS)"), QStringLiteral("notifications_active_outlined"),
            opens<AdminAlertsScreen>() },
        { QStringLiteral("AI database optimization"), QStringLiteral("auto_fix_high_outlined"),
            opens<AdminOptimizationScreen>() },
        { QStringLiteral("Finance PIN"), QStringLiteral("pin_outlined"),
            opens<AdminFinancePinScreen>() },
    };
}

AdminSystemScreen::AdminSystemScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("System"), parent)
    , m_container(&providers())
{
    using namespace admin_system_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const SysTile &tile : systemTiles()) {
        CountPill *badge = nullptr;
        if (m_tiles.empty()) {
            badge = m_errorBadge = new CountPill(ThemeColors::danger);
            m_errorBadge->setObjectName(QStringLiteral("errorLogCount"));
        }
        auto *card = new QuibCard(
            tileRow(tile, badge), QMargins(16, 14, 16, 14),
            [open = tile.open] { openThenRefresh(open(), std::vector<Invalidation> {}); }, false,
            content);
        card->setAccessibleName(tile.label);
        m_tiles.push_back(card);
        column->addWidget(card);
    }
    column->addStretch(1);
    setBody(new SurfacePage(new ScrollColumn(content, kMaxWidth)));

    m_errorLogs = m_container->listen(errorLogsProvider, [this] { showErrorCount(); });
    showErrorCount();
}

void AdminSystemScreen::showErrorCount()
{
    const AsyncValue<std::vector<ErrorLogRow>> &logs = m_container->read(errorLogsProvider);
    qint64 open = 0;
    if (const std::vector<ErrorLogRow> *rows = logs.valueOrNull()) {
        open = std::count_if(
            rows->begin(), rows->end(), [](const ErrorLogRow &row) { return !row.resolved; });
    }
    m_errorBadge->setCount(open);
}
