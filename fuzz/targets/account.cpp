#include "../reply_readers.h"
#include "data/server_message.h"
#include "models/app_notification.h"
#include "models/currency.h"
#include "models/stat_card.h"
#include "models/user.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<AppUser, AppNotification, CurrencyRates, StatCard, ServerMessage>(reply);
}
