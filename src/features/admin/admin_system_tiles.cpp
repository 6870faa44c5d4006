/*
 * Builds the table of tiles, each pairing a title and an icon name with a function that makes its
 * screen. Only the functions are stored, so building the table constructs no screen; one comes
 * into being when a tile's function is called. A new tile takes its screen's header here and an
 * entry in systemTiles().
 */
#include "features/admin/admin_system_tiles.h"

#include "features/admin/accounts/admin_accounts_screen.h"
#include "features/admin/accounts/ai_plans/ai_plans_screen.h"
#include "features/admin/database/admin_database_screen.h"
#include "features/admin/error_logs/error_logs_screen.h"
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

namespace admin_system_tiles {

// Makes a tile's function for `Screen`, which must be constructible without arguments. Each call
// returns a new screen with no parent passed, so the caller has to take ownership, and opening a
// tile twice gives two separate screens. The lambda captures nothing, so it can be copied and kept
// freely.
template <typename Screen> std::function<QWidget *()> opens()
{
    return [] { return new Screen; };
}

} // namespace admin_system_tiles

std::vector<SysTile> systemTiles()
{
    using namespace admin_system_tiles;
    // Position in this list is position in the hub, so moving an entry moves its tile. The three
    // values go by order: title, icon name, then function. The first two are both strings, so the
    // compiler would not notice them swapped.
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
