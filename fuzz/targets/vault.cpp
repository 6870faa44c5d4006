#include "../reply_readers.h"
#include "data/admin_accounts_api.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<VaultAccountUse, VaultAccount, VaultProduct, AiPlansPage>(reply);
}
