/*
 * Shows the errors as cards narrowed by the filter bar, which works on errorLogFilterProvider
 * while the list watches errorLogsProvider; opening a card builds a detail screen from the row's
 * id alone.
 */
#include "features/admin/error_logs/error_logs_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/error_logs/error_log_card.h"
#include "features/admin/error_logs/error_log_detail_screen.h"
#include "features/admin/open_then_refresh.h"

ErrorLogsScreen::ErrorLogsScreen(QWidget *parent)
    : AdminListPage(QStringLiteral("Error logs"), parent)
    , m_filter(addFilterBar(errorLogFilterProvider,
          { { QStringLiteral("open"), QStringLiteral("Open") },
              { QStringLiteral("resolved"), QStringLiteral("Resolved") },
              { QStringLiteral("all"), QStringLiteral("All") } }))
{
    watchList(errorLogsProvider,
        Cards<ErrorLogRow> { .name = QStringLiteral("errorLogList"),
            .emptyText = QStringLiteral("No errors. "),
            .delegate = new AdminCardDelegate<ErrorLogRow>(error_log_card::shape()),
            .text = [](const ErrorLogRow &log) -> QString {
                // An exception "TypeError" with the message "x is null" gives "TypeError, x is
                // null".
                return log.exception + QStringLiteral(", ") + log.message;
            },
            .open =
                [](const ErrorLogRow &log) {
                    // The empty list names nothing to reload on return.
                    openThenRefresh(new ErrorLogDetailScreen(log.id), std::vector<Invalidation> {});
                } });
}
