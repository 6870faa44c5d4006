#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

/// How the client writes dates and shilling amounts: always in English (United States).
namespace format {

/// The design's date pattern in Qt's words: a lone "y" is "yyyy", "EEE" is "ddd", "EEEE" is
/// "dddd", "a" is "AP"; quoted text and every other letter pass unchanged ("d MMM y HH:mm").
[[nodiscard]] QString qtPattern(QStringView designPattern);

/// An instant in local time with a design pattern ("d MMM y", "d MMM y HH:mm", "MMM d").
[[nodiscard]] QString dateTime(const QDateTime &value, QStringView designPattern);
/// A calendar date as it is, with no time zone in between ("d MMM y").
[[nodiscard]] QString date(const QDate &value, QStringView designPattern);
/// A time of day ("HH:mm").
[[nodiscard]] QString time(const QTime &value, QStringView designPattern);

/// What the server takes: "yyyy-MM-dd", "yyyy-MM" and "HH:mm".
[[nodiscard]] QString serverDate(const QDate &value);
[[nodiscard]] QString serverMonth(const QDate &value);
[[nodiscard]] QString serverTime(const QTime &value);

/// A length of time in whole hours and minutes, left-over seconds dropped: "59m", "1h 2m";
/// a negative length reads as none ("0m").
[[nodiscard]] QString hoursMinutes(qint64 seconds);

/// Digits grouped in threes by commas, "-" before the first digit: "1,234,567", "-1,500".
[[nodiscard]] QString grouped(qint64 value);

/// A real amount with `decimals` places, grouped in threes: 1234.5 → "1,234.50" for 2.
[[nodiscard]] QString groupedDecimals(double value, int decimals);

/// Whole shillings: "TZS 1,234"; a negative amount "TZS -1,234".
[[nodiscard]] QString tzs(qint64 shillings);
/// A real amount taken to the nearest whole shilling, halves away from zero, then as tzs():
/// 999.5 → "TZS 1,000", -1234.5 → "TZS -1,235", -0.4 → "TZS 0".
[[nodiscard]] QString tzsRounded(double shillings);
/// As tzsRounded, but the sign decided before rounding stands before the currency code:
/// -1234 → "-TZS 1,234", -0.4 → "-TZS 0"; zero (also negative zero) → "TZS 0".
[[nodiscard]] QString tzsSignFirst(double shillings);

/// A typed number: grouping commas and blanks around dropped ("1,500" → 1500). Nothing for
/// blank text or text that is still not a finite number ("ten", "nan", "inf", "1e999").
[[nodiscard]] std::optional<double> typedNumber(const QString &typed);

/// A real as the server writes one: a whole real keeps its kind ("5.0", not "5", nor "1e+15"
/// below 1e21), any other in its shortest form ("0.1", "1e-05").
[[nodiscard]] QString realText(double value);

/// Nearest whole number, halves away from zero, held within the 64-bit range (NaN gives 0).
[[nodiscard]] qint64 roundHalfAwayFromZero(double value);

/// An approximate figure: two decimals below 100 ("9.50"), whole and grouped from 100 on
/// ("2,550").
[[nodiscard]] QString approximation(double value);

} // namespace format
