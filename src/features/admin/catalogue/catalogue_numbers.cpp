/*
 * Converts between typed text and the numbers the catalogue's forms store. The rules and the
 * readers share the same two parsers, so text that passes a rule is read as the very number that
 * was checked. Empty text passes the rules and takes the reader's default.
 */
#include "features/admin/catalogue/catalogue_numbers.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace catalogue_numbers {

std::optional<double> number(const QString &typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok); // C locale: no group separators
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> wholeNumber(const QString &typed)
{
    bool ok = false;
    // A fraction such as "30.5" or a value too large for 64 bits fails here, as does empty text.
    const qint64 value = typed.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace catalogue_numbers

namespace catalogue {

QString num(double value)
{
    // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow.
    // 15000.0 becomes "15000", while 99.5 falls through to the shortest form that reads back as
    // the same value.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(qint64(value));
    }
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

FieldRule priceRule()
{
    return { [](const QString &text) {
                return text.trimmed().isEmpty() || catalogue_numbers::number(text).has_value();
            },
        QStringLiteral("Enter the price as a number, such as 1500 or 99.5.") };
}

FieldRule daysRule()
{
    return { [](const QString &text) {
                return text.trimmed().isEmpty() || catalogue_numbers::wholeNumber(text).has_value();
            },
        QStringLiteral("Enter a whole number of days, such as 30.") };
}

// Unreadable text would also come out as 0, the same as an empty field, so the rule has to be
// checked first.
double readPrice(const QString &typed)
{
    return catalogue_numbers::number(typed).value_or(0);
}

qint64 readDays(const QString &typed)
{
    return catalogue_numbers::wholeNumber(typed).value_or(kDefaultDays);
}

} // namespace catalogue
