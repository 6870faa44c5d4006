/*
 * Writes dates, durations and amounts as text that does not change with the system's language.
 * Date patterns pass through qtPattern() and then a fixed English locale, while whole amounts go
 * through grouped(), to which tzs() adds the currency code. The variants for real amounts first
 * bring the value to a whole number with roundHalfAwayFromZero(). Invalid dates and times come out
 * as empty text.
 */
#include "core/format.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Built on first use and shared from then on; a fixed locale keeps month names and separators the
// same on every machine.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

namespace format {

QString qtPattern(QStringView designPattern)
{
    QString pattern;
    pattern.reserve(designPattern.size() + 4);
    qsizetype i = 0;
    while (i < designPattern.size()) {
        const QChar c = designPattern.at(i);
        if (c == u'\'') {
            // Quoted text ('' is a quote) means the same in both pattern languages.
            const qsizetype close = designPattern.indexOf(u'\'', i + 1);
            // A quote that is never closed takes the rest of the pattern as quoted text. For ''
            // the closing quote is the very next character, so both are copied and the pair keeps
            // its meaning.
            const qsizetype end = close < 0 ? designPattern.size() : close + 1;
            pattern += designPattern.mid(i, end - i);
            i = end;
            continue;
        }
        // Letters are handled as whole runs because their count carries the meaning: "EEE" and
        // "EEEE" differ, and only a lone "y" is widened, so "yy" stays as it is.
        qsizetype run = 1;
        while (i + run < designPattern.size() && designPattern.at(i + run) == c) {
            ++run;
        }
        if (c == u'y' && run == 1) {
            pattern += u"yyyy";
        } else if (c == u'E') {
            pattern += run >= 4 ? u"dddd" : u"ddd";
        } else if (c == u'a') {
            pattern += u"AP";
        } else {
            pattern += designPattern.mid(i, run);
        }
        i += run;
    }
    return pattern;
}

QString dateTime(const QDateTime &value, QStringView designPattern)
{
    if (!value.isValid()) {
        return {};
    }
    return english().toString(value.toLocalTime(), qtPattern(designPattern));
}

QString date(const QDate &value, QStringView designPattern)
{
    if (!value.isValid()) {
        return {};
    }
    return english().toString(value, qtPattern(designPattern));
}

QString time(const QTime &value, QStringView designPattern)
{
    if (!value.isValid()) {
        return {};
    }
    return english().toString(value, qtPattern(designPattern));
}

QString serverDate(const QDate &value)
{
    return value.toString(u"yyyy-MM-dd");
}

QString serverMonth(const QDate &value)
{
    return value.toString(u"yyyy-MM");
}

QString serverTime(const QTime &value)
{
    return value.toString(u"HH:mm");
}

QString hoursMinutes(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    // For 3725 seconds the hours are 1 and the remaining 125 seconds give 2 minutes: "1h 2m".
    const QString minutes = QString::number(seconds % 3600 / 60) + u'm';
    return hours == 0 ? minutes : QString::number(hours) + QStringLiteral("h ") + minutes;
}

QString grouped(qint64 value)
{
    // Work on the magnitude as unsigned so the smallest qint64 has one too.
    const bool negative = value < 0;
    // Negating the smallest qint64 as a signed number would overflow; unsigned subtraction wraps
    // and gives its magnitude, 2^63.
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) {
        text += u'-';
    }
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: "1234567" gets one
        // before the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += u',';
        }
        text += digits.at(i);
    }
    return text;
}

QString tzs(qint64 shillings)
{
    return QStringLiteral("TZS ") + grouped(shillings);
}

QString groupedDecimals(double value, int decimals)
{
    return english().toString(value, 'f', decimals);
}

QString tzsRounded(double shillings)
{
    return tzs(roundHalfAwayFromZero(shillings));
}

QString tzsSignFirst(double shillings)
{
    // The magnitude is rounded without its sign, which is then taken from the unrounded value.
    // Negative zero does not compare below zero, so it gets no sign.
    const QString amount = tzs(roundHalfAwayFromZero(std::abs(shillings)));
    return shillings < 0 ? u'-' + amount : amount;
}

std::optional<double> typedNumber(const QString &typed)
{
    QString text = typed;
    // Commas are removed wherever they stand, not only between groups of three: "1,5" reads as 15.
    text.remove(u',');
    text = text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

qint64 roundHalfAwayFromZero(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);
    // The largest qint64 has no exact double, so the bound is 2^63 itself. Converting a double at
    // or past it would be undefined behaviour, hence the clamp before the cast.
    if (rounded >= 0x1p63) {
        return std::numeric_limits<qint64>::max();
    }
    if (rounded < -0x1p63) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(rounded);
}

QString approximation(double value)
{
    // The choice is made before rounding, so 99.999 still takes the two-decimal form and reads
    // "100.00". Negative values take this branch whatever their size.
    if (value < 100) {
        return QString::number(value, 'f', 2);
    }
    return grouped(roundHalfAwayFromZero(value));
}

QString realText(double value)
{
    // Whole values get ".0" added by hand, so 1e15 is written out in full. Others are left to the
    // JSON library, which writes NaN and infinities as "null".
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e21) {
        return QString::number(value, 'f', 0) + QStringLiteral(".0");
    }
    return QString::fromStdString(nlohmann::json(value).dump());
}

} // namespace format
