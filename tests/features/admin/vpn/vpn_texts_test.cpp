/*
 * Checks how amounts in cents, server dates and plain words turn into display text, then drives
 * the days prompt in a window by typing, confirming and dismissing. Relative times are measured
 * from one fixed instant that is passed in, so their results do not depend on the clock. The
 * prompt is a coroutine: a helper awaits it and writes the answer through a pointer, which the
 * test polls while the event loop runs.
 */
#include "features/admin/vpn/vpn_days_prompt.h"
#include "features/admin/vpn/vpn_texts.h"
#include "support/app_window.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace vpn_texts_test {

const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC);

/// An instant `seconds` away from kNow (negative: before it), as the server writes it.
Json at(qint64 seconds)
{
    // The instant is in UTC, so the text ends in Z and names the same moment in every time zone:
    // at(-45) is "2025-06-15T11:59:15Z".
    return kNow.addSecs(seconds).toString(Qt::ISODate).toStdString();
}

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// The outer optional stays empty until the prompt has ended; the inner one is empty if it was
// dismissed without a number. `answer` is written after a suspension, so it must outlive the task.
QCoro::Task<> askDays(QWidget *context, std::optional<std::optional<int>> *answer)
{
    *answer = co_await promptDays(context);
}

} // namespace vpn_texts_test

using namespace vpn_texts_test;

class VpnTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<Json>("cents");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<QString>("text");
        // Amounts come in hundredths for shillings too, but are shown without decimals: 1250000 /
        // 100 gives 12,500.
        QTest::newRow("shillings") << Json(1250000) << Json("TZS") << QStringLiteral("TZS 12,500");
        QTest::newRow("dollars") << Json(1999) << Json("usd") << QStringLiteral("USD 19.99");
        QTest::newRow("no cents") << Json() << Json("cny") << QStringLiteral("CNY 0.00");
        QTest::newRow("lower-case shillings")
            << Json(250000) << Json("tzs") << QStringLiteral("TZS 2,500");
        QTest::newRow("cents of another currency")
            << Json(5) << Json("eur") << QStringLiteral("EUR 0.05");
        // Without a currency the code is empty, yet the space after it stays.
        QTest::newRow("no currency") << Json(5) << Json() << QStringLiteral(" 0.05");
        // 12500.5 rounds up to 12,501. The negative row below, -2500.5, gives -2,501, so halves
        // round away from zero.
        QTest::newRow("half a shilling")
            << Json(1250050) << Json("tzs") << QStringLiteral("TZS 12,501");
        QTest::newRow("grouped cents")
            << Json(123456789) << Json("usd") << QStringLiteral("USD 1,234,567.89");
        // Past what 64 bits hold, the amount still shows whole, never clamped or wrapped.
        QTest::newRow("beyond 64 bits of cents")
            << Json(1e20) << Json("usd") << QStringLiteral("USD 1,000,000,000,000,000,000.00");
        QTest::newRow("beyond 64 bits, negative")
            << Json(-1e19) << Json("usd") << QStringLiteral("USD -100,000,000,000,000,000.00");
        // The largest unsigned value ends in 1615, yet the text ends in 16.16: as a double it
        // becomes 2^64, which ends in 1616.
        QTest::newRow("the largest unsigned")
            << Json(std::numeric_limits<std::uint64_t>::max()) << Json("usd")
            << QStringLiteral("USD 184,467,440,737,095,516.16");
        QTest::newRow("beyond 64 bits of shillings")
            << Json(1e22) << Json("tzs") << QStringLiteral("TZS 100,000,000,000,000,000,000");
        QTest::newRow("negative dollars")
            << Json(-1999) << Json("usd") << QStringLiteral("USD -19.99");
        QTest::newRow("negative shillings")
            << Json(-250050) << Json("tzs") << QStringLiteral("TZS -2,501");
    }

    void money()
    {
        QFETCH(Json, cents);
        QFETCH(Json, currency);
        QFETCH(QString, text);
        QCOMPARE(vpnMoney(VpnAmount::fromValues(cents, currency)), text);
    }

    void ago_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("45 s ago") << at(-45) << QStringLiteral("just now");
        QTest::newRow("exactly now") << at(0) << QStringLiteral("just now");
        // Less than a minute ahead has its own words, while the exact present counts as past.
        QTest::newRow("30 s ahead") << at(30) << QStringLiteral("in a moment");
        QTest::newRow("2 minutes") << at(-2 * kMinute) << QStringLiteral("2 minutes ago");
        // Units are cut, not rounded: 90 minutes is one full hour.
        QTest::newRow("90 minutes") << at(-90 * kMinute) << QStringLiteral("1 hour ago");
        QTest::newRow("23 h 59 min")
            << at(-(23 * kHour + 59 * kMinute)) << QStringLiteral("23 hours ago");
        QTest::newRow("one day") << at(-kDay) << QStringLiteral("1 day ago");
        QTest::newRow("30 days") << at(-30 * kDay) << QStringLiteral("1 month ago");
        // A month counts as 30 days and a year as 365, so 364 / 30 gives 12 months, and one day
        // more makes it a year.
        QTest::newRow("364 days") << at(-364 * kDay) << QStringLiteral("12 months ago");
        QTest::newRow("365 days") << at(-365 * kDay) << QStringLiteral("1 year ago");
        QTest::newRow("400 days") << at(-400 * kDay) << QStringLiteral("1 year ago");
        QTest::newRow("59 days ahead") << at(59 * kDay) << QStringLiteral("in 1 month");
        QTest::newRow("3 hours ahead") << at(3 * kHour) << QStringLiteral("in 3 hours");
        // Text that cannot be read as a date is treated like an absent one.
        QTest::newRow("no date") << Json("soon") << QStringLiteral("never");
        QTest::newRow("absent") << Json() << QStringLiteral("never");
    }

    void ago()
    {
        QFETCH(Json, value);
        QFETCH(QString, text);
        QCOMPARE(vpnAgo(VpnMoment::fromValue(value), QStringLiteral("never"), kNow), text);
    }

    void agoTakesItsOwnNever()
    {
        QCOMPARE(vpnAgo(VpnMoment(), QStringLiteral("—"), kNow), QStringLiteral("—"));
    }

    void date_data()
    {
        // A fixed locale keeps the month name in the expected text English on every machine.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QDateTime utc(QDate(2025, 3, 5), QTime(14, 7), Qt::UTC);
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << Json() << true << QStringLiteral("—");
        QTest::newRow("unreadable") << Json("next week") << true << QStringLiteral("—");
        // A time without a zone is shown with the clock as written, whatever the zone of the
        // machine.
        QTest::newRow("local with time")
            << Json("2025-03-05 14:07:00") << true << QStringLiteral("5 Mar 2025 14:07");
        QTest::newRow("without time")
            << Json("2025-03-05T14:07:00") << false << QStringLiteral("5 Mar 2025");
        // A time with Z is moved to local time, so the expected text has to be worked out in the
        // zone the test runs in.
        QTest::newRow("Z is an instant")
            << Json("2025-03-05T14:07:00Z") << true
            << english.toString(utc.toLocalTime(), QStringLiteral("d MMM yyyy HH:mm"));
    }

    void date()
    {
        QFETCH(Json, value);
        QFETCH(bool, time);
        QFETCH(QString, text);
        QCOMPARE(vpnDate(VpnMoment::fromValue(value), time), text);
    }

    void cap()
    {
        QCOMPARE(vpnCap(QStringLiteral("android")), QStringLiteral("Android"));
        QCOMPARE(vpnCap(QString()), QString());
        // Only the first letter is raised and the rest is left alone, so "iOS" becomes "IOS".
        QCOMPARE(vpnCap(QStringLiteral("iOS")), QStringLiteral("IOS"));
    }

    // The rows fix the accepted range at 1 to 3650 by testing both ends and the first value
    // outside each. Where `closes` is false, `days` is not looked at.
    void promptDays_data()
    {
        QTest::addColumn<bool>("typeIt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("days");
        QTest::newRow("30 at once") << false << QString() << true << 30;
        QTest::newRow("1") << true << QStringLiteral("1") << true << 1;
        QTest::newRow("3650") << true << QStringLiteral("3650") << true << 3650;
        QTest::newRow("letters are kept out") << true << QStringLiteral("4x5") << true << 45;
        QTest::newRow("0") << true << QStringLiteral("0") << false << 0;
        QTest::newRow("3651") << true << QStringLiteral("3651") << false << 0;
        QTest::newRow("empty") << true << QString() << false << 0;
    }

    void promptDays()
    {
        QFETCH(bool, typeIt);
        QFETCH(QString, typed);
        QFETCH(bool, closes);
        QFETCH(int, days);
        AppWindow window;
        // Declared before the task, so it is destroyed after it and the pointer inside stays
        // valid.
        std::optional<std::optional<int>> answer;
        QCoro::Task<> asking = askDays(window.navigator.top(), &answer);
        // The prompt opens while the event loop runs, so the sheet is polled for.
        QTRY_VERIFY(window.sheet());
        auto *field = window.sheet()->findChild<FormField *>(QStringLiteral("promptField"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("30"));
        if (typeIt) {
            // The field starts at 30; without clearing it the typed digits would be added to that.
            // Key clicks are used because they pass through the input's own filtering, which turns
            // "4x5" into 45.
            field->input()->clear();
            QTest::keyClicks(field->input(), typed);
        }
        window.press("promptConfirm");
        if (closes) {
            QTRY_VERIFY(answer.has_value());
            QCOMPARE(*answer, std::optional<int>(days));
            return;
        }
        // Lets pending events run first, so that a sheet closing by mistake would be noticed by
        // the checks below.
        QCoreApplication::processEvents();
        QVERIFY(window.sheet());
        QVERIFY(!answer.has_value());
        // The sheet has its one button; dismissing it gives nothing.
        QVERIFY(!window.sheet()->findChild<QuibButton *>(QStringLiteral("promptCancel")));
        // Closing without a value ends the wait, so the outer optional is filled and the inner one
        // is empty. It also lets the coroutine finish before the window goes away.
        window.sheet()->closeWith();
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
    }
};

ZELQA_TEST(VpnTextsTest);
#include "vpn_texts_test.moc"
