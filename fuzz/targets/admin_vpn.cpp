#include "../reply_readers.h"
#include "models/admin_vpn.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<VpnPage>(reply);
}
