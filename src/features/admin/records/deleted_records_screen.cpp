/*
 * Lists deleted records as cards and opens the chosen one by its id. The constructor describes
 * each card through functions on DeletedRecordRow, then passes the delegate to watchList with
 * deletedRecordsProvider, the empty text and the open action.
 */
#include "features/admin/records/deleted_records_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/records/deleted_record_detail_screen.h"
#include "features/admin/records/record_texts.h"
#include "widgets/quib/quib_badge.h"

DeletedRecordsScreen::DeletedRecordsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Deleted records"), parent)
{
    using Delegate = AdminCardDelegate<DeletedRecordRow>;
    auto *delegate = new Delegate({ .title = [](const DeletedRecordRow &row) { return row.label; },
        .cornerBadge = [](const DeletedRecordRow &row) -> std::optional<Delegate::Badge> {
            // Without an entity there is no badge at all, rather than one with no text.
            if (row.entity.isEmpty()) {
                return std::nullopt;
            }
            return Delegate::Badge::of(row.entity, QuibAppearance::neutral);
        },
        .subtitle =
            [](const DeletedRecordRow &row) {
                const QColor grey = CardDelegate::smallColor();
                QList<Delegate::Line> lines;
                // The reason is optional, so a card has one or two subtitle entries; the line on
                // who deleted it comes last in both cases.
                if (row.reason) {
                    lines.append({ *row.reason, grey, std::nullopt, 2 });
                }
                lines.append({ record_texts::deletedLine(row), grey });
                return lines;
            } });
    watchList(deletedRecordsProvider,
        Cards<DeletedRecordRow> { .name = QStringLiteral("deletedRecordList"),
            .emptyText = QStringLiteral("Nothing has been deleted."),
            .delegate = delegate,
            .text = [](const DeletedRecordRow &row) -> QString {
                return row.label + QStringLiteral(", ") + row.entity;
            },
            .open =
                [](const DeletedRecordRow &row) {
                    // The detail page only displays the record, so the list of things to
                    // invalidate is empty.
                    openThenRefresh(
                        new DeletedRecordDetailScreen(row.id), std::vector<Invalidation> {});
                } });
}
