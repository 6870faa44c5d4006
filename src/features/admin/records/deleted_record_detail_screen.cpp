/*
 * Shows one deleted record by watching deletedRecordProvider for the given id and filling the
 * page's column from the result: title, facts about the deletion, then the saved fields.
 */
#include "features/admin/records/deleted_record_detail_screen.h"

#include "data/admin/admin_system_repository.h"
#include "widgets/quib/quib_card.h"

DeletedRecordDetailScreen::DeletedRecordDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Deleted record"), parent)
{
    watch(deletedRecordProvider(id), [](const DeletedRecordDetail &record, AdminDetailColumn &c) {
        c.addTitle(record.label);
        c.addFacts({ { QStringLiteral("Type"), record.entity },
                       { QStringLiteral("Reason"), record.reason },
                       { QStringLiteral("Deleted by"), record.deletedBy } })
            ->setObjectName(QStringLiteral("deletedFacts"));
        c.addSection(QStringLiteral("Snapshot"));
        // Each key and value pair of the snapshot becomes one fact, in the order the snapshot
        // iterates, with no filtering or renaming.
        QList<AdminFact> snapshot;
        for (const auto &[key, value] : record.snapshot) {
            snapshot << AdminFact { key, value };
        }
        c.addFacts(snapshot)->setObjectName(QStringLiteral("snapshot"));
    });
}
