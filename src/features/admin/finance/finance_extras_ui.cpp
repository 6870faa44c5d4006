/*
 * Turns money records into the cards the finance screens list, and words the amounts, days and
 * failures around them. A MoneyRecordList first runs its records through rowsOf, which stores
 * beside each one whether it opens, and its delegate then draws from that MoneyRow alone, through
 * recordDetail and recordAmount. Those two lean on day and money, so a missing date or amount
 * reads the same in each of these cards.
 */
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
    // A std::exception_ptr can only be looked into by rethrowing it, so the catch clauses pick the
    // wording. The pointer must hold an exception: rethrowing a null one is undefined.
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

QString recordDetail(const MoneyRecord &record)
{
    QString detail = day(record.date);
    if (!record.detail.isEmpty()) {
        detail += QStringLiteral(" · ") + record.detail;
    }
    return detail;
}

admin_person_card::Amount recordAmount(const MoneyRecord &record, bool isSigned)
{
    // Only the text turns an absent amount into 0; signedOf still receives the optional itself.
    const QString amount = money(record.amount);
    return isSigned ? admin_person_card::Amount::signedOf(record.amount, amount)
                    : admin_person_card::Amount { amount, ThemeColors::onSurface };
}

namespace {

std::vector<MoneyRow> rowsOf(
    const std::vector<MoneyRecord> &records, const std::function<bool(int)> &opens)
{
    std::vector<MoneyRow> rows;
    rows.reserve(records.size());
    for (const MoneyRecord &record : records) {
        // size() is read before the push, so it is the index of the record being added: 0 for the
        // first, 1 for the second. An empty opens is tested first because calling an empty
        // std::function throws.
        rows.push_back({ record, opens && opens(int(rows.size())) });
    }
    return rows;
}

AdminCardDelegate<MoneyRow> *recordDelegate(bool isSigned)
{
    using Line = admin_person_card::Line;
    return new AdminCardDelegate<MoneyRow>(
        { .title = [](const MoneyRow &row) { return row.record.label; },
            .subtitle =
                [](const MoneyRow &row) {
                    return QList<Line> { { recordDetail(row.record), ThemeColors::secondary } };
                },
            .endAmount
            = [isSigned](const MoneyRow &row) -> std::optional<admin_person_card::Amount> {
                return recordAmount(row.record, isSigned);
            },
            .chevron = [](const MoneyRow &row) { return row.opens; } },
        AdminCardDelegate<MoneyRow>::columnFrame());
}

} // namespace

// opens is asked once per record here and its answers are stored in the rows, so they stay as they
// were when the list was built.
MoneyRecordList::MoneyRecordList(std::vector<MoneyRecord> records, bool isSigned,
    std::function<bool(int)> opens, std::function<void(int)> onOpen, QWidget *parent)
    : AdminCardColumn<MoneyRow>(
        rowsOf(records, opens), recordDelegate(isSigned),
        [](const MoneyRow &row) { return row.record.label; }, parent)
{
    setObjectName(QStringLiteral("moneyRecords"));
    if (onOpen) {
        setOnOpen([onOpen](const QModelIndex &index) { onOpen(index.row()); });
        if (opens) {
            // Asked also for no row at all (the view's empty space).
            setRowOpens([this](const QModelIndex &index) {
                // An invalid index has row -1, which would become a huge std::size_t, so validity
                // is tested before the lookup. this-> is needed because plain "records" means the
                // constructor's parameter.
                return index.isValid() && index.row() < rowCount()
                    && this->records()[std::size_t(index.row())].opens;
            });
        }
    }
}

} // namespace finance_extras
