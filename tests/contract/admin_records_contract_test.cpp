// The database page, deleted records, contact messages, the activity log and the settings
// against the demo platform server: a reply the client cannot read, or a request the server
// does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_client.h"
#include "data/admin/admin_database_repository.h"
#include "data/admin/admin_repository.h"
#include "data/admin/admin_system_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace admin_records_contract {

/// The platform with an admin signed in; the rows run in order and build on one another.
struct RecordsSession
{
    // First on purpose: the three repositories below are read from its container while the struct
    // is being built.
    DemoPlatform platform;
    AdminSystemRepository &system = platform.container.read(adminSystemRepositoryProvider);
    AdminDatabaseRepository &database = platform.container.read(adminDatabaseRepositoryProvider);
    AdminRepository &admin = platform.container.read(adminRepositoryProvider);

    // Finds an archived record by its kind and the reason given when it was deleted, so a row
    // should use a reason no other deletion of that kind has. Returns a copy, because the list it
    // searches ends with the call, or nothing when there is no match.
    std::optional<DeletedRecordRow> deleted(const QString &entity, const QString &reason)
    {
        const std::vector<DeletedRecordRow> rows = runTask(system.deletedRecords());
        const auto found = std::find_if(rows.begin(), rows.end(),
            [&](const DeletedRecordRow &r) { return r.entity == entity && r.reason == reason; });
        return found == rows.end() ? std::nullopt : std::optional(*found);
    }

