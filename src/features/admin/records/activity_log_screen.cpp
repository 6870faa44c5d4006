/*
 * Lists the platform's logged actions as cards fed by activityProvider, each with the action as
 * its title and one smaller line of details from record_texts.
 */
#include "features/admin/records/activity_log_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/records/record_texts.h"

ActivityLogScreen::ActivityLogScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Activity log"), parent)
{
    using Delegate = AdminCardDelegate<ActivityRow>;
    auto *delegate = new Delegate({ .title = &ActivityRow::shownAction,
        .subtitle =
            [](const ActivityRow &row) {
                return QList<Delegate::Line> { { record_texts::activityLine(row),
                    CardDelegate::smallColor() } };
            },
        .titleWeight = QFont::DemiBold });
    // An empty feed shows an empty area, without a text.
    watchList(activityProvider,
        Cards<ActivityRow> { .name = QStringLiteral("activityList"),
            .emptyText = QString(),
            .delegate = delegate,
            .text = [](const ActivityRow &row) -> QString {
                // Joins the same two parts the card draws, title first, into one string; a change
                // to the delegate's lines should be repeated here.
                return row.shownAction() + QStringLiteral(", ") + record_texts::activityLine(row);
            } });
}
