/*
 * Builds a bottom sheet with one row per option and turns the row clicked into that option's key.
 * What travels between the two is a list position: the row closes the sheet with its index, and
 * the waiting coroutine looks that index up in its own copy of the options.
 */
#include "features/admin/admin_option_sheet.h"

#include "theme/theme_colors.h"
#include "widgets/forms/action_row.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_text.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace admin_option_sheet {

/// The sheet's rows; a row closes the sheet with its position.
QWidget *optionRows(const AdminOptionSheet &sheet, const AdminFilterKey &current)
{
    auto *content = new QWidget;
    content->setObjectName(sheet.name + QStringLiteral("Sheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    if (!sheet.title.isEmpty()) {
        auto *title = new QuibSectionLabel(sheet.title, content);
        title->setContentsMargins(20, 4, 20, 8);
        column->addWidget(title);
    }
    for (qsizetype i = 0; i < sheet.options.size(); ++i) {
        const auto &[key, label] = sheet.options.at(i);
        const bool chosen = key == current;
        // The tick stands before the current option; the others keep its room.
        auto *row = new ActionRow(label,
            { .icon = QStringLiteral("check"),
                .iconColor = chosen ? ThemeColors::primary : QColor(Qt::transparent),
                .textColor = ThemeColors::onSurface,
                .weight = chosen ? QFont::DemiBold : QFont::Normal },
            content);
        row->setObjectName(sheet.name + u':' + key.value_or(QStringLiteral("any")));
        row->setAccessibleDescription(chosen ? QStringLiteral("Current") : QString());
        QObject::connect(row, &QAbstractButton::clicked, row,
            [row, i] { BottomSheet::closeSheetOf(row, int(i)); });
        column->addWidget(row);
    }
    return content;
}

} // namespace admin_option_sheet

// `sheet` and `current` are taken by value so that they live in the coroutine while the sheet is
// open; the options are read again after the wait.
QCoro::Task<std::optional<AdminFilterKey>> pickAdminOption(
    QWidget *context, AdminOptionSheet sheet, AdminFilterKey current)
{
    QWidget *rows = admin_option_sheet::optionRows(sheet, current);
    const QVariant picked = co_await BottomSheet::open(context, rows);
    bool isIndex = false;
    const int index = picked.toInt(&isIndex);
    // An invalid QVariant converts to 0, so without the checks a dismissed sheet would pick the
    // first row. With three options, 2 gives the last one and 3 gives nothing.
    if (!picked.isValid() || !isIndex || index < 0 || index >= sheet.options.size()) {
        co_return std::nullopt;
    }
    // The key may itself be absent (the "any" row); the outer optional still holds a value then,
    // which sets it apart from a dismissal.
    co_return sheet.options.at(index).first;
}