    // Looks through the whole feed for the action name. An entry written earlier under the same
    // name counts as well, so this shows that the action was logged at some point, not when.
    bool logged(const QString &action)
    {
        const std::vector<ActivityRow> feed = runTask(system.activity());
        return std::any_of(
            feed.begin(), feed.end(), [&](const ActivityRow &row) { return row.action == action; });
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<RecordsSession>;

const Row kRows[] = {
    { "database: apply moves the pending changes into the history",
        [](RecordsSession &s) {
            const DbInfo before = runTask(s.database.info());
            // There must be something to apply, or the counts below would match without anything
            // having moved. It also makes the later calls to back() valid.
            QVERIFY(!before.pending.empty());
            QVERIFY(!before.checks.empty());
            QCOMPARE(before.status.text, QStringLiteral("attention"));
            const QString notice = runTask(s.database.apply());
            QVERIFY(!notice.isEmpty());
            const DbInfo after = runTask(s.database.info());
            QVERIFY(after.pending.empty());
            // With 5 entries in the history and 3 pending, 8 are expected: each pending change is
            // added once and none of the old entries is lost.
            QCOMPARE(after.history.size(), before.history.size() + before.pending.size());
            // Order is kept too: the last pending change ends up as the last history entry.
            QCOMPARE(after.history.back().filename, before.pending.back().filename);
            QVERIFY(!runTask(s.database.apply()).isEmpty()); // nothing left: still a notice
        } },
    { "database: a backup joins the list",
        [](RecordsSession &s) {
            const std::size_t before = runTask(s.database.info()).backups.size();
            const QString notice = runTask(s.database.backup());
            // Prints the notice itself on failure, since the bare condition would not show what
            // the server said.
            QVERIFY2(notice.startsWith(QStringLiteral("Backup \"")), qPrintable(notice));
            const DbInfo after = runTask(s.database.info());
            QCOMPARE(after.backups.size(), before + 1);
            // New backups are expected at the end of the list, and the notice has to name that
            // same file.
            QVERIFY(notice.contains(after.backups.back().filename));
        } },
    { "deleted records: every seed reads with its snapshot",
        [](RecordsSession &s) {
            const std::vector<DeletedRecordRow> rows = runTask(s.system.deletedRecords());
            QVERIFY(rows.size() >= 2);
            for (const DeletedRecordRow &row : rows) {
                // Opens each listed record, so a single snapshot the client cannot read fails the
                // row. The label ties the detail to the list entry it came from.
                const DeletedRecordDetail detail = runTask(s.system.deletedRecord(row.id));
                QCOMPARE(detail.label, row.label);
            }
            // One seed has neither a deleter nor an age, which proves that both may be missing
            // from a reply.
            QVERIFY(std::any_of(
                rows.begin(), rows.end(), [](auto &r) { return !r.deletedBy && !r.deletedAgo; }));
            QCOMPARE(apiError(s.system.deletedRecord(999999)).statusCode(), 404);
        } },
    { "contact messages: read, deleted with a reason, archived",
        [](RecordsSession &s) {
            const std::vector<ContactMessageRow> rows = runTask(s.system.contactMessages());
            QVERIFY(std::any_of(rows.begin(), rows.end(), [](auto &r) { return !r.subject; }));
            QVERIFY(std::any_of(rows.begin(), rows.end(), [](auto &r) { return r.isRead; }));
            // Points into the list read above, which is not touched again, so it stays usable
            // after the message is gone from the server.
            const auto unread
                = std::find_if(rows.begin(), rows.end(), [](auto &r) { return !r.isRead; });
            QVERIFY(unread != rows.end());
            QCOMPARE(runTask(s.system.contactMessage(unread->id)).message, unread->message);
            // Without a reason the delete is refused, and the message must survive it, because the
            // next call deletes it for real.
            QCOMPARE(
                apiError(s.system.deleteContactMessage(unread->id, QString())).statusCode(), 422);
            runTask(s.system.deleteContactMessage(unread->id, QStringLiteral("Answered by phone")));
            const std::vector<ContactMessageRow> left = runTask(s.system.contactMessages());
            QVERIFY(std::none_of(
                left.begin(), left.end(), [&](auto &r) { return r.id == unread->id; }));
            // The reason text is what finds the message again among the deleted records.
            QVERIFY(
                s.deleted(QStringLiteral("contact_message"), QStringLiteral("Answered by phone")));
            QVERIFY(s.logged(QStringLiteral("contact_message_deleted")));
            QCOMPARE(apiError(s.system.contactMessage(unread->id)).statusCode(), 404);
        } },
    { "a deleted order is archived with its reason",
        [](RecordsSession &s) {
            // No filters and an empty search, so any order will do.
            const AdminList<AdminOrder> orders
                = runTask(s.admin.orders(std::nullopt, std::nullopt, std::nullopt, QString()));
            QVERIFY(!orders.data.empty());
            runTask(s.admin.deleteOrder(orders.data.front().id, QStringLiteral("Duplicate order")));
            const std::optional<DeletedRecordRow> row
                = s.deleted(QStringLiteral("order"), QStringLiteral("Duplicate order"));
            QVERIFY(row);
            // The archive has to hold the order's data, not merely a line saying that it was
            // deleted.
            QVERIFY(!runTask(s.system.deletedRecord(row->id)).snapshot.empty());
            QVERIFY(s.logged(QStringLiteral("order_deleted")));
        } },
    { "settings: branding, downloads and the developer switch",
        [](RecordsSession &s) {
            const AdminSettings settings = runTask(s.system.settings());
            QVERIFY(settings.logoUrl && settings.faviconUrl);
            QVERIFY(!settings.downloads.empty());
            // Downloads the logo through the API client, so the address must lead to actual bytes.
            // It is safe to dereference because the presence of both addresses was checked above.
            QVERIFY(
                !runTask(s.platform.container.read(apiClientProvider).getBytes(*settings.logoUrl))
                     .isEmpty());
            // Remembered so the switch can be put back: the row flips it, reads it again, then
            // restores it, whichever way it started.
            const bool was = settings.adminDebugEnabled;
            QCOMPARE(runTask(s.system.setDev(!was))->adminDebugEnabled, !was);
            QCOMPARE(runTask(s.system.settings()).adminDebugEnabled, !was);
            runTask(s.system.setDev(was));
            QCOMPARE(runTask(s.system.settings()).adminDebugEnabled, was);
            // Looks for the entry of the first flip, from was to its opposite. If it started off,
            // the flip turned it on and the enabled entry is expected; if it started on, the
            // disabled one.
            QVERIFY(s.logged(was ? QStringLiteral("error_details_disabled")
                                 : QStringLiteral("error_details_enabled")));
        } },
};

} // namespace admin_records_contract

// Runs the rows above against one platform. Deletions and applied changes are not undone between
// rows, so a new row must allow for what the earlier ones removed.
class AdminRecordsContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_records_contract::RecordsSession>();
            m_session->platform.signIn(kDemoAdmin);
        });
    }

    // Ends the platform together with the repositories that refer to it, as they sit in the same
    // struct.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_records_contract::kRows); }
    void calls() { contract_rows::runRow(admin_records_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_records_contract::RecordsSession> m_session;
};

ZELQA_TEST(AdminRecordsContractTest);
#include "admin_records_contract_test.moc"
