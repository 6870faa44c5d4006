#include "features/admin/records/activity_log_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/records/record_cards.h"

ActivityLogScreen::ActivityLogScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Activity log"), parent)
{
    std::function<TextCard(const ActivityRow &)> describe = [](const ActivityRow &row) {
        return TextCard { .title = row.shownAction(),
            .weight = QFont::DemiBold,
            .lines = { { record_texts::activityLine(row) } } };
    };
    // An empty feed shows an empty area, without a text.
    watchList(activityProvider,
        Cards<ActivityRow> { .name = QStringLiteral("activityList"),
            .emptyText = QString(),
            .delegate = TextCardDelegate::of(std::move(describe)),
            .text = [](const ActivityRow &row) -> QString {
                return row.shownAction() + QStringLiteral(", ") + record_texts::activityLine(row);
            } });
}
