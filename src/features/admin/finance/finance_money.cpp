/*
 * Converts shilling amounts to text and colour and back, each function depending on its argument
 * alone.
 */
#include "features/admin/finance/finance_money.h"

#include "core/format.h"
#include "theme/theme_colors.h"

#include <QLocale>

namespace finance_money {

QString money(double amount)
{
    return format::tzsSignFirst(amount);
}

QColor plainColor(double amount)
{
    return amount < 0 ? ThemeColors::danger : ThemeColors::onSurface;
}

QColor balanceColor(double amount)
{
    return amount < 0 ? ThemeColors::danger : ThemeColors::success;
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> readAmount(const QString &typed)
{
    // Tests a stripped copy, so a lone "," also reads as 0; other text goes on to typedNumber as
    // it was typed.
    if (typed.trimmed().remove(u',').isEmpty()) {
        return 0.0;
    }
    return format::typedNumber(typed);
}

} // namespace finance_money
