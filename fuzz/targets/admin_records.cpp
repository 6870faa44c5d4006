/*
 * Tries one reply as deleted record, activity, settings and database records, then runs the
 * functions that turn a reply into text or a notice.
 */
#include "models/admin/admin_records.h"
#include "../reply_readers.h"
#include "data/admin/admin_database_repository.h"
#include "models/admin/admin_database.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<DeletedRecordRow, DeletedRecordDetail, ContactMessageRow, ActivityRow,
        DownloadRow, AdminSettings, DbHealthCheck, DbPendingChange, DbAppliedChange, DbBackup,
        DbInfo>(reply);
    fuzz::onReplyAndData(reply, [](JsonView value) { (void)snapshotText(value); });
    // The two notices are attempted apart, so refusing one leaves the other to run.
    fuzz::attempt([&] { (void)admin_database_data::backupNotice(reply); });
    fuzz::attempt([&] { (void)admin_database_data::applyNotice(reply); });
}
