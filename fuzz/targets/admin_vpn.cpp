#include "../reply_readers.h"
#include "models/admin_vpn.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<VpnPage>(reply);
}
