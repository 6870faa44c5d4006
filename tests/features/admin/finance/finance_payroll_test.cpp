/*
 * Tests the payroll side of the finance admin against a fake server: NSSF rounding, the payroll
 * body, the rates and draft forms, and the reloads that follow. The simpler tests build a body
 * straight from in-memory PayrollData and read its labels. The others create a TestApp, register
 * replies on its server before a screen is opened, then drive that screen through a
 * ShownNavigator. Results are judged by the texts on view, the JSON of the last request and the
 * number of GETs received. Replies arrive through the event loop, so checks that depend on them
 * wait with the QTRY macros.
 */
#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/finance/finance_tabs.h"
#include "features/admin/finance/hr/finance_payroll_tab.h"
#include "features/admin/finance/hr/payroll_rates_screen.h"
#include "features/admin/finance/hr/prepare_payroll_screen.h"
#include "models/admin/finance/finance_hr.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace finance_payroll_test {

// Serves two methods: GET reads the payroll and POST prepares a draft, so requests have to be told
// apart by method as well as path.
const QString kPayroll = QStringLiteral("/admin/finance/payroll");
const QString kRates = QStringLiteral("/admin/finance/payroll/rates");
const QString kReturns = QStringLiteral("/admin/finance/returns");

// Collects label texts at any depth, hidden labels included, as they stand at the moment of the
// call. A list taken earlier does not follow later changes.
QStringList payTexts(QWidget *in)
{
    QStringList out;
    for (QLabel *label : in->findChildren<QLabel *>()) {
        out << label->text();
    }
    return out;
}

// The history always holds one period with 4 staff, whatever the latest payroll is. Passing
// nullopt for latest stands for having no payroll yet.
PayrollData payrollOf(std::optional<PayrollLatest> latest, qint64 activeStaff = 0)
{
    return { .periods = { { .name = QStringLiteral("March 2026"), .staffCount = 4 } },
        .latest = std::move(latest),
        .activeStaff = activeStaff };
}

// QVERIFY2 returns from this helper only: a missing key is recorded as a failure and the null
// field is never touched, but the calling test goes on to its next line.
void payFill(QWidget *screen, const QString &key, const QString &text)
{
    auto *field = screen->findChild<FormField *>(key);
    QVERIFY2(field, qPrintable(key));
    field->setText(text);
}

// Counts the GETs received so far, so a POST to the same path does not disturb the number.
int payCount(TestApp &app, const QString &path)
{
    return int(app.server.requests(QStringLiteral("GET"), path).size());
}

} // namespace finance_payroll_test

using namespace finance_payroll_test;

