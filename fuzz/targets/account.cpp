#include "../reply_readers.h"
#include "data/account_repository.h"
#include "data/dashboard_repository.h"
#include "data/notifications_repository.h"
#include "data/server_message.h"
#include "models/app_notification.h"
#include "models/currency.h"
#include "models/stat_card.h"
#include "models/user.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<AppUser, AppNotification, CurrencyRates, StatCard, ServerMessage,
        VerificationResend, RecentItem, DashboardData, NotificationList>(reply);
}
