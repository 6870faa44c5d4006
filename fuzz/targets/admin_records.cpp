#include "../reply_readers.h"
#include "models/admin_database.h"
#include "models/admin_records.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<DeletedRecordRow, DeletedRecordDetail, ContactMessageRow, ActivityRow,
        DownloadRow, AdminSettings, DbHealthCheck, DbPendingChange, DbAppliedChange, DbBackup,
        DbInfo>(reply);
    fuzz::onReplyAndData(reply, [](const Json &value) { (void)snapshotText(value); });
}
