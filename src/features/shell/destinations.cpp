/*
 * Builds the menu tables that the shell, the sidebar and the "More" sheet share, and ties each
 * entry to a factory for its screen. destinationsFor() picks the admin or the member table from
 * the user's flags, and entry() fills each row and looks its factory up by key. A row's position
 * in the table is what shellIndexProvider stores, so order matters and the position of an entry
 * can differ between users. No screen is created while a table is built; that waits until a caller
 * runs the factory.
 */
#include "features/shell/destinations.h"

#include "features/admin/admin_system_tiles.h"
#include "features/admin/assets/admin_assets_screen.h"
#include "features/admin/assistant/ai_assistant_screen.h"
#include "features/admin/catalogue/admin_catalogue_screen.h"
#include "features/admin/conversations/admin_chat_screen.h"
#include "features/admin/dashboard/admin_dashboard_screen.h"
#include "features/admin/finance/admin_finance_screen.h"
#include "features/admin/learning/admin_learning_screen.h"
#include "features/admin/notes/admin_notes_screen.h"
#include "features/admin/orders/admin_orders_screen.h"
#include "features/admin/payments/admin_payments_screen.h"
#include "features/admin/reports/admin_reports_screen.h"
#include "features/admin/research_review/admin_research_screen.h"
#include "features/admin/tasks/admin_tasks_screen.h"
#include "features/admin/team_chat/team_chat_screen.h"
#include "features/admin/users/admin_users_screen.h"
#include "features/admin/vpn/admin_vpn_screen.h"
#include "features/chat/chat_screen.h"
#include "features/dashboard/user_dashboard_screen.h"
#include "features/learning/learning_home_screen.h"
#include "features/notifications/notifications_screen.h"
#include "features/orders/orders_screen.h"
#include "features/payments/payments_screen.h"
#include "features/products/products_screen.h"
#include "features/profile/profile_screen.h"
#include "features/research/my_research_screen.h"
#include "features/research/research_screen.h"
#include "features/research_tools/tools_screen.h"
#include "features/scholarships/scholarships_screen.h"
#include "features/studio/studio_screen.h"
#include "features/subscriptions/subscriptions_screen.h"
#include "features/support/help_screen.h"
#include "widgets/pages/placeholder_page.h"

#include <algorithm>

