/*
 * Runs one reply through the record readers of several admin models and then through the
 * subscription page reader. Results are thrown away, so what matters is whether a reader returns,
 * refuses or fails in another way. A refusal ends one attempt and the later groups still get the
 * same reply.
 */
#include "models/admin/admin_system.h"
#include "../reply_readers.h"
#include "data/admin/admin_system_repository.h"
#include "data/admin/admin_team_repository.h"
#include "models/admin/admin_order.h"
#include "models/admin/admin_payment.h"
#include "models/admin/admin_platform.h"
#include "models/admin/admin_reports.h"
#include "models/admin/admin_task.h"
#include "models/admin/admin_user.h"

// The platform's own consoles: system, settings, reports, users, orders, payments, tasks and
// the team.
void readReply(JsonView reply)
{
    fuzz::readRecords<ErrorLogRow, ErrorLogDetail, AdminPaymentMethod, GatewayField, GatewaySetting,
        AdminSubscription>(reply);
    // Each readRecords call also repeats the two paging reads.
    fuzz::readRecords<AlertSettings, MailSettings, OptimizationRecommendation, OptimizationScan,
        OptimizationState>(reply);
    fuzz::readRecords<AdminStat, AdminRevenuePoint, AdminOrdersPoint, AdminProductStat,
        AdminReports, AdminUserSubscription, AdminUser, AdminOrderPayment, AdminOrder, AdminProof,
        AdminPayment, AdminTaskComment, AdminTaskPerson, AdminTaskRow>(reply);
    fuzz::readRecords<PermissionOption, PermissionGroup, TeamMember, TeamData>(reply);
    fuzz::attempt([&] { (void)admin_system_data::subscriptionPage(reply, 2); });
}
