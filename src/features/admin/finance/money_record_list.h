#pragma once

#include "features/admin/admin_card_column.h"
#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_money.h"

#include <functional>
#include <vector>

/// A money record as a list shows it, with whether it opens something (a chevron shows).
struct MoneyRow
{
    MoneyRecord record;
    bool opens = false;

    friend bool operator==(const MoneyRow &, const MoneyRow &) = default;
};

/// Money records as cards, as tall as its rows (it sits in a scrolling column). `opens`, when
/// set, says which rows open and `onOpen` opens them.
class MoneyRecordList : public AdminCardColumn<MoneyRow>
{
    Q_OBJECT

public:
    MoneyRecordList(std::vector<MoneyRecord> records, bool isSigned,
        std::function<bool(int)> opens = {}, std::function<void(int)> onOpen = {},
        QWidget *parent = nullptr);

    /// A record's amount: a signed one gets "+" above zero and green or red, any other is in
    /// the text colour.
    [[nodiscard]] static admin_person_card::Amount amountOf(
        const MoneyRecord &record, bool isSigned);
};
