/*
 * Checks how ISO 8601 text is read as a parsed value, a local date-time and a plain date. Every
 * test runs in a zone five hours west of UTC, set up before it and dropped after it, so mixing up
 * local time and UTC shows in the results. Accepted forms are compared as UTC instants, and
 * malformed text must be refused by all three readers.
 */
#include "core/date_time.h"
#include "local_zone.h"
#include "support/test_registry.h"

#include <QTest>

class IsoDateTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // West of UTC, so a date read through UTC midnight would show the day before.
    void init() { m_zone = std::make_unique<LocalZone>(kFiveHoursWest); }
    // Qt Test calls this after every row. Without it, the next init() would build its zone while
    // the old one still existed, since the assignment destroys the old one last.
    void cleanup() { m_zone.reset(); }

    void serverForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // The instant in UTC; empty for a date alone.
        QTest::addColumn<QString>("utc");

        const QDate day(2026, 3, 4);
        QTest::newRow("date alone") << "2026-03-04" << day << "";
        QTest::newRow("Z") << "2026-03-04T10:20:30Z" << day << "2026-03-04T10:20:30.000Z";
        // Text without a zone is local time: 10:20:30 five hours west of UTC is 15:20:30 in UTC.
        QTest::newRow("space, local time")
            << "2026-03-04 10:20:30" << day << "2026-03-04T15:20:30.000Z";
        QTest::newRow("T, local time")
            << "2026-03-04T10:20:30" << day << "2026-03-04T15:20:30.000Z";
        QTest::newRow("no seconds") << "2026-03-04T10:20" << day << "2026-03-04T15:20:00.000Z";
        // Only milliseconds are kept, so .123456 ends as .123.
        QTest::newRow("six fraction digits")
            << "2026-03-04T10:20:30.123456Z" << day << "2026-03-04T10:20:30.123Z";
        // The digits are a decimal fraction, not a count of milliseconds: .5 is 500 ms.
        QTest::newRow("one fraction digit")
            << "2026-03-04T10:20:30.5Z" << day << "2026-03-04T10:20:30.500Z";
        QTest::newRow("offset with colon")
            << "2026-03-04T10:20:30+03:00" << day << "2026-03-04T07:20:30.000Z";
        QTest::newRow("offset without colon")
            << "2026-03-04T10:20:30+0300" << day << "2026-03-04T07:20:30.000Z";
        // 22:00 plus 5:30 is 03:30 UTC on the 5th, while the expected date stays the 4th, as
        // written.
        QTest::newRow("negative offset crossing midnight")
            << "2026-03-04T22:00:00-05:30" << day << "2026-03-05T03:30:00.000Z";
        QTest::newRow("fraction and offset")
            << "2026-03-04T10:20:30.000000+00:00" << day << "2026-03-04T10:20:30.000Z";
        QTest::newRow("blanks around") << "  2026-03-04T10:20:30Z\n"
                                       << day << "2026-03-04T10:20:30.000Z";
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29) << "";
    }

    void serverForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, utc);

        const std::optional<IsoDateTime> read = readIso8601(text);
        // QVERIFY leaves the function on failure, so the dereferences below never meet an empty
        // optional.
        QVERIFY(read);
        QCOMPARE(read->date, date);
        QCOMPARE(readIsoDate(text), date);
        QCOMPARE(read->hasTime(), !utc.isEmpty());

        const std::optional<QDateTime> instant = readIsoDateTime(text);
        QVERIFY(instant);
        // The result is in local time whatever zone the text names, so the instant is turned back
        // to UTC before it is compared.
        QCOMPARE(instant->timeSpec(), Qt::LocalTime);
        if (utc.isEmpty()) {
            // A date alone is the local midnight of the date as written.
            QCOMPARE(instant->date(), date);
            QCOMPARE(instant->time(), QTime(0, 0));
        } else {
            QCOMPARE(instant->toUTC().toString(Qt::ISODateWithMs), utc);
        }
    }

    void garbageReadsAsNothing_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << "";
        QTest::newRow("word") << "garbage";
        QTest::newRow("no dashes") << "20260304";
        QTest::newRow("short month") << "2026-3-04";
        QTest::newRow("month 13") << "2026-13-01";
        // The shape is right, but the calendar has no such day; it must not roll over into March.
        QTest::newRow("30 February") << "2026-02-30";
        QTest::newRow("hour 25") << "2026-03-04T25:00:00Z";
        QTest::newRow("minute 60") << "2026-03-04T10:60:00Z";
        QTest::newRow("hour alone") << "2026-03-04T10";
        QTest::newRow("other separator") << "2026-03-04X10:20:30";
        QTest::newRow("empty fraction") << "2026-03-04T10:20:30.Z";
        QTest::newRow("one-digit offset") << "2026-03-04T10:20:30+3";
        QTest::newRow("offset hour 24") << "2026-03-04T10:20:30+24:00";
        QTest::newRow("trailing text") << "2026-03-04T10:20:30Z later";
        QTest::newRow("date then junk") << "2026-03-04abc";
    }

    void garbageReadsAsNothing()
    {
        QFETCH(QString, text);

        // All three have to refuse: a sound date in front, as in "2026-03-04abc", must not be
        // rescued by the date reader.
        QVERIFY(!readIso8601(text));
        QVERIFY(!readIsoDateTime(text));
        QVERIFY(!readIsoDate(text));
    }

    // The date of a date-time is the one written, not the local one.
    void dateOfADateTimeIsTheWrittenOne()
    {
        const QString text = QStringLiteral("2026-03-04T01:00:00+03:00");
        QCOMPARE(readIsoDate(text), QDate(2026, 3, 4));
        // 01:00 at +03:00 is 22:00 UTC on the 3rd, which is 17:00 local time that same day.
        QCOMPARE(readIsoDateTime(text)->date(), QDate(2026, 3, 3));
    }

private:
    std::unique_ptr<LocalZone> m_zone;
};

// The class sits in a .cpp file, so the moc output for its Q_OBJECT has to be included at the end,
// after the class is defined.
ZELQA_TEST(IsoDateTimeTest);
#include "date_time_test.moc"