// Qt Test runs the private slots as tests. A slot named with the suffix _data is not a test itself
// but supplies the rows for the slot it is named after.
class FinancePayrollTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nssfIsOneExactSumRoundedOnce_data()
    {
        QTest::addColumn<double>("staff");
        QTest::addColumn<double>("employer");
        QTest::addColumn<QString>("shown");
        // The sum is 20000.8, which rounds to 20,001. Rounding each share first would give 10,000
        // + 10,000 = 20,000.
        QTest::newRow("tenths that round up only together") << 10000.4 << 10000.4 << "TZS 20,001";
        QTest::newRow("quarters make a half") << 0.25 << 0.25 << "TZS 1";
        // Both doubles are stored slightly below their decimals, so adding the stored values
        // exactly would land just under 0.5 and round to 0. The row expects the decimal total,
        // 0.50, to count as a half and go up to 1.
        QTest::newRow("doubles would miss the half") << 0.35 << 0.15 << "TZS 1";
        QTest::newRow("below the half") << 0.2 << 0.2 << "TZS 0";
        // The total is -0.5 and goes to -1; rounding halves upwards would give 0 instead.
        QTest::newRow("negative half away from zero") << -0.25 << -0.25 << "TZS -1";
        // Hostile shares: no sum beyond 128 bits, and a total held within 64 as tzs holds one.
        QTest::newRow("still exact just below 2^53")
            << 4503599627370495.5 << 0.5 << "TZS 4,503,599,627,370,496";
        // The true total, 2e20, is past the largest signed 64-bit value, so that largest value is
        // shown rather than a wrapped one.
        QTest::newRow("shares past 1e20 are held")
            << 1e20 << 1e20 << "TZS 9,223,372,036,854,775,807";
        QTest::newRow("negative shares past 1e20 are held")
            << -1e20 << -1e20 << "TZS -9,223,372,036,854,775,808";
        // Holding each share at its own 64-bit limit before adding would leave -1, because the
        // negative limit is one further from zero than the positive one.
        QTest::newRow("huge shares that cancel") << 1e300 << -1e300 << "TZS 0";
        QTest::newRow("whole amounts") << 120000.0 << 120000.0 << "TZS 240,000";
    }

    void nssfIsOneExactSumRoundedOnce()
    {
        QFETCH(double, staff);
        QFETCH(double, employer);
        QFETCH(QString, shown);
        QCOMPARE(hr_money::exactSum(staff, employer), shown);
        PayrollLatest latest { .nssfStaff = staff, .nssfEmployer = employer };
        // The body has no parent here, so the unique_ptr has to delete it.
        std::unique_ptr<QWidget> body(makePayrollBody(payrollOf(latest)));
        auto *card = body->findChild<QWidget *>(QStringLiteral("payrollNssf"));
        // Looks inside the NSSF card, so that a label of the same name elsewhere in the body
        // cannot be picked up.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("statValue"))->text(), shown);
    }

    void theLatestPayrollOrNone_data()
    {
        QTest::addColumn<int>("pending"); // -1: no latest payroll
        QTest::addColumn<QString>("line"); // the card or the pending-returns line; empty: none
        QTest::newRow("no payroll, 3 active staff")
            << -1 << "No payroll yet. 3 active staff ready. Tap Prepare draft.";
        QTest::newRow("nothing pending") << 0 << "";
        // The wording does not change for the singular: 1 still reads "returns".
        QTest::newRow("one pending, same words")
            << 1 << "1 statutory returns still to pay (see Returns tab).";
    }

    void theLatestPayrollOrNone()
    {
        QFETCH(int, pending);
        QFETCH(QString, line);
        TestApp app;
        std::optional<PayrollLatest> latest;
        if (pending >= 0) {
            latest = PayrollLatest { .name = QStringLiteral("April 2026"),
                .returnsPending = pending,
                .items = { { .staffName = QStringLiteral("Asha"),
                    .grossPay = 1000,
                    .paye = 100,
                    .nssf = 50,
                    .netPay = 850 } } };
        }
        // The 3 active staff are distinct from the 4 staff of the history period, so the two texts
        // cannot pass on each other's number.
        std::unique_ptr<QWidget> body(makePayrollBody(payrollOf(latest, 3)));
        const QStringList shown = payTexts(body.get());
        if (pending < 0) {
            QVERIFY(shown.contains(line));
            QVERIFY(!body->findChild<QLabel *>(QStringLiteral("payrollHeading")));
        } else {
            QCOMPARE(body->findChild<QLabel *>(QStringLiteral("payrollHeading"))->text(),
                QStringLiteral("April 2026 · draft"));
            QCOMPARE(body->findChild<QLabel *>(QStringLiteral("payrollLineFigures"))->text(),
                QStringLiteral("Gross TZS 1,000 · PAYE TZS 100 · NSSF TZS 50"));
            auto *hint = body->findChild<QLabel *>(QStringLiteral("payrollReturnsPending"));
            // A missing hint is turned into a null QString, which compares equal to the empty line
            // of the "nothing pending" row. That row therefore passes when no hint exists.
            QCOMPARE(hint ? hint->text() : QString(), line);
        }
        // History and rates stay whatever the latest payroll is.
        QVERIFY(shown.contains(QStringLiteral("PAYROLL HISTORY")));
        QVERIFY(shown.contains(QStringLiteral("4 staff · draft")));
        QVERIFY(body->findChild<QuibButton *>(QStringLiteral("payrollRates")));
    }

    void rateFieldsStartFromTheRates_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.6") << "wcf" << 0.6 << "0.6";
        QTest::newRow("10.0") << "sdl" << 10.0 << "10";
        QTest::newRow("0.0") << "gratuity_provision" << 0.0 << "0";
        QTest::newRow("8.33") << "leave_provision" << 8.33 << "8.33";
        QTest::newRow("staff count 10.0") << "sdl_min_staff" << 10.0 << "10";
        // The staff count drops its fraction instead of rounding: 4.9 becomes 4, while percentages
        // such as 8.33 keep theirs.
        QTest::newRow("staff count truncated") << "sdl_min_staff" << 4.9 << "4";
        // 1e20 does not fit a 64-bit integer, so the digits have to be produced without converting
        // to one.
        QTest::newRow("staff count past 64 bits")
            << "sdl_min_staff" << 1e20 << "100000000000000000000";
        // Truncating -0.4 can leave a negative zero in floating point; the field must still read
        // "0", not "-0".
        QTest::newRow("staff count truncated to zero") << "sdl_min_staff" << -0.4 << "0";
    }

    void rateFieldsStartFromTheRates()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(PayrollRatesScreen::startText(key, value), shown);
    }

    void prepareSendsTextsAsTyped_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("body");
        // Blanks around the bonus are trimmed and it stays a JSON string. Notes holding only
        // spaces count as empty, so their key is left out.
        QTest::newRow("month and bonus only") << "2026-04"
                                              << " 5000 "
                                              << "  "
                                              << R"({"period_month":"2026-04","bonus_pay":"5000"})";
        // The month differs from the optional fields: its key is sent even when empty, which
        // leaves the refusal to the server.
        QTest::newRow("a cleared month is sent empty") << ""
                                                       << ""
                                                       << ""
                                                       << R"({"period_month":""})";
        QTest::newRow("what is typed, not a number")
            << " 2026-4 "
            << "5,000"
            << " Easter "
            << R"({"period_month":"2026-4","bonus_pay":"5,000","notes":"Easter"})";
    }

    void prepareSendsTextsAsTyped()
    {
        QFETCH(QString, month);
        QFETCH(QString, bonus);
        QFETCH(QString, notes);
        QFETCH(QString, body);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kPayroll, FakeReply::empty(204));
        auto *screen = new PreparePayrollScreen;
        shown.navigator.open(screen);
        // The month field starts at the current month, checked here before payFill overwrites it.
        QCOMPARE(screen->findChild<FormField *>(QStringLiteral("period_month"))->text(),
            format::serverMonth(QDate::currentDate()));
        payFill(screen, QStringLiteral("period_month"), month);
        payFill(screen, QStringLiteral("bonus_pay"), bonus);
        payFill(screen, QStringLiteral("notes"), notes);
        screen->form().submit();
        // An empty 2xx reply is done: the fixed notice, and the page closes.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Payroll draft prepared.")));
        // Only the pointer values are compared, since the screen may no longer exist once it has
        // been closed.
        QTRY_VERIFY(shown.navigator.top() != screen);
        QCOMPARE(QString::fromStdString(app.server.lastRequest().json().dump()), body);
    }

    void aRefusedDraftKeepsThePageAndItsEntries()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kPayroll,
            FakeReply::json({ { "message", "The given data was invalid." },
                                { "errors", { { "period_month", { "Bad month." } } } } },
                422));
        auto *screen = new PreparePayrollScreen;
        shown.navigator.open(screen);
        payFill(screen, QStringLiteral("period_month"), QStringLiteral("April"));
        payFill(screen, QStringLiteral("overtime_pay"), QStringLiteral("700"));
        screen->form().submit();
        // The form shows the message of the field error, not the general message that came with
        // it.
        QTRY_COMPARE(screen->form().error(), QStringLiteral("Bad month."));
        QVERIFY(!screen->isBusy());
        QCOMPARE(shown.navigator.top(), screen);
        QCOMPARE(screen->findChild<FormField *>(QStringLiteral("overtime_pay"))->text(),
            QStringLiteral("700"));
    }

    void ratesGoBackInTheirOrderAsTexts()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("PUT"), kRates,
            FakeReply::json(
                { { "message", "Refused." }, { "errors", { { "sdl", { "Too high." } } } } }, 422));
        // The order is deliberately not alphabetical, and levy_x has no caption of its own, so its
        // key is expected as the label.
        const PayrollRates rates { { QStringLiteral("sdl"), 3.5 },
            { QStringLiteral("levy_x"), 2.0 }, { QStringLiteral("nssf_employee"), 10.0 } };
        auto *screen = new PayrollRatesScreen(rates);
        shown.navigator.open(screen);
        const QStringList captions = payTexts(screen);
        QVERIFY(captions.contains(QStringLiteral("levy_x")));
        QVERIFY(captions.contains(QStringLiteral("SDL %")));
        payFill(screen, QStringLiteral("sdl"), QStringLiteral(" 4.5 "));
        payFill(screen, QStringLiteral("nssf_employee"), QString());
        screen->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Too high.")));
        // Comparing the dumped text checks key order too: sorted keys would put levy_x first. The
        // untouched 2.0 goes out as "2", the typed 4.5 is trimmed, and the cleared rate is sent as
        // an empty string rather than dropped.
        QCOMPARE(QString::fromStdString(app.server.lastRequest().json().dump()),
            QStringLiteral(R"({"sdl":"4.5","levy_x":"2","nssf_employee":""})"));
        QCOMPARE(shown.navigator.top(), screen);
        QVERIFY(!screen->isBusy());
    }

    void aPreparedDraftReloadsPayrollAndReturnsBackNothing_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::newRow("prepared") << true;
        QTest::newRow("back") << false;
    }

    void aPreparedDraftReloadsPayrollAndReturnsBackNothing()
    {
        QFETCH(bool, prepared);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kPayroll,
            FakeReply::json({ { "data", { { "rates", Json::object() } } } }));
        app.server.on(QStringLiteral("GET"), kReturns,
            FakeReply::json({ { "data", { { "summary", Json::object() } } } }));
        app.server.on(
            QStringLiteral("POST"), kPayroll, FakeReply::json({ { "message", "Made." } }));
        // The callback is empty because only the listening matters: it puts the returns in use, so
        // their loads can be counted as GETs. The subscription is held until the test ends.
        const ProviderSubscription returns = app.container.listen(financeReturnsProvider, [] {});
        auto *tab = new FinancePayrollTab;
        shown.navigator.setRoot(tab);
        QTRY_VERIFY(tab->findChild<QuibButton *>(QStringLiteral("payrollRates")));
        // Both first loads must be in before the draft page opens; otherwise a late first GET
        // could be mistaken for a reload.
        QTRY_COMPARE(payCount(app, kReturns), 1);
        tab->primaryAction()->click();
        QTRY_VERIFY(qobject_cast<PreparePayrollScreen *>(shown.navigator.top()));
        auto *screen = qobject_cast<PreparePayrollScreen *>(shown.navigator.top());
        if (prepared) {
            screen->form().submit();
            QTRY_VERIFY(shown.noticeShown(QStringLiteral("Made.")));
            QTRY_COMPARE(payCount(app, kPayroll), 2);
            QTRY_COMPARE(payCount(app, kReturns), 2);
        } else {
            shown.navigator.pop();
        }
        QTRY_COMPARE(shown.navigator.top(), tab);
        // Lets events already queued run before the final counts. In the "back" row the counts are
        // expected to stay at 1, so there is no change to wait for.
        QCoreApplication::processEvents();
        QCOMPARE(payCount(app, kPayroll), prepared ? 2 : 1);
        QCOMPARE(payCount(app, kReturns), prepared ? 2 : 1);
    }

    // The tab is a page of its own (for its floating button); its view still gets the host's
    // refresh button.
    void theHostRefreshesThePayroll()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kPayroll,
            FakeReply::json({ { "data", { { "rates", Json::object() } } } }));
        auto *tabs = new FinanceTabs;
        shown.navigator.setRoot(tabs);
        // The index is tied to the order of the tabs: the payroll GET expected next arrives only
        // if 7 is the payroll tab.
        tabs->showTab(7);
        QTRY_COMPARE(payCount(app, kPayroll), 1);
        QTRY_VERIFY(tabs->findChild<QWidget *>(QStringLiteral("payrollRates")));
        QAbstractButton *refresh = nullptr;
        // Several tabs may hold a refresh button under this name, so the visible one is chosen;
        // findChild alone could return one from a hidden tab.
        for (auto *holder : tabs->findChildren<QWidget *>(QStringLiteral("refreshButton"))) {
            if (holder->isVisible()) {
                refresh = holder->findChild<QAbstractButton *>();
            }
        }
        QVERIFY(refresh);
        refresh->click();
        // One GET from the first load and one from the click.
        QTRY_COMPARE(payCount(app, kPayroll), 2);
    }
};

// The moc include has to follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full class definition.
ZELQA_TEST(FinancePayrollTest);
#include "finance_payroll_test.moc"
