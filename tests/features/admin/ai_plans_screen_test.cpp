/*
 * Checks the texts and figures of AI plans first as plain functions over VaultAccount values, then
 * the plans screen against a scripted server. On the screen a filter chip sets the query of the
 * next request, and the reply's meta feeds both the counts in the chip labels and the summary,
 * which belongs to the All filter alone. Several checks depend on timing: labels are bare before
 * the first reply, keep old counts during a refresh, and are read with a wait once a new reply is
 * due.
 */
#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/account_detail_screen.h"
#include "features/admin/accounts/ai_plans/ai_plans_screen.h"
#include "features/admin/accounts/ai_plans/plan_summary.h"
#include "features/admin/accounts/ai_plans/plan_texts.h"
#include "features/admin/admin_filter_bar.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <atomic>

namespace ai_plans_screen_test {

// Builds an account with just the fields that the badge and the passed share are tested on; an
// omitted date stays unset, which is different from an invalid date.
VaultAccount plan(const char *state, std::optional<qint64> daysLeft,
    std::optional<QDate> bought = {}, std::optional<QDate> ends = {})
{
    VaultAccount account;
    account.planState = QString::fromLatin1(state);
    account.daysLeft = daysLeft;
    account.purchasedAt = bought;
    account.expiresAt = ends;
    return account;
}

// Returns the labels in the order of the chips, so tests can compare the whole bar at once.
QStringList chipTexts(AiPlansScreen &screen)
{
    QStringList texts;
    for (QAbstractButton *chip : screen.filterBar()->chips()) {
        texts << chip->text();
    }
    return texts;
}

// The counts in meta add up to 4 while the page holds a single plan, so labels that counted the
// rows would fail.
const Json kPlans = { { "data",
                          { { { "id", 5 }, { "product", "Image Studio" },
                              { "plan_state", "expiring" }, { "days_left", 3 } } } },
    { "meta",
        { { "total", 4 }, { "active", 1 }, { "expiring", 1 }, { "expired", 2 }, { "unknown", 0 },
            { "expiring_days", 7 },
            { "cost_by_currency", { { "USD", 40.5 }, { "TZS", 4500 } } } } } };

} // namespace ai_plans_screen_test

using namespace ai_plans_screen_test;

class AiPlansScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers each plan state together with the edges of its day count: negative, 0, 1, more, and
    // none.
    void badges_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("daysLeft"); // -999: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("appearance");

        // The appearance travels as an int, so the enum needs no text form for QCOMPARE's failure
        // message.
        const int danger = int(QuibAppearance::danger);
        const int warning = int(QuibAppearance::warning);
        // Negative days are shown without the sign, with a singular for one: -1 gives "1 day ago"
        // and -12 gives "12 days ago".
        QTest::newRow("ended a day ago") << "expired" << -1 << "Ended 1 day ago" << danger;
        QTest::newRow("ended days ago") << "expired" << -12 << "Ended 12 days ago" << danger;
        QTest::newRow("ends today") << "expiring" << 0 << "Ends today" << warning;
        QTest::newRow("one day left") << "expiring" << 1 << "1 day left" << warning;
        QTest::newRow("days left") << "expiring" << 5 << "5 days left" << warning;
        QTest::newRow("running") << "active" << 40 << "40 days left"
                                 << int(QuibAppearance::success);
        // A running plan without a day count still gets the success badge, only without a number.
        QTest::newRow("running without a count")
            << "active" << -999 << "Running" << int(QuibAppearance::success);
        // The state wins over the count: the 4 days left are ignored when the end is unknown.
        QTest::newRow("no end") << "unknown" << 4 << "No end date" << int(QuibAppearance::neutral);
        // A state the app does not know falls back to the neutral badge.
        QTest::newRow("a word of its own")
            << "paused" << -999 << "No end date" << int(QuibAppearance::neutral);
    }

    void badges()
    {
        QFETCH(QString, state);
        QFETCH(int, daysLeft);
        QFETCH(QString, text);
        QFETCH(int, appearance);
        // Turns -999 back into "no count". The buffer from qPrintable lasts until this whole
        // expression ends, and plan() has copied it into a QString by then.
        const plan_texts::Badge badge = plan_texts::badgeFor(plan(
            qPrintable(state), daysLeft == -999 ? std::nullopt : std::optional<qint64>(daysLeft)));
        QCOMPARE(badge.text, text);
        QCOMPARE(int(badge.appearance), appearance);
    }

    // The rows fit one rule: length minus days left, divided by length, held between 0 and 1, with
    // a length of at least one day. For 30 days with 20 left that is 10 / 30, a third.
    void passedShare_data()
    {
        QTest::addColumn<QDate>("bought"); // invalid: none
        QTest::addColumn<QDate>("ends");
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<double>("share"); // -1: no bar

        const QDate start(2025, 3, 1);
        // The length would be 0 here; counted as one day it gives (1 - 0) / 1, and no division by
        // zero.
        QTest::newRow("bought and ending the same day: full") << start << start << 0 << 1.0;
        QTest::newRow("30 days, all left: empty") << start << start.addDays(30) << 30 << 0.0;
        // 30 - 45 is negative, so the share is held at 0.
        QTest::newRow("more left than its length: empty")
            << start << start.addDays(30) << 45 << 0.0;
        QTest::newRow("a third gone") << start << start.addDays(30) << 20 << 1.0 / 3;
        // 30 + 4 over 30 is more than 1, so the bar stops at full.
        QTest::newRow("ended: full") << start << start.addDays(30) << -4 << 1.0;
        QTest::newRow("ends before it was bought: a day long")
            << start << start.addDays(-5) << 0 << 1.0;
        QTest::newRow("no bought day: no bar") << QDate() << start << 3 << -1.0;
    }

    void passedShare()
    {
        QFETCH(QDate, bought);
        QFETCH(QDate, ends);
        QFETCH(int, daysLeft);
        QFETCH(double, share);
        // The state is "active" in every row, so a full bar for an ended plan has to come from the
        // days alone.
        const std::optional<double> got = plan_texts::passedShare(plan(
            "active", daysLeft, bought.isValid() ? std::optional(bought) : std::nullopt, ends));
        // Since a real share lies between 0 and 1, -1 can stand for "no bar". QCOMPARE allows
        // doubles a tiny relative difference, so a third need not match to the last bit.
        QCOMPARE(got.value_or(-1.0), share);
    }

    // Shillings are rounded to whole numbers, other currencies keep up to three decimals, and
    // thousands are grouped in both.
    void money_data()
    {
        QTest::addColumn<QString>("currency"); // empty: none
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("shown");

        QTest::newRow("shillings to the whole, half away from zero")
            << "TZS" << 150000.6 << "TZS 150,001";
        // Tells the rounding apart from half-to-even, which would give 2.
        QTest::newRow("shillings half") << "TZS" << 2.5 << "TZS 3";
        QTest::newRow("dollars keep three decimals") << "USD" << 19.999 << "USD 19.999";
        QTest::newRow("grouped, no trailing zeros") << "EUR" << 12345.5 << "EUR 12,345.5";
        QTest::newRow("no currency reads as shillings") << "" << 20.0 << "TZS 20";
    }

    void money()
    {
        QFETCH(QString, currency);
        QFETCH(double, cost);
        QFETCH(QString, shown);
        VaultAccount account;
        account.cost = cost;
        // An empty column leaves the currency unset, so the row tests an account without one and
        // not one with an empty name.
        if (!currency.isEmpty()) {
            account.costCurrency = currency;
        }
        QCOMPARE(plan_texts::planCost(account), shown);
    }

    // Checks the singular for one customer, the plural for zero, and that auto-renew is added only
    // when it is on.
    void customersAndDays()
    {
        VaultAccount account;
        account.users = 1;
        QCOMPARE(plan_texts::customers(account), QStringLiteral("1 customer"));
        account.users = 0;
        account.autoRenew = true;
        QCOMPARE(plan_texts::customers(account), QStringLiteral("0 customers · auto-renew"));
        // The day has no leading zero, and a missing date shows a dash instead of an empty text.
        QCOMPARE(plan_texts::day(QDate(2025, 3, 7)), QStringLiteral("7 Mar 2025"));
        QCOMPARE(plan_texts::day(std::nullopt), QStringLiteral("—"));
    }

    void summaryOnlyOverAllAndCountsInTheLabels()
    {
        TestApp app;
        std::atomic<int> plansAsked = 0;
        // Answers by filter: "unknown" gets an empty page without meta, anything else the full
        // one, so a single test can follow the screen from one to the other.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"),
            [&plansAsked](const RecordedRequest &request) {
                ++plansAsked;
                if (request.queryValue(QStringLiteral("filter")) == QLatin1String("unknown")) {
                    return FakeReply::json({ { "data", Json::array() } });
                }
                return FakeReply::json(kPlans);
            });
        AiPlansScreen screen;
        screen.show();
        // Read before the event loop has delivered the reply, so the labels are still without
        // counts.
        QCOMPARE(chipTexts(screen),
            (QStringList { "All", "Ending soon", "Ended", "Running", "No end date" }));
        QTRY_VERIFY(screen.list());
        QCOMPARE(chipTexts(screen),
            (QStringList {
                "All (4)", "Ending soon (1)", "Ended (2)", "Running (1)", "No end date (0)" }));
        QVERIFY(screen.summary()->isVisible());
        // The 7 comes from expiring_days in meta, so the server decides what counts as ending
        // soon.
        QCOMPARE(screen.summary()->expiringCaption()->text(), QStringLiteral("Ending in 7 days"));
        QCOMPARE(screen.summary()->expiredValue()->text(), QStringLiteral("2"));
        // Two plans have ended, so the number takes the error colour.
        QCOMPARE(screen.summary()->expiredValue()->palette().color(QPalette::WindowText),
            ThemeColors::error);
        // Sums are kept apart by currency and never added together; each is written by the rules
        // for its own currency.
        QCOMPARE(screen.summary()->paidLine()->text(),
            QStringLiteral("Paid for these plans: USD 40.5 · TZS 4,500"));

        // A refresh keeps the counts until the new page comes.
        app.container.invalidate(aiPlansProvider);
        // Checked straight after the invalidate, without waiting, as a wait would let the new
        // reply in and hide a flicker of the counts.
        QCOMPARE(chipTexts(screen).first(), QStringLiteral("All (4)"));
        // The first load and the refresh make 2. Waiting here keeps the refresh from mixing with
        // the filter request that follows.
        QTRY_COMPARE(plansAsked.load(), 2);

        // Chip 4 is "No end date", the last one in the order checked above.
        QTest::mouseClick(screen.filterBar()->chips().at(4), Qt::LeftButton);
        QCOMPARE(screen.filter(), QStringLiteral("unknown"));
        QTRY_COMPARE(app.server.lastRequest().queryValue(QStringLiteral("filter")),
            QStringLiteral("unknown"));
        QTRY_COMPARE(chipTexts(screen).first(), QStringLiteral("All (0)")); // no meta: zeros
        // The summary speaks for all plans, so it goes away under any other filter.
        QVERIFY(!screen.summary()->isVisible());
        QTRY_VERIFY(screen.findChild<QLabel *>(QStringLiteral("noPlans"))->isVisible());
    }

    void summaryWithoutMetaShowsZeros()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"),
            FakeReply::json({ { "data", Json::array() } }));
        AiPlansScreen screen;
        screen.show();
        // Under All the summary shows even for an empty reply, with zeros in place of the missing
        // meta.
        QTRY_VERIFY(screen.summary()->isVisible());
        QCOMPARE(screen.summary()->totalValue()->text(), QStringLiteral("0"));
        // A zero keeps the normal text colour, so the summary does not warn about nothing.
        QCOMPARE(screen.summary()->expiringValue()->palette().color(QPalette::WindowText),
            ThemeColors::onSurface);
        // Without any costs the line would have no sum to name, so it is hidden.
        QVERIFY(!screen.summary()->paidLine()->isVisible());
    }

    void failedLoadLeavesTheLabelsBare()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"),
            FakeReply::json({ { "message", "Not now." } }, 422));
        AiPlansScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::error);
        // The server's own message is shown to the user as the error text.
        QCOMPARE(screen.view().errorText(), QStringLiteral("Not now."));
        // A failed first load has no counts, so the label must not claim "All (0)".
        QCOMPARE(chipTexts(screen).first(), QStringLiteral("All"));
        QVERIFY(!screen.summary()->isVisible());
    }

    void closingTheAccountReloadsEveryFilter()
    {
        TestApp app;
        ShownNavigator shown;
        Navigator &navigator = shown.navigator;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"),
            FakeReply::json(kPlans));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/accounts/5"),
            FakeReply::json({ { "data", { { "id", 5 } } } }));
        // Opened through the navigator because the account page is stacked on top of this screen
        // and then left again.
        auto *screen = new AiPlansScreen;
        navigator.open(screen);
        QTRY_VERIFY(screen->list());
        screen->list()->setCurrentIndex(screen->model()->index(0, 0));
        QTest::keyClick(screen->list(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<AccountDetailScreen *>(navigator.top()));
        // Opening the account must not load the plans again; the single request is the first one.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"))
                     .size(),
            1);
        // Going back is what triggers the second load, although nothing was changed on the account
        // page here.
        navigator.pop();
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/accounts/plans"))
                .size(),
            2);
    }
};

ZELQA_TEST(AiPlansScreenTest);
#include "ai_plans_screen_test.moc"
