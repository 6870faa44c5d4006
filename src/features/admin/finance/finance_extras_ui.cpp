#include "features/admin/finance/finance_extras_ui.h"

#include "core/api_exception.h"
#include "core/date_time.h"
#include "core/format.h"
#include "theme/theme_colors.h"
#include "widgets/lists/positional_list_model.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace finance_extras {

QString money(std::optional<double> amount)
{
    return format::tzsSignFirst(amount.value_or(0.0));
}

QString day(const std::optional<QString> &value)
{
    if (!value) {
        return QStringLiteral("—");
    }
    const std::optional<QDate> date = readIsoDate(*value);
    return date ? format::date(*date, u"d MMM y") : QStringLiteral("—");
}

QWidget *pageColumn(QVBoxLayout **layout, int spacing)
{
    auto *content = new QWidget;
    *layout = new QVBoxLayout(content);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return content;
}

QLabel *sub(const QString &text, const QColor &color)
{
    return labels::styled(text, { 12, QFont::Normal, color });
}

AsyncValueViewBase::ErrorLook errorLook()
{
    const auto describe = [](const std::exception_ptr &failure) -> QString {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            return formErrorText(&e);
        } catch (...) {
            return formErrorText(nullptr);
        }
    };
    return { .describe = describe,
        .color = ThemeColors::dangerText,
        .retryLabel = QStringLiteral("Try again") };
}

AmountCardDelegate::Lines recordLines(const MoneyRecord &record, bool isSigned, bool opens)
{
    QString amount = money(record.amount);
    QColor colour = ThemeColors::onSurface;
    if (isSigned) {
        if (record.amount > 0) {
            amount.prepend(u'+');
        }
        colour = record.amount < 0 ? ThemeColors::error : ThemeColors::successText;
    }
    QString detail = day(record.date);
    if (!record.detail.isEmpty()) {
        detail += QStringLiteral(" · ") + record.detail;
    }
    return { .title = record.label,
        .detail = detail,
        .amount = amount,
        .status = {},
        .amountColor = colour,
        .chevron = opens };
}

MoneyRecordList::MoneyRecordList(std::vector<MoneyRecord> records, bool isSigned,
    std::function<bool(int)> opens, std::function<void(int)> onOpen, QWidget *parent)
    : AdminCardColumn<MoneyRecord>(
        std::move(records),
        new AmountCardDelegate(8, 0,
            [isSigned, opens](
                const QModelIndex &index) -> std::optional<AmountCardDelegate::Lines> {
                const MoneyRecord *record = recordAt<MoneyRecord>(index);
                if (!record) {
                    return std::nullopt;
                }
                return recordLines(*record, isSigned, opens && opens(index.row()));
            }),
        [](const MoneyRecord &record) { return record.label; }, parent)
{
    setObjectName(QStringLiteral("moneyRecords"));
    if (onOpen) {
        setOnOpen([onOpen](const QModelIndex &index) { onOpen(index.row()); });
        if (opens) {
            // Asked also for no row at all (the view's empty space).
            setRowOpens([this, opens](const QModelIndex &index) {
                return index.isValid() && index.row() < rowCount() && opens(index.row());
            });
        }
    }
}

} // namespace finance_extras
