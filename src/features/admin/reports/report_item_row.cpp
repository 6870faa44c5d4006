/*
 * Lays out one item of a report: its name over a subtitle on the left and its rounded revenue on
 * the right. The caller supplies the summary, and subtitleOf decides whether the item's status is
 * added to it.
 */
#include "features/admin/reports/report_item_row.h"

#include "core/format.h"
#include "models/admin/admin_reports.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ReportItemRow::ReportItemRow(const AdminProductStat &item, const QString &summary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportItem"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(labels::styled(item.name, { 14, QFont::Medium, ThemeColors::onSurface }));
    QLabel *subtitle
        = labels::styled(subtitleOf(item, summary), { 12, QFont::Normal, ThemeColors::secondary });
    subtitle->setObjectName(QStringLiteral("itemSubtitle"));
    lines->addWidget(subtitle);
    // The text lines take all spare width, while the revenue keeps its own and stays on one line.
    row->addLayout(lines, 1);
    QLabel *revenue = labels::styled(
        format::tzsRounded(item.revenue), { 14, QFont::Bold, ThemeColors::onSurface });
    revenue->setWordWrap(false);
    row->addWidget(revenue, 0, Qt::AlignVCenter);
}

QString ReportItemRow::subtitleOf(const AdminProductStat &item, const QString &summary)
{
    // Published and missing statuses add nothing; with any other, "3 orders" becomes "3 orders · "
    // followed by the status text.
    if (item.status && !item.status->is(ReportItemStatus::Published)) {
        return summary + QStringLiteral(" · ") + item.status->text;
    }
    return summary;
}
