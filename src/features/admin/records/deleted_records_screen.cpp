#include "features/admin/records/deleted_records_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/records/deleted_record_detail_screen.h"
#include "features/admin/records/record_cards.h"

DeletedRecordsScreen::DeletedRecordsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Deleted records"), parent)
{
    std::function<TextCard(const DeletedRecordRow &)> describe = [](const DeletedRecordRow &row) {
        TextCard card { .title = row.label, .endBadge = row.entity };
        if (row.reason) {
            card.lines << TextCard::Line { *row.reason, 2 };
        }
        card.lines << TextCard::Line { record_texts::deletedLine(row) };
        return card;
    };
    watchList(deletedRecordsProvider,
        Cards<DeletedRecordRow> { .name = QStringLiteral("deletedRecordList"),
            .emptyText = QStringLiteral("Nothing has been deleted."),
            .delegate = TextCardDelegate::of(std::move(describe)),
            .text = [](const DeletedRecordRow &row) -> QString {
                return row.label + QStringLiteral(", ") + row.entity;
            },
            .open =
                [](const DeletedRecordRow &row) {
                    openThenRefresh(
                        new DeletedRecordDetailScreen(row.id), std::vector<Invalidation> {});
                } });
}
