/*
 * Tries one reply as vault account, product and plan records.
 */
#include "../reply_readers.h"
#include "data/admin/admin_accounts_repository.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<VaultAccountUse, VaultAccount, VaultProduct, AiPlansPage>(reply);
}
