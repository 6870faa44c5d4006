#include "features/admin/finance/finance_money.h"

#include "core/format.h"
#include "theme/theme_colors.h"

#include <QLocale>
#include <cmath>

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
    QString text = typed.trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) {
        return 0.0;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace finance_money
