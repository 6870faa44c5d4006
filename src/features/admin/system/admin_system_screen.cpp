/*
 * Lays out a clickable card for each tile and keeps the number of unresolved error logs on the
 * first one. The constructor makes the badge along with the first card, then listens to
 * errorLogsProvider and calls showErrorCount() once for the logs already there. Later changes run
 * the same method. It uses the badge unchecked, so the tile list must have at least one entry.
 */
#include "features/admin/system/admin_system_screen.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/count_pill.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace admin_system_screen {

constexpr int kMaxWidth = 720;

QWidget *tileRow(const SysTile &tile, QWidget *badge)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(labels::icon(tile.icon, ThemeColors::primary, 22, row));
    // The label takes the spare width, which keeps the badge and the chevron at the right edge.
    // The badge may be null, and the chevron then follows the label directly.
    layout->addWidget(
        labels::styled(tile.label, { 15, QFont::DemiBold, ThemeColors::onSurface }, row), 1);
    if (badge) {
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    layout->addWidget(labels::icon(QStringLiteral("chevron_right"), ThemeColors::hint, 22, row));
    return row;
}

} // namespace admin_system_screen

AdminSystemScreen::AdminSystemScreen(std::vector<SysTile> tiles, QWidget *parent)
    : PageScaffold(QStringLiteral("System"), parent)
    , m_container(&providers())
{
    using namespace admin_system_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const SysTile &tile : tiles) {
        CountPill *badge = nullptr;
        // True only in the first pass, as each pass ends by adding its card. The badge goes by
        // position and not by label, so the error log tile has to come first.
        if (m_tiles.empty()) {
            badge = m_errorBadge = new CountPill(ThemeColors::danger);
            m_errorBadge->setObjectName(QStringLiteral("errorLogCount"));
        }
        // The click handler copies tile.open, because the tiles are gone once the constructor
        // returns. A page is made by open() at the click, not in advance.
        auto *card = new QuibCard(
            tileRow(tile, badge), QMargins(16, 14, 16, 14),
            [open = tile.open] { openThenRefresh(open(), std::vector<Invalidation> {}); }, false,
            content);
        card->setAccessibleName(tile.label);
        m_tiles.push_back(card);
        column->addWidget(card);
    }
    column->addStretch(1);
    setBody(new SurfacePage(new ScrollColumn(content, kMaxWidth)));

    m_errorLogs = m_container->listen(errorLogsProvider, [this] { showErrorCount(); });
    showErrorCount();
}

void AdminSystemScreen::showErrorCount()
{
    const AsyncValue<std::vector<ErrorLogRow>> &logs = m_container->read(errorLogsProvider);
    // Stays 0 while there are no logs to read. Of five rows with two resolved, the count is 3.
    qint64 open = 0;
    if (const std::vector<ErrorLogRow> *rows = logs.valueOrNull()) {
        open = std::count_if(
            rows->begin(), rows->end(), [](const ErrorLogRow &row) { return !row.resolved; });
    }
    m_errorBadge->setCount(open);
}