namespace {

// These two names must match the group texts in adminTable() letter for letter, since
// isAlwaysOpenGroup() compares them exactly. Renaming a group in one place only would make it
// collapsible.
const QString kSystem = QStringLiteral("System");
const QString kAccount = QStringLiteral("Account");

// Screens that do not exist yet show one shared page carrying the destination's label.
std::function<QWidget *()> placeholder(const QString &label)
{
    // The label is captured by value because the factory outlives this call and may run long after
    // the table was built.
    return [label] { return new PlaceholderPage(label); };
}

// The one place where a destination's screen is plugged in; the rest are placeholders.
std::function<QWidget *()> screenFor(const QString &key, const QString &label)
{
    // Filled once, on the first call, and shared by later lookups. The values are factories, so
    // even arguments such as systemTiles() are evaluated only when the screen is made. Each call
    // of a factory returns a new widget without a parent, which the caller has to place; HomeShell
    // hands it to its stack.
    static const QHash<QString, std::function<QWidget *()>> screens = {
        { QStringLiteral("dashboard"), [] { return new UserDashboardScreen; } },
        { QStringLiteral("products"), [] { return new ProductsScreen; } },
        { QStringLiteral("tools"), [] { return new ToolsScreen; } },
        { QStringLiteral("scholarships"), [] { return new ScholarshipsScreen; } },
        { QStringLiteral("learning"), [] { return new LearningHomeScreen; } },
        { QStringLiteral("research"), [] { return new ResearchScreen; } },
        { QStringLiteral("my-research"), [] { return new MyResearchScreen; } },
        { QStringLiteral("studio"), [] { return new StudioScreen; } },
        { QStringLiteral("subscriptions"), [] { return new SubscriptionsScreen; } },
        { QStringLiteral("orders"), [] { return new OrdersScreen(QStringLiteral("My Orders")); } },
        { QStringLiteral("payments"), [] { return new PaymentsScreen; } },
        { QStringLiteral("chat"), [] { return new ChatScreen; } },
        { QStringLiteral("notifications"), [] { return new NotificationsScreen; } },
        { QStringLiteral("profile"), [] { return new ProfileScreen; } },
        { QStringLiteral("help"), [] { return new HelpScreen; } },
        { QStringLiteral("admin-dashboard"), [] { return new AdminDashboardScreen; } },
        { QStringLiteral("admin-assets"), [] { return new AdminAssetsScreen; } },
        { QStringLiteral("admin-catalogue"), [] { return new AdminCatalogueScreen; } },
        { QStringLiteral("admin-learning"), [] { return new AdminLearningScreen; } },
        { QStringLiteral("admin-users"), [] { return new AdminUsersScreen; } },
        { QStringLiteral("admin-chat"), [] { return new AdminChatScreen; } },
        { QStringLiteral("admin-orders"), [] { return new AdminOrdersScreen; } },
        { QStringLiteral("admin-payments"), [] { return new AdminPaymentsScreen; } },
        { QStringLiteral("admin-reports"), [] { return new AdminReportsScreen; } },
        { QStringLiteral("team-chat"), [] { return new TeamChatScreen; } },
        { QStringLiteral("ai-assistant"), [] { return new AiAssistantScreen; } },
        { QStringLiteral("admin-tasks"), [] { return new AdminTasksScreen; } },
        { QStringLiteral("admin-notes"), [] { return new AdminNotesScreen; } },
        { QStringLiteral("admin-system"), [] { return new AdminSystemScreen(systemTiles()); } },
        { QStringLiteral("admin-research"), [] { return new AdminResearchScreen; } },
        { QStringLiteral("admin-finance"), [] { return new AdminFinanceScreen; } },
        { QStringLiteral("admin-vpn"), [] { return new AdminVpnScreen; } },
    };
    // A key missing from the map is no error: it gets the placeholder with the entry's label. A
    // misspelt key therefore shows up as a placeholder page, not as a failure.
    return screens.value(key, placeholder(label));
}

Destination entry(const char *key, const char *label, const char *icon, bool primary = false,
    const char *group = "")
{
    // Labels and groups are read as UTF-8 and may hold any script, while keys and icon names are
    // read as Latin-1 and should stay plain ASCII.
    Destination d;
    d.key = QLatin1String(key);
    d.label = QString::fromUtf8(label);
    d.icon = QLatin1String(icon);
    d.primary = primary;
    d.group = QString::fromUtf8(group);
    // Needs the key and the label set above: the first selects the factory, the second titles the
    // placeholder.
    d.screen = screenFor(d.key, d.label);
    return d;
}

QList<Destination> memberTable(bool canWriteResearch, bool canAccessStudio)
{
    // Member entries carry no group, so the "More" sheet gathers the non-primary ones under one
    // heading. Keys must stay unique within a table, because HomeShell stores built screens by key
    // and two entries sharing one would show the same widget.
    QList<Destination> table;
    table << entry("dashboard", "Dashboard", "home_outlined", true)
          << entry("products", "AI Tools", "smart_toy_outlined", true)
          << entry("tools", "Research Tools", "science_outlined")
          << entry("scholarships", "Scholarships", "workspace_premium_outlined")
          << entry("research", "Research", "menu_book_outlined");
    // An optional entry shifts the ones behind it. Learning is at position 5 without this entry
    // and at 6 with it, so code should find a destination by key instead of assuming a fixed
    // position.
    if (canWriteResearch) {
        table << entry("my-research", "My Research", "edit_note");
    }
    table << entry("learning", "Learning", "school_outlined");
    // Independent of the research permission: with both entries present My Orders stands at
    // position 9, with neither at 7.
    if (canAccessStudio) {
        table << entry("studio", "Teaching Studio", "video_settings_outlined");
    }
    table << entry("subscriptions", "My Subscriptions", "autorenew")
          << entry("orders", "My Orders", "shopping_bag_outlined", true)
          << entry("payments", "Payments", "payments_outlined")
          << entry("chat", "Messages", "chat_bubble_outline", true)
          << entry("notifications", "Notifications", "notifications_none")
          << entry("profile", "Profile & settings", "person_outline")
          << entry("help", "Help & contact", "support_agent");
    return table;
}

QList<Destination> adminTable()
{
    // The group texts drive the folding in the sidebar and the headings in the "More" sheet, where
    // groups appear in the order of their first non-primary entry. The primary entries also go to
    // the bottom bar, in table order. The keys "studio", "learning", "notifications", "profile"
    // and "help" also occur in the member table, so those screens survive a change between the
    // tables even where the label differs.
    return {
        entry("admin-dashboard", "Dashboard", "dashboard_outlined", true),
        entry("admin-tasks", "Team tasks", "task_alt_outlined", false, "Company"),
        entry("admin-assets", "Company assets", "inventory_outlined", false, "Company"),
        entry("admin-users", "Users", "group_outlined", false, "Management"),
        entry("admin-catalogue", "Catalogue", "inventory_2_outlined", false, "Management"),
        entry("admin-research", "Research review", "rate_review_outlined", false, "Management"),
        entry("admin-learning", "Learning admin", "cast_for_education_outlined", false, "Learning"),
        entry("studio", "Teaching Studio", "video_settings_outlined", false, "Learning"),
        entry("learning", "Learning library", "school_outlined", false, "Learning"),
        entry("admin-orders", "Orders", "receipt_long_outlined", true, "Operations"),
        entry("admin-payments", "Payments", "payments_outlined", true, "Operations"),
        entry("admin-vpn", "Dravik VPN", "vpn_lock_outlined", false, "Operations"),
        entry("admin-chat", "Messages", "chat_bubble_outline", true, "Operations"),
        entry("team-chat", "Team chat", "forum_outlined", false, "Operations"),
        entry("admin-reports", "Reports", "insights_outlined", false, "Insights"),
        entry("notifications", "Notifications", "notifications_none", false, "Insights"),
        entry("admin-system", "Settings", "tune", false, "System"),
        entry("admin-finance", "Finance", "account_balance_outlined", false, "System"),
        entry("ai-assistant", "AI Assistant", "smart_toy_outlined", false, "System"),
        entry("admin-notes", "Team notes", "sticky_note_2_outlined", false, "System"),
        entry("profile", "Profile", "person_outline", false, "Account"),
        entry("help", "Help & contact", "support_agent", false, "Account"),
    };
}

} // namespace

QList<Destination> destinationsFor(const std::optional<AppUser> &user)
{
    // The admin flag wins over the two permissions, which are not looked at for an admin.
    if (user && user->isAdmin) {
        return adminTable();
    }
    // Without a user both conditions are false, which gives the shortest member table, 13 entries.
    return memberTable(user && user->canWriteResearch, user && user->canAccessStudio);
}

int clampedIndex(int index, qsizetype count)
{
    // An empty table needs its own answer, since std::clamp with an upper bound of -1 below the
    // lower bound 0 is undefined behaviour. The returned 0 is then not a valid position, so
    // callers still have to check the size before reading an entry.
    if (count <= 0) {
        return 0;
    }
    // With 13 entries an index of 20 becomes 12 and -3 becomes 0. This matters when a position
    // stored for a longer table is read against a shorter one.
    return std::clamp(index, 0, int(count) - 1);
}

bool isAlwaysOpenGroup(const QString &group)
{
    return group == kSystem || group == kAccount;
}

bool isCollapsibleGroup(const QString &group)
{
    // "Learning" is collapsible; "System" is not, and neither is the empty group of the admin
    // dashboard, which has no heading to fold under.
    return !group.isEmpty() && !isAlwaysOpenGroup(group);
}
