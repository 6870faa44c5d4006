/*
 * Tries one reply as each account, dashboard, notification and server message record in turn; a
 * refusal by one reader is swallowed, so the next still runs.
 */
#include "../reply_readers.h"
#include "data/member/account_repository.h"
#include "data/member/dashboard_repository.h"
#include "data/member/notifications_repository.h"
#include "data/server_message.h"
#include "models/member/app_notification.h"
#include "models/member/currency.h"
#include "models/member/user.h"
#include "models/stat_card.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<AppUser, AppNotification, CurrencyRates, StatCard, ServerMessage,
        VerificationResend, RecentItem, DashboardData, NotificationList>(reply);
}
