#pragma once

// What the finance money screens share: how they write amounts and days, word failures and
// list money records.

#include "features/admin/admin_card_column.h"
#include "features/admin/admin_person_card.h"
#include "models/admin/finance/finance_money.h"
#include "widgets/async_value_view.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace finance_extras {

/// "TZS 1,234", the minus before the code; absent reads 0.
[[nodiscard]] QString money(std::optional<double> amount);
/// "1 Mar 2025" as written, no time zone; absent or unreadable gives "—".
[[nodiscard]] QString day(const std::optional<QString> &value);
/// A page's column of content, to go into a ScrollColumn, whose margins are the page's: none of
/// its own, or the content would sit in twice as far as on the other pages.
[[nodiscard]] QWidget *pageColumn(QVBoxLayout **layout, int spacing = 0);
/// Small secondary text.
[[nodiscard]] QLabel *sub(const QString &text, const QColor &color);
/// The loaders' failure look, in red with "Try again": an ApiException's first field error,
/// else its message; any other failure the forms' fixed text. Its describe() words the money
/// screens' other failures too.
[[nodiscard]] AsyncValueViewBase::ErrorLook errorLook();

/// A record's sub-line: its day, then " · " and its detail when it has one.
[[nodiscard]] QString recordDetail(const MoneyRecord &record);
/// A record's amount: a signed one gets "+" above zero and green or red, any other is in the
/// text colour.
[[nodiscard]] admin_person_card::Amount recordAmount(const MoneyRecord &record, bool isSigned);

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
};

} // namespace finance_extras
