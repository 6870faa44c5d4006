/*
 * Turns money records into card rows and makes them tappable where asked. rowsOf() settles once,
 * at construction, whether each row opens; the delegate draws the chevron from that stored flag
 * and the tap check reads the same flag, so the two agree. The amount's text and colour come from
 * amountOf(), which callers can also use without a list.
 */
#include "features/admin/finance/money_record_list.h"

#include "features/admin/finance/finance_texts.h"
#include "theme/theme_colors.h"
#include "widgets/lists/positional_list_model.h"

namespace money_record_list {

// Keeps the order of the records, so a row number in the list is also the index that the callbacks
// get.
std::vector<MoneyRow> rowsOf(
    const std::vector<MoneyRecord> &records, const std::function<bool(int)> &opens)
{
    std::vector<MoneyRow> rows;
    rows.reserve(records.size());
    for (const MoneyRecord &record : records) {
        // The size before the push is the index of this record: the first asks opens(0), the
        // second opens(1). Without a callback the row does not open.
        rows.push_back({ record, opens && opens(int(rows.size())) });
    }
    return rows;
}

// The flag is captured by value because the delegate uses it long after this function has
// returned.
AdminCardDelegate<MoneyRow> *recordDelegate(bool isSigned)
{
    using Line = admin_person_card::Line;
    return new AdminCardDelegate<MoneyRow>(
        { .title = [](const MoneyRow &row) { return row.record.label; },
            .subtitle =
                [](const MoneyRow &row) {
                    return QList<Line> { { row.record.dayAndDetail(), ThemeColors::secondary } };
                },
            .endAmount
            = [isSigned](const MoneyRow &row) -> std::optional<admin_person_card::Amount> {
                return MoneyRecordList::amountOf(row.record, isSigned);
            },
            .chevron = [](const MoneyRow &row) { return row.opens; } },
        AdminCardDelegate<MoneyRow>::columnFrame());
}

} // namespace money_record_list

MoneyRecordList::MoneyRecordList(std::vector<MoneyRecord> records, bool isSigned,
    std::function<bool(int)> opens, std::function<void(int)> onOpen, QWidget *parent)
    : AdminCardColumn<MoneyRow>(
        money_record_list::rowsOf(records, opens), money_record_list::recordDelegate(isSigned),
        [](const MoneyRow &row) { return row.record.label; }, parent)
{
    setObjectName(QStringLiteral("moneyRecords"));
    if (onOpen) {
        // Hands on the row number alone, which the caller can use as an index into the records it
        // passed in.
        setOnOpen([onOpen](const QModelIndex &index) { onOpen(index.row()); });
        if (opens) {
            // Asked also for no row at all (the view's empty space).
            setRowOpens([this](const QModelIndex &index) {
                // The bounds are tested before the row is read. The explicit this-> is needed
                // because the constructor's parameter of the same name hides the method.
                return index.isValid() && index.row() < rowCount()
                    && this->records()[std::size_t(index.row())].opens;
            });
        }
    }
}

// The signed form gets the number as well as its text, since the number decides the sign and
// colour; the plain form needs the text alone.
admin_person_card::Amount MoneyRecordList::amountOf(const MoneyRecord &record, bool isSigned)
{
    const QString amount = finance_texts::money(record.amount);
    return isSigned ? admin_person_card::Amount::signedOf(record.amount, amount)
                    : admin_person_card::Amount { amount, ThemeColors::onSurface };
}
