/*
 * Turns ISO 8601 text into local dates and instants in a single left-to-right pass. A Scanner
 * steps over the trimmed text, readIso8601() checks each piece as it goes, and the two shorter
 * readers only choose what to take from its result. The date is kept as written, while a time with
 * a zone is moved to local time. Text left over after the last piece makes the whole reading fail.
 * The text is only viewed, so it must outlive the call.
 */
#include "core/date_time.h"

#include <QTime>

namespace {

// A cursor over the text that reads fixed-width digit runs and single characters.
class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    { }

    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    // Moves on only when the character matches, so optional separators can be tried one after
    // another. At the end peek() gives a null character, which matches none of the separators
    // asked for here.
    bool take(QChar c)
    {
        if (peek() != c) {
            return false;
        }
        ++m_pos;
        return true;
    }

    /// Exactly `count` ASCII digits as a number, or -1.
    int digits(int count)
    {
        // The length is checked before any character is read, and the position moves only after
        // all digits have passed, so a failed read consumes nothing.
        if (m_pos + count > m_text.size()) {
            return -1;
        }
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = m_text.at(m_pos + i);
            if (c < u'0' || c > u'9') {
                return -1;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        m_pos += count;
        return value;
    }

    /// A run of ASCII digits (at least one) as milliseconds: ".5" is 500, ".123456" is 123.
    int fractionAsMillis()
    {
        int millis = 0;
        int count = 0;
        while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
            if (count < 3) {
                millis = millis * 10 + (peek().unicode() - u'0');
            }
            ++count;
            ++m_pos;
        }
        if (count == 0) {
            return -1;
        }
        // Scales short fractions up: ".5" leaves 5 after one digit, and two more rounds make it
        // 500. With three or more digits the loop does not run.
        for (int i = count; i < 3; ++i) {
            millis *= 10;
        }
        return millis;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Seconds east of UTC for "Z", "+03:00", "+0300" or "+03"; nothing for an unreadable zone.
std::optional<int> readZone(Scanner &in)
{
    if (in.take(u'Z') || in.take(u'z')) {
        return 0;
    }
    int sign = 0;
    if (in.take(u'+')) {
        sign = 1;
    } else if (in.take(u'-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    // One digit of hours ("+3") gives -1 and is refused by the range check below.
    const int hours = in.digits(2);
    int minutes = 0;
    if (!in.atEnd()) {
        // The colon is optional, so "+03:00" and "+0300" take the same path; whatever follows the
        // hours must then begin with two digits of minutes.
        in.take(u':');
        minutes = in.digits(2);
    }
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
        return std::nullopt;
    }
    return sign * (hours * 3600 + minutes * 60);
}

} // namespace

std::optional<IsoDateTime> readIso8601(QStringView text)
{
    Scanner in(text.trimmed());

    // The pieces are read without stopping at the first failure; the single check below refuses
    // the text if one of them was missing.
    const int year = in.digits(4);
    const bool dateDashes = in.take(u'-');
    const int month = in.digits(2);
    const bool monthDash = in.take(u'-');
    const int day = in.digits(2);
    if (year < 0 || month < 0 || day < 0 || !dateDashes || !monthDash) {
        return std::nullopt;
    }
    // QDate knows the length of months, so "2026-02-30" passes the digit checks but is refused
    // here.
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    if (in.atEnd()) {
        return IsoDateTime { date, QDateTime() };
    }

    if (!(in.take(u'T') || in.take(u't') || in.take(u' '))) {
        return std::nullopt;
    }
    const int hour = in.digits(2);
    if (hour < 0 || !in.take(u':')) {
        return std::nullopt;
    }
    const int minute = in.digits(2);
    int second = 0;
    int millis = 0;
    if (in.take(u':')) {
        second = in.digits(2);
        if (in.take(u'.') || in.take(u',')) {
            millis = in.fractionAsMillis();
        }
    }
    // A separator with nothing after it ends here too: "10:20:" leaves second at -1 and
    // "10:20:30." leaves millis at -1.
    if (minute < 0 || second < 0 || millis < 0) {
        return std::nullopt;
    }
    // QTime takes hours 0 to 23 and seconds 0 to 59, so "24:00" and a leap second "23:59:60" give
    // nothing.
    const QTime time(hour, minute, second, millis);
    if (!time.isValid()) {
        return std::nullopt;
    }

    QDateTime instant;
    if (in.atEnd()) {
        instant = QDateTime(date, time, Qt::LocalTime);
    } else {
        const std::optional<int> offset = readZone(in);
        if (!offset || !in.atEnd()) {
            return std::nullopt;
        }
        // The instant straight into local time: by way of a date-time at the offset, Qt
        // converts twice.
        constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
        constexpr qint64 kMsecsPerDay = 86'400'000;
        // The offset is subtracted because local clocks east of UTC run ahead: 10:20 at "+03:00"
        // is 37,200 s into the day less 10,800 s, which is 07:20 UTC.
        const qint64 sinceEpoch = (date.toJulianDay() - kEpochJulianDay) * kMsecsPerDay
            + time.msecsSinceStartOfDay() - qint64(*offset) * 1000;
        instant = QDateTime::fromMSecsSinceEpoch(sinceEpoch, Qt::LocalTime);
    }
    if (!instant.isValid()) {
        return std::nullopt;
    }
    return IsoDateTime { date, instant };
}

std::optional<QDateTime> readIsoDateTime(QStringView text)
{
    const std::optional<IsoDateTime> read = readIso8601(text);
    if (!read) {
        return std::nullopt;
    }
    if (read->hasTime()) {
        return read->instant;
    }
    return QDateTime(read->date, QTime(0, 0), Qt::LocalTime);
}

std::optional<QDate> readIsoDate(QStringView text)
{
    const std::optional<IsoDateTime> read = readIso8601(text);
    if (!read) {
        return std::nullopt;
    }
    return read->date;
}

void keepStartZone()
{
#ifdef Q_OS_LINUX
    // The same file the C library reads when TZ is unset; Qt reads this value as "the system
    // zone" too.
    if (!qEnvironmentVariableIsSet("TZ")) {
        // A zone already set in the environment is left as it is. Changing the environment while
        // other threads read it is a race, hence the call before they start.
        qputenv("TZ", ":/etc/localtime");
    }
#endif
}
