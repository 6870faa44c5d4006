/*
 * Pins the text the format helpers give for dates, times, durations and shilling amounts. Tables
 * come in Qt Test pairs: a slot ending in _data fills named columns, and the slot with the same
 * base name runs once per row and fetches them. Tests whose result could depend on the local time
 * zone hold a LocalZone while they read and format, so the expected texts can be fixed.
 */
#include "core/date_time.h"
#include "core/format.h"
#include "local_zone.h"
#include "support/test_registry.h"

#include <QTest>
#include <limits>

class FormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The left column is the pattern as the design writes it, the right one the same pattern in
    // Qt's letters.
    void qtPattern_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("qt");

        // Qt has no single-letter year and would print a lone y as plain text, so it has to be
        // widened to yyyy.
        QTest::newRow("d MMM y") << "d MMM y"
                                 << "d MMM yyyy";
        QTest::newRow("d MMM y HH:mm") << "d MMM y HH:mm"
                                       << "d MMM yyyy HH:mm";
        QTest::newRow("four y stay") << "d MMM yyyy, HH:mm"
                                     << "d MMM yyyy, HH:mm";
        // A run of two is already a Qt year and must not be widened: dd/MM/yy keeps its two-digit
        // year.
        QTest::newRow("two y stay") << "dd/MM/yy"
                                    << "dd/MM/yy";
        QTest::newRow("MMM d") << "MMM d"
                               << "MMM d";
        // Weekdays are E in the design but d in Qt, told apart from the day number by length: EEE
        // becomes ddd while the lone d stays.
        QTest::newRow("short weekday") << "EEE d MMM, HH:mm"
                                       << "ddd d MMM, HH:mm";
        QTest::newRow("long weekday") << "EEEE d MMMM yyyy, HH:mm"
                                      << "dddd d MMMM yyyy, HH:mm";
        // AP also switches Qt's h to the 12-hour clock.
        QTest::newRow("am pm") << "h:mm a"
                               << "h:mm AP";
        // Quoted parts are copied as they are. The bare y between them becomes yyyy, while the
        // quoted y and the a in 'at' are left alone.
        QTest::newRow("quoted y") << "'y' y 'at' HH"
                                  << "'y' yyyy 'at' HH";
    }

    void qtPattern()
    {
        QFETCH(QString, design);
        QFETCH(QString, qt);

        QCOMPARE(format::qtPattern(design), qt);
    }

    // 21:20:30 UTC is already the next day three hours east: shown in local time.
    void instantsInLocalTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");

        // Each row formats the same instant, 2026-03-04T21:20:30Z. Three hours east that is
        // 00:20:30 on 5 March, so a row that skipped the conversion would show the wrong day or
        // hour.
        QTest::newRow("d MMM y") << "d MMM y"
                                 << "5 Mar 2026";
        QTest::newRow("d MMM y HH:mm") << "d MMM y HH:mm"
                                       << "5 Mar 2026 00:20";
        QTest::newRow("d MMM yyyy, HH:mm") << "d MMM yyyy, HH:mm"
                                           << "5 Mar 2026, 00:20";
        QTest::newRow("MMM d") << "MMM d"
                               << "Mar 5";
        QTest::newRow("HH:mm") << "HH:mm"
                               << "00:20";
        QTest::newRow("EEE d MMM, HH:mm") << "EEE d MMM, HH:mm"
                                          << "Thu 5 Mar, 00:20";
        QTest::newRow("EEEE d MMMM yyyy, HH:mm") << "EEEE d MMMM yyyy, HH:mm"
                                                 << "Thursday 5 March 2026, 00:20";
        // Hour 0 is written as 12 on the 12-hour clock.
        QTest::newRow("h:mm a") << "h:mm a"
                                << "12:20 AM";
    }

    void instantsInLocalTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);

        // Declared before the instant is read and alive until the slot returns, so both
        // conversions below run in this zone.
        const LocalZone zone(kThreeHoursEast);
        const std::optional<QDateTime> instant = readIsoDateTime(u"2026-03-04T21:20:30Z");
        // A failed QVERIFY leaves the slot, so the dereferences below are reached only with a
        // value.
        QVERIFY(instant);
        QCOMPARE(format::dateTime(*instant, pattern), expected);
        // A UTC value given directly is converted as well.
        QCOMPARE(format::dateTime(instant->toUTC(), pattern), expected);
    }

    // A calendar day has no time of day. If it were read as midnight UTC and shown in local time,
    // 4 March would turn into 3 March five hours west.
    void datesNeverMoveThroughAZone()
    {
        // One zone on each side of UTC, because a mistaken conversion can lose a day in either:
        // local midnight three hours east is still 21:00 of the day before in UTC.
        for (const char *posixZone : { kFiveHoursWest, kThreeHoursEast }) {
            const LocalZone zone(posixZone);
            const std::optional<QDate> day = readIsoDate(u"2026-03-04");
            QVERIFY(day);
            QCOMPARE(format::date(*day, u"d MMM y"), QStringLiteral("4 Mar 2026"));
            QCOMPARE(format::date(*day, u"MMM d"), QStringLiteral("Mar 4"));
        }
        // A null date or instant gives empty text, not an error or a placeholder.
        QCOMPARE(format::date(QDate(), u"d MMM y"), QString());
        QCOMPARE(format::dateTime(QDateTime(), u"d MMM y"), QString());
    }

    void serverForms()
    {
        QCOMPARE(format::serverDate(QDate(2026, 3, 4)), QStringLiteral("2026-03-04"));
        QCOMPARE(format::serverMonth(QDate(2026, 3, 4)), QStringLiteral("2026-03"));
        // Seconds are cut, not rounded: 09:05:59 stays 09:05.
        QCOMPARE(format::serverTime(QTime(9, 5, 59)), QStringLiteral("09:05"));
        QCOMPARE(format::time(QTime(21, 5), u"HH:mm"), QStringLiteral("21:05"));
    }

    void hoursAndMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("none") << qint64(0) << "0m";
        QTest::newRow("under a minute") << qint64(59) << "0m";
        QTest::newRow("a minute") << qint64(60) << "1m";
        QTest::newRow("under an hour") << qint64(3599) << "59m";
        // From one hour on the minutes are shown even when they are zero.
        QTest::newRow("an hour") << qint64(3600) << "1h 0m";
        // 3725 is 3600 + 2 * 60 + 5: one hour, two minutes, and the last five seconds are dropped.
        QTest::newRow("seconds dropped") << qint64(3725) << "1h 2m";
        QTest::newRow("an hour and a minute") << qint64(3660) << "1h 1m";
        QTest::newRow("an hour and a half") << qint64(5430) << "1h 30m";
        QTest::newRow("two hours") << qint64(7325) << "2h 2m";
        // Hours do not roll over into days: 90061 seconds are 25 hours, one minute and one second.
        QTest::newRow("past a day") << qint64(25 * 3600 + 61) << "25h 1m";
        // A negative length counts as zero rather than showing minus signs.
        QTest::newRow("negative") << qint64(-3725) << "0m";
    }

    void hoursAndMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);

        QCOMPARE(format::hoursMinutes(seconds), expected);
    }

    void wholeShillings_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("expected");

        QTest::newRow("0") << qint64(0) << "TZS 0";
        QTest::newRow("999") << qint64(999) << "TZS 999";
        QTest::newRow("1000") << qint64(1000) << "TZS 1,000";
        QTest::newRow("25000") << qint64(25000) << "TZS 25,000";
        QTest::newRow("1234567") << qint64(1234567) << "TZS 1,234,567";
        QTest::newRow("-1234") << qint64(-1234) << "TZS -1,234";
        // Six digits after a sign is the case where grouping by threes from the right would put a
        // comma straight after the minus.
        QTest::newRow("no comma after the sign") << qint64(-123456) << "TZS -123,456";
        // The smallest qint64 has no positive counterpart in that type, so formatting by negating
        // the amount first would overflow here.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                                  << "TZS -9,223,372,036,854,775,808";
    }

    void wholeShillings()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, expected);

        QCOMPARE(format::tzs(amount), expected);
    }

    void roundedShillings_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("signFirst");

        QTest::newRow("0") << 0.0 << "TZS 0"
                           << "TZS 0";
        // Negative zero carries a sign bit although it equals zero; neither form may show it.
        QTest::newRow("negative zero") << -0.0 << "TZS 0"
                                       << "TZS 0";
        QTest::newRow("999") << 999.0 << "TZS 999"
                             << "TZS 999";
        // Rounding has to come before grouping, as it can add a digit: 999.5 becomes 1000 and
        // gains a comma.
        QTest::newRow("999.5 up") << 999.5 << "TZS 1,000"
                                  << "TZS 1,000";
        QTest::newRow("1234.49 down") << 1234.49 << "TZS 1,234"
                                      << "TZS 1,234";
        // Rounding halves to the even neighbour would give 2 here.
        QTest::newRow("2.5 away from zero") << 2.5 << "TZS 3"
                                            << "TZS 3";
        QTest::newRow("-2.5 away from zero") << -2.5 << "TZS -3"
                                             << "-TZS 3";
        QTest::newRow("-1234") << -1234.0 << "TZS -1,234"
                               << "-TZS 1,234";
        QTest::newRow("-1234.5") << -1234.5 << "TZS -1,235"
                                 << "-TZS 1,235";
        // The rounded form takes its sign from the result, 0, and the sign-first form from the
        // amount before rounding, so -0.4 keeps its minus there.
        QTest::newRow("-0.4 keeps its sign only first") << -0.4 << "TZS 0"
                                                        << "-TZS 0";
        QTest::newRow("-0.5") << -0.5 << "TZS -1"
                              << "-TZS 1";
        QTest::newRow("1234567.4") << 1234567.4 << "TZS 1,234,567"
                                   << "TZS 1,234,567";
        QTest::newRow("150000.6") << 150000.6 << "TZS 150,001"
                                  << "TZS 150,001";
    }

    void roundedShillings()
    {
        QFETCH(double, amount);
        QFETCH(QString, rounded);
        QFETCH(QString, signFirst);

        QCOMPARE(format::tzsRounded(amount), rounded);
        QCOMPARE(format::tzsSignFirst(amount), signFirst);
    }

    // Casting a double that qint64 cannot hold is undefined in C++, so amounts past either end
    // stop at the limit and NaN becomes 0.
    void roundingStaysInRange()
    {
        QCOMPARE(format::roundHalfAwayFromZero(1e300), std::numeric_limits<qint64>::max());
        QCOMPARE(format::roundHalfAwayFromZero(-1e300), std::numeric_limits<qint64>::min());
        QCOMPARE(format::roundHalfAwayFromZero(std::nan("")), qint64(0));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so moc's output is included after it, where the
// class is complete.
ZELQA_TEST(FormatTest);
#include "format_test.moc"
