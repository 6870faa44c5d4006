/*
 * Builds one row per plan, opens the rows as a bottom sheet and waits for the answer. A clicked
 * row closes its sheet with the plan's code, and that value is what the waiting coroutine receives
 * and returns.
 */
#include "features/admin/vpn/plans/vpn_plan_sheet.h"

#include "features/admin/vpn/vpn_texts.h"
#include "theme/theme_colors.h"
#include "widgets/forms/sheet_row.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QVBoxLayout>

namespace vpn_plan_sheet {

QWidget *planRows(const std::vector<VpnPlan> &plans)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("vpnPlanSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    for (const VpnPlan &plan : plans) {
        const bool active = plan.isActive;
        // Copied for the click handler, which runs long after the loop's reference to the plan has
        // gone.
        const QString code = plan.code;
        // With days "30", an inactive plan reads "30 days · inactive".
        QString subtitle = plan.days.value_or(QString()) + QStringLiteral(" days");
        if (!active) {
            subtitle += QStringLiteral(" · inactive");
        }
        // The kit's row looks the same disabled, so an inactive plan is greyed here.
        auto *row
            = new SheetRow(QStringLiteral("card_giftcard"), plan.name.value_or(QString()), subtitle,
                active ? std::nullopt : std::optional<QColor>(ThemeColors::secondary), content);
        row->setObjectName(QStringLiteral("vpnPlan:") + code);
        // A disabled button emits no clicked signal for a press, so an inactive plan cannot close
        // the sheet with its code.
        row->setEnabled(active);
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, code] { BottomSheet::closeSheetOf(row, code); });
        column->addWidget(row);
    }
    return content;
}

} // namespace vpn_plan_sheet

QCoro::Task<std::optional<QString>> pickVpnPlan(QWidget *context, std::vector<VpnPlan> plans)
{
    QWidget *rows = vpn_plan_sheet::planRows(plans);
    const QVariant picked = co_await BottomSheet::open(context, rows);
    // An invalid QVariant means that no row was picked. This is tested before toString(), which
    // would turn it into an empty string that looks like a code.
    if (!picked.isValid()) {
        co_return std::nullopt;
    }
    co_return picked.toString();
}
