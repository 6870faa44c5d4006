/*
 * Holds the form's choices and conversions apart from its widgets, so each result depends on the
 * arguments alone.
 */
#include "features/admin/accounts/account_form_values.h"

#include "core/format.h"
#include "data/admin/admin_accounts_repository.h"

#include <QLocale>
#include <cmath>

namespace account_form {

QDate firstDay()
{
    return { 2020, 1, 1 };
}

QDate lastDay()
{
    return { 2100, 1, 1 };
}

QStringList currencies()
{
    return { QStringLiteral("TZS"), QStringLiteral("USD"), QStringLiteral("CNY"),
        QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("KES") };
}

QStringList statuses(bool editing)
{
    if (editing) {
        return { QStringLiteral("available"), QStringLiteral("assigned"),
            QStringLiteral("suspended"), QStringLiteral("maintenance"), QStringLiteral("expired"),
            QStringLiteral("archived") };
    }
    return { QStringLiteral("available"), QStringLiteral("suspended"),
        QStringLiteral("maintenance"), QStringLiteral("archived") };
}

QString costText(std::optional<double> cost)
{
    // No cost, NaN and infinity all show as a blank field, which readCost() turns back into no
    // cost.
    if (!cost || !std::isfinite(*cost)) {
        return {};
    }
    const QString twoDecimals = QString::number(*cost, 'f', 2);
    // The text is parsed back to see whether rounding lost anything: 19.999 becomes "20.00", reads
    // as 20 and fails the test, so the shortest exact form is used.
    if (twoDecimals.toDouble() == *cost) {
        return twoDecimals;
    }
    return QString::number(*cost, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> readCost(const QString &typed)
{
    return format::typedNumber(typed);
}

QString startingCurrency(const VaultAccount *account)
{
    // A stored but empty currency is treated like a missing one.
    const QString stored = account ? account->costCurrency.value_or(QString()) : QString();
    return stored.isEmpty() ? QStringLiteral("USD") : stored;
}

QDate endsOnStart(std::optional<QDate> boughtOn, QDate today)
{
    // Bought on 1 March, the picker opens on 31 March.
    return boughtOn.value_or(today).addDays(kPlanDays);
}

} // namespace account_form
