#include "features/admin/records/deleted_record_detail_screen.h"

#include "data/admin_system_api.h"
#include "features/admin/admin_row.h"
#include "features/admin/records/record_page.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_text.h"
#include "widgets/surface_page.h"

#include <QVBoxLayout>

namespace deleted_record_detail_screen {

QWidget *rows(const QList<AdminRow *> &lines)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (AdminRow *line : lines) {
        layout->addWidget(line);
    }
    return content;
}

} // namespace deleted_record_detail_screen

DeletedRecordDetailScreen::DeletedRecordDetailScreen(qint64 id, QWidget *parent)
    : PageScaffold(QStringLiteral("Deleted record"), parent)
{
    m_view = watchAsync(this, deletedRecordProvider(id), &DeletedRecordDetailScreen::build,
                        refreshOf(deletedRecordProvider(id)));
    showRecordView(*this, m_view);
}

QWidget *DeletedRecordDetailScreen::build(const DeletedRecordDetail &record)
{
    using deleted_record_detail_screen::rows;
    QVBoxLayout *layout = nullptr;
    QWidget *column = record_page::column(layout);
    layout->addWidget(new QuibTitle(record.label));

    QList<AdminRow *> facts{new AdminRow(QStringLiteral("Type"), record.entity)};
    if (record.reason) {
        facts << new AdminRow(QStringLiteral("Reason"), *record.reason);
    }
    if (record.deletedBy) {
        facts << new AdminRow(QStringLiteral("Deleted by"), *record.deletedBy);
    }
    record_page::addCard(layout, rows(facts), QStringLiteral("deletedFacts"));

    record_page::addSection(layout, QStringLiteral("Snapshot"));
    QList<AdminRow *> snapshot;
    for (const auto &[key, value] : record.snapshot) {
        snapshot << new AdminRow(key, value);
    }
    record_page::addCard(layout, rows(snapshot), QStringLiteral("snapshot"));
    return record_page::scrolling(column);
}
