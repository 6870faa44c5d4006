/*
 * Lets the admin pick a plan from a bottom sheet. pickVpnPlan builds the rows, opens the sheet on
 * them and waits; a pressed row closes the sheet with its plan's code as the result.
 */
#include "features/admin/vpn/vpn_plan_sheet.h"

#include "core/json.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/bottom_sheet.h"
#include "widgets/sheet_row.h"

#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace vpn_plan_sheet {

QWidget *planRows(const Json &plans)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("vpnPlanSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    for (const Json *plan : json::objectsOf(plans, "plans")) {
        const bool active = json::isTrue(*plan, "is_active");
        const QString code = json::textForm(vpnField(*plan, "code"));
        QString subtitle = json::textForm(vpnField(*plan, "days")) + QStringLiteral(" days");
        if (!active) {
            subtitle += QStringLiteral(" · inactive");
        }
        // The kit's row looks the same disabled, so an inactive plan is greyed here.
        auto *row = new SheetRow(QStringLiteral("card_giftcard"),
            json::textForm(vpnField(*plan, "name")), subtitle,
            active ? std::nullopt : std::optional<QColor>(ThemeColors::secondary), content);
        row->setObjectName(QStringLiteral("vpnPlan:") + code);
        // A disabled button emits no clicked signal, so an inactive plan can be seen but not
        // picked.
        row->setEnabled(active);
        // The code is captured by value because the loop's variable is gone by the time of a
        // click.
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, code] { BottomSheet::closeSheetOf(row, code); });
        column->addWidget(row);
    }
    return content;
}

} // namespace vpn_plan_sheet

// Takes the plans by value, so the coroutine has its own copy and does not depend on the caller's.
QCoro::Task<std::optional<QString>> pickVpnPlan(QWidget *context, Json plans)
{
    QWidget *rows = vpn_plan_sheet::planRows(plans);
    const QVariant picked = co_await BottomSheet::open(context, rows);
    // An invalid variant means the sheet closed without a pick. An empty code is still a valid
    // variant and comes back as a pick.
    if (!picked.isValid()) {
        co_return std::nullopt;
    }
    co_return picked.toString();
}
