/*
 * Turns amounts, dates and time spans into display texts. vpnMoney and vpnGrouped round first,
 * group the digits next and take the sign from the rounded value. vpnAgo picks the largest unit
 * that fits and cuts off the remainder. A missing date, or a non-finite number given to
 * vpnGrouped, becomes a placeholder text.
 */
#include "features/admin/vpn/vpn_texts.h"

#include "core/format.h"

#include <cmath>

namespace vpn_texts {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;

/// The digits of |value| rounded half away from zero. Written from the real itself, never
/// through a 64-bit integer, so no amount is too large to show.
QString wholeDigits(double value)
{
    // The sign is dropped here, so callers must add it themselves.
    return QString::number(std::round(std::abs(value)), 'f', 0);
}

/// "1234567" as "1,234,567".
QString groupedDigits(const QString &digits)
{
    QString text;
    text.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in "1234567" at i = 1 and i
        // = 4. The i > 0 test keeps "123456" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += u',';
        }
        text += digits.at(i);
    }
    return text;
}

QString phrase(qint64 count, const char *unit)
{
    return QString::number(count) + u' ' + QLatin1String(unit)
        + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace vpn_texts

QString vpnMoney(const VpnAmount &money)
{
    using namespace vpn_texts;
    const QString code = money.currency.toLower();
    const double amount = money.cents;
    QString figure;
    if (code == QLatin1String("tzs")) {
        figure = vpnGrouped(amount / 100.0);
    } else {
        // Rounded in whole cents, so 19.99 stays 19.99 instead of passing through a real.
        const QString digits = wholeDigits(amount).rightJustified(3, u'0');
        // Padding leaves at least three digits, so 5 cents becomes "005" and reads 0.05.
        const qsizetype units = digits.size() - 2;
        // Testing the rounded amount keeps -0.4 from showing as "-0.00".
        figure = (std::round(amount) < 0 ? QStringLiteral("-") : QString())
            + groupedDigits(digits.left(units)) + u'.' + digits.mid(units);
    }
    return code.toUpper() + u' ' + figure;
}

QString vpnGrouped(double value)
{
    if (!std::isfinite(value)) {
        return QStringLiteral("—");
    }
    return (std::round(value) < 0 ? QStringLiteral("-") : QString())
        + vpn_texts::groupedDigits(vpn_texts::wholeDigits(value));
}

QString vpnDate(const VpnMoment &value, bool time)
{
    const std::optional<QDateTime> &at = value.at;
    if (!at) {
        return QStringLiteral("—");
    }
    return format::dateTime(*at, time ? u"d MMM y HH:mm" : u"d MMM y");
}

QString vpnAgo(const VpnMoment &value, const QString &never, const QDateTime &now)
{
    using namespace vpn_texts;
    const std::optional<QDateTime> &at = value.at;
    if (!at) {
        return never;
    }
    // Positive when the moment lies before now; the sign picks the wording, the span the unit.
    const qint64 difference = at->msecsTo(now);
    const bool future = difference < 0;
    const qint64 span = future ? -difference : difference;
    const qint64 days = span / kDayMs;
    QString text;
    // Years count as 365 days and months as 30, cut down: 45 days read "1 month", 364 days "12
    // months".
    if (days >= 365) {
        text = phrase(days / 365, "year");
    } else if (days >= 30) {
        text = phrase(days / 30, "month");
    } else if (days >= 1) {
        text = phrase(days, "day");
    } else if (span >= kHourMs) {
        text = phrase(span / kHourMs, "hour");
    } else if (span >= kMinuteMs) {
        text = phrase(span / kMinuteMs, "minute");
    } else {
        return future ? QStringLiteral("in a moment") : QStringLiteral("just now");
    }
    return future ? QStringLiteral("in ") + text : text + QStringLiteral(" ago");
}

QString vpnCap(QString text)
{
    // Indexing an empty text would be out of range.
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}
