/*
 * Checks the screen that lists records from before the start date, tab by tab, against a fake
 * server that answers by page number. There are two kinds of tab: UnorganisedTab, which keeps rows
 * in a model and loads further pages, and the summary, which is itself a view and does not page.
 * The helpers labelsOf, shownOf and offersMore hide that difference, so one test can run on both.
 * Tests about overlapping loads depend on the exact number of requests sent so far, so an added or
 * dropped request shifts their timing.
 */
#include "core/json.h"
#include "features/admin/admin_row.h"
#include "features/admin/finance/finance_unorganised_screen.h"
#include "features/admin/finance/money_record_list.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QTest>
#include <atomic>
#include <nlohmann/json.hpp>

namespace finance_unorganised_test {

// All tabs load from this path and differ only in the query's "tab" and "page".
const QString kPath = QStringLiteral("/admin/finance/unorganised");

/// A page of `rows` records labelled "<page>.<n>", with `meta` unless it is null.
Json recordsPage(int page, int rows, Json meta)
{
    // Created as an array, since a default Json is null and zero rows have to give [] and not
    // null.
    Json data = Json::array();
    for (int n = 1; n <= rows; ++n) {
        // The label tells where a row came from: "2.1" is the first row of page 2.
        data.push_back({ { "label", std::to_string(page) + "." + std::to_string(n) },
            { "date", "2025-01-02" }, { "amount", 100 } });
    }
    Json out = { { "start", "2025-03-01" }, { "start_label", "1 Mar 2025" }, { "data", data } };
    // Without "meta" a reply says nothing about further pages, and the tab treats it as the only
    // one.
    if (!meta.is_null()) {
        out["meta"] = std::move(meta);
    }
    return out;
}

// The paging part of a reply. meta(1, 3) leaves two pages to load, while meta(3, 3) is the end.
Json meta(int current, int last)
{
    return { { "current_page", current }, { "last_page", last } };
}

/// Answers page N of every tab with what `answer` gives.
void answerPages(FakeServer &server, std::function<FakeReply(int page)> answer)
{
    // The query's "tab" is not looked at. A request without a page would arrive as 0, because
    // toInt() gives 0 for empty text.
    server.on(QStringLiteral("GET"), kPath, [answer](const RecordedRequest &request) {
        return answer(request.queryValue(QStringLiteral("page")).toInt());
    });
}

// The labels in the order shown, read from the model of a list tab or from the summary's record
// list. A summary without that list gives an empty result, just like one without rows.
QStringList labelsOf(QWidget *tab)
{
    QStringList out;
    if (auto *records = qobject_cast<UnorganisedTab *>(tab)) {
        for (int row = 0; row < records->model()->rowCount(); ++row) {
            out << recordAt<UnorganisedRow>(records->model()->index(row, 0))->record.label;
        }
        return out;
    }
    auto *list = tab->findChild<MoneyRecordList *>(QStringLiteral("unorganisedRows"));
    if (list) {
        for (const MoneyRow &row : list->records()) {
            out << row.record.label;
        }
    }
    return out;
}

/// What a tab shows: its list's view, or the summary's own view.
AsyncValueViewBase::Shown shownOf(QWidget *tab)
{
    if (auto *records = qobject_cast<UnorganisedTab *>(tab)) {
        return records->view().shown();
    }
    // A tab that is not an UnorganisedTab has to be a view itself, as the result of the cast is
    // used directly.
    return qobject_cast<AsyncValueViewBase *>(tab)->shown();
}

// Null when the tab has no such button, so go through offersMore before relying on it.
QuibButton *moreButton(QWidget *tab)
{
    return tab->findChild<QuibButton *>(QStringLiteral("loadMore"));
}

// isVisibleTo asks whether the button would show if the tab did, so the answer does not depend on
// the tab being on screen. A missing button and a hidden one both count as no offer.
bool offersMore(QWidget *tab)
{
    QuibButton *more = moreButton(tab);
    return more && more->isVisibleTo(tab);
}

// The caller takes over the new widget; shownTab wraps it at once, and "summary" is the only key
// with a different kind of tab.
QWidget *makeTab(const QString &key)
{
    return key == u"summary" ? finance_unorganised_screen::summaryTab() : new UnorganisedTab(key);
}

/// The tab keyed `key`, shown, once its first page is there.
std::unique_ptr<QWidget> shownTab(const QString &key)
{
    std::unique_ptr<QWidget> tab(makeTab(key));
    tab->show();
    // The lambda gives QTRY_COMPARE a void function to return from. After a failure the tab is
    // still handed back, so the caller's own checks run on a tab without data.
    [&] { QTRY_COMPARE(shownOf(tab.get()), AsyncValueViewBase::Shown::data); }();
    return tab;
}

} // namespace finance_unorganised_test

using namespace finance_unorganised_test;

// As the tests build their own TestApp where they need a server, the request counts below include
// the first load and start at 1 once a tab is shown.
class FinanceUnorganisedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reply holds a row and claims three pages, yet a null "start" has to win: no row, no
    // totals and no "Load more", just the text.
    void withoutAStartDateEveryTabShowsOnlyTheText()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json({ { "start", nullptr },
                { "data", Json::array({ { { "label", "x" } } }) }, { "meta", meta(1, 3) } }));
        FinanceUnorganisedScreen screen;
        screen.show();
        // The order matters, as position i is used both to show a tab and to check the key it
        // sends.
        const QStringList keys { QStringLiteral("summary"), QStringLiteral("sales"),
            QStringLiteral("expenses"), QStringLiteral("capital"), QStringLiteral("repayments"),
            QStringLiteral("transfers"), QStringLiteral("given") };
        QCOMPARE(screen.tabCount(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            screen.showTab(i);
            QWidget *tab = screen.tabPage(i);
            QTRY_COMPARE(shownOf(tab), AsyncValueViewBase::Shown::data);
            // A tab loads when it is first shown, so the last request belongs to the tab just
            // opened. The query is compared as a whole, including the order of its parts.
            QCOMPARE(app.server.lastRequest().rawQuery,
                QStringLiteral("tab=") + keys[i] + QStringLiteral("&page=1"));
            QStringList shown;
            // Collects the visible, non-empty labels, so a leftover row "x" or a heading would
            // make the list differ from the single expected text.
            for (QLabel *label : tab->findChildren<QLabel *>()) {
                if (label->isVisibleTo(tab) && !label->text().isEmpty()) {
                    shown << label->text();
                }
            }
            QCOMPARE(shown,
                QStringList { QStringLiteral("No start date is set, so every record is counted. "
                                             "Set one under \"Finance start date\".") });
            QVERIFY(!offersMore(tab));
        }
        // Tabs keep what they loaded.
        screen.showTab(0);
        // Going back to the first tab sends nothing, so the count stays at seven, one request per
        // tab.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kPath).size(), keys.size());
    }

    // An entry of "afterEachMore" describes the whole list after one press, so the number of
    // entries is also the number of presses.
    void loadMoreFollowsThePages_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withMeta");
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<QStringList>("afterEachMore"); // the labels' pages after each press
        QTest::newRow("no meta: one page") << "sales" << false << false << QStringList();
        QTest::newRow("1 of 3") << "sales" << true << false
                                << QStringList { QStringLiteral("1,2"), QStringLiteral("1,2,3") };
        // An empty first page is not the end of the list: "Load more" has to be offered because
        // the meta names three pages.
        QTest::newRow("an empty first page of 3")
            << "sales" << true << true
            << QStringList { QStringLiteral("2"), QStringLiteral("2,3") };
        // The meta names three pages here as well, but the summary has to ignore it and offer no
        // button.
        QTest::newRow("the summary never pages") << "summary" << true << false << QStringList();
    }

    void loadMoreFollowsThePages()
    {
        QFETCH(QString, key);
        QFETCH(bool, withMeta);
        QFETCH(bool, emptyFirst);
        QFETCH(QStringList, afterEachMore);
        TestApp app;
        answerPages(app.server, [withMeta, emptyFirst](int page) {
            // Only page 1 can be empty; later pages hold one row.
            const int rows = page == 1 && emptyFirst ? 0 : 1;
            return FakeReply::json(recordsPage(page, rows, withMeta ? meta(page, 3) : Json()));
        });
        std::unique_ptr<QWidget> tab = shownTab(key);
        QCOMPARE(labelsOf(tab.get()),
            emptyFirst ? QStringList() : QStringList { QStringLiteral("1.1") });
        for (const QString &pages : afterEachMore) {
            QVERIFY(offersMore(tab.get()));
            moreButton(tab.get())->click();
            QStringList expected;
            // Turns "1,2" into the labels "1.1" and "2.1", which also proves that new rows are
            // added after the old ones.
            for (const QString &page : pages.split(u',')) {
                expected << page + QStringLiteral(".1");
            }
            QTRY_COMPARE(labelsOf(tab.get()), expected);
        }
        QVERIFY(!offersMore(tab.get()));
        QStringList asked;
        for (const RecordedRequest &request : app.server.requests(QStringLiteral("GET"), kPath)) {
            asked << request.queryValue(QStringLiteral("page"));
        }
        // One request for the first page and one per press. "1 of 3" has two presses, so it asks
        // three times and ends with page "3"; a page asked twice would break the count.
        QCOMPARE(asked.size(), afterEachMore.size() + 1);
        QCOMPARE(asked.last(), QString::number(afterEachMore.size() + 1));
    }

    // The requests run in a fixed order: page 1, page 2, refresh, page 2 again, refresh. The
    // fourth is held until the fifth is out, so its rows arrive for a list that has been started
    // afresh and have to be dropped.
    void aRefreshShowsPageOneAloneAndDropsALatePage()
    {
        TestApp app;
        FakeServer &server = app.server;
        // Atomic, so the count stays correct on whatever thread the server runs the handler.
        std::atomic<int> secondPages { 0 };
        answerPages(server, [&server, &secondPages](int page) {
            // The counter goes up for page 2 only, so refreshes do not disturb it, and the first
            // "Load more" is answered at once.
            if (page == 2 && ++secondPages == 2) {
                // The second "Load more" answers only after the refresh asked for page 1.
                server.waitForRequests(5, std::chrono::seconds(5));
            }
            return FakeReply::json(recordsPage(page, 2, meta(page, 3)));
        });
        // `made` keeps ownership; `tab` is the same widget under the type that offers view() and
        // morePagesSeen().
        std::unique_ptr<QWidget> made = shownTab(QStringLiteral("expenses"));
        auto *tab = qobject_cast<UnorganisedTab *>(made.get());
        moreButton(tab)->click();
        QTRY_COMPARE(labelsOf(tab).size(), 4);
        tab->view().refresh();
        QTRY_COMPARE(labelsOf(tab), (QStringList { QStringLiteral("1.1"), QStringLiteral("1.2") }));
        // The rows can be right before the refresh has ended, so its end is awaited before the
        // next press.
        QTRY_VERIFY(!tab->view().isRefreshing());
        moreButton(tab)->click();
        // The held request has to be recorded as number 4 before the refresh starts. Otherwise the
        // refresh could take that place, and the two loads would not overlap as intended.
        QTRY_COMPARE(server.requests(QStringLiteral("GET"), kPath).size(), 4);
        tab->view().refresh();
        QTRY_COMPARE(server.requests(QStringLiteral("GET"), kPath).size(), 5);
        // Dropped pages are counted too. At 2 the late page has been handled, so the labels
        // compared below can no longer grow.
        QTRY_COMPARE(tab->morePagesSeen(), 2);
        QTRY_VERIFY(!tab->view().isRefreshing());
        QCOMPARE(labelsOf(tab), (QStringList { QStringLiteral("1.1"), QStringLiteral("1.2") }));
        // After the refresh the tab stands at page 1 of 3 again, so more is on offer.
        QVERIFY(offersMore(tab));
    }

    // Two ways for page 2 to fail: an error status, whose own message is shown, and a success
    // whose content cannot be used.
    void aFailedLoadMoreKeepsTheRows_data()
    {
        QTest::addColumn<QString>("secondPage");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused") << R"({"message":"Too many."})" << 429 << "Too many.";
        // A page without "data" does parse, as the "empty" row of aReplyOfTheWrongShapeFails
        // shows, but a later page has to bring its rows. There is no server message here, so the
        // general text is used.
        QTest::newRow("a later page without its rows")
            << R"({"start":"2025-03-01","meta":{"current_page":2,"last_page":2}})" << 200
            << "Something went wrong. Try again.";
    }

    void aFailedLoadMoreKeepsTheRows()
    {
        QFETCH(QString, secondPage);
        QFETCH(int, status);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        const Json second = Json::parse(secondPage.toStdString());
        answerPages(app.server, [second, status](int page) {
            if (page == 2) {
                return FakeReply::json(second, status);
            }
            return FakeReply::json(recordsPage(page, 1, meta(1, 2)));
        });
        // The tab is opened on the navigator because the failure is reported through a notice
        // there, which shownTab does not provide.
        auto *tab = new UnorganisedTab(QStringLiteral("given"));
        shown.navigator.open(tab);
        QTRY_COMPARE(tab->view().shown(), AsyncValueViewBase::Shown::data);
        moreButton(tab)->click();
        QTRY_VERIFY(shown.noticeShown(notice));
        // The button has to be free again, since its rows and its offer are kept for another try.
        QTRY_VERIFY(!moreButton(tab)->isBusy());
        QCOMPARE(labelsOf(tab), QStringList { QStringLiteral("1.1") });
        QVERIFY(offersMore(tab));
    }

    // "summary" tells the parser which kind of tab the reply is for; the rows about totals and a
    // line's figures set it. Missing or null "data" and "meta" are accepted, while a value of the
    // wrong type is not.
    void aReplyOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty") << "{}" << false << false;
        QTest::newRow("null data and meta") << R"({"data":null,"meta":null})" << false << false;
        QTest::newRow("rows not a list") << R"({"data":{}})" << false << true;
        QTest::newRow("a total that is no number")
            << R"({"totals":{"income":"5"}})" << true << true;
        QTest::newRow("a line's figure that is no number")
            << R"({"data":[{"capital":"1"}]})" << true << true;
        QTest::newRow("a page number that is no number")
            << R"({"meta":{"last_page":"3"}})" << false << true;
    }

    // The parsed page itself is of no interest, only whether JsonParseError is thrown.
    void aReplyOfTheWrongShapeFails()
    {
        QFETCH(QString, reply);
        QFETCH(bool, summary);
        QFETCH(bool, fails);
        bool failed = false;
        try {
            (void)UnorganisedPage::fromJson(Json::parse(reply.toStdString()), summary);
        } catch (const JsonParseError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    // One reply fills the three parts of the summary. Its records have no "date", so their details
    // begin with "—".
    void theSummaryShowsTotalsAccountsAndLines()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kPath,
            FakeReply::json({ { "start", "2025-03-01" }, { "start_label", "1 Mar 2025" },
                { "totals", { { "income", 5 }, { "capital", 7 }, { "Balance", -2 } } },
                { "accounts",
                    Json::array({ { { "name", "Cash" }, { "balance", 10 } },
                        { { "name", "Bank" }, { "counted_at_start", 1234.5 },
                            { "balance", 20 } } }) },
                { "data",
                    Json::array({ { { "label", "Tools" }, { "capital", 1 }, { "income", 2 },
                                      { "expenses", 3 }, { "balance", -4 } },
                        { { "label", "Books" }, { "balance", 9 } } }) },
                { "meta", meta(1, 3) } }));
        std::unique_ptr<QWidget> tab = shownTab(QStringLiteral("summary"));
        QCOMPARE(tab->findChild<QLabel *>(QStringLiteral("unorganisedLead"))->text(),
            QStringLiteral("Records from before 1 Mar 2025. Read-only."));
        QStringList totals;
        // The first label in a row is its title, so this compares the titles and their order, not
        // the figures.
        for (AdminRow *row : tab->findChild<QWidget *>(QStringLiteral("unorganisedTotals"))
                                 ->findChildren<AdminRow *>()) {
            totals << row->findChildren<QLabel *>().first()->text();
        }
        QCOMPARE(totals,
            (QStringList {
                QStringLiteral("Income"), QStringLiteral("Capital"), QStringLiteral("Balance") }));

        auto *accounts = tab->findChild<MoneyRecordList *>(QStringLiteral("unorganisedAccounts"));
        // The second argument asks for a sign and a matching colour. Accounts are read with false
        // and get the plain colour; lines are read with true.
        const auto recordAmount = &MoneyRecordList::amountOf;
        const auto recordDetail = [](const MoneyRecord &record) { return record.dayAndDetail(); };
        const MoneyRecord cash = accounts->records()[0].record;
        // Cash has neither a date nor a figure counted at the start, so nothing follows the dash.
        QCOMPARE(recordDetail(cash), QStringLiteral("—"));
        QCOMPARE(recordAmount(cash, false).color, QColor(ThemeColors::onSurface));
        // The 1234.5 is rounded up to 1,235 and joined to the dash with a middle dot.
        QCOMPARE(recordDetail(accounts->records()[1].record),
            QStringLiteral("— · counted TZS 1,235 at the start"));

        auto *lines = tab->findChild<MoneyRecordList *>(QStringLiteral("unorganisedRows"));
        const MoneyRecord tools = lines->records()[0].record;
        // The balance is left out of this detail because it is the row's amount, checked next: -4
        // becomes "-TZS 4" in the error colour.
        QCOMPARE(recordDetail(tools),
            QStringLiteral("— · Capital TZS 1 · Income TZS 2 · Expenses TZS 3"));
        QCOMPARE(recordAmount(tools, true),
            (admin_person_card::Amount { QStringLiteral("-TZS 4"), ThemeColors::error }));
        // A balance above zero gets a plus sign and the success colour.
        QCOMPARE(recordAmount(lines->records()[1].record, true),
            (admin_person_card::Amount { QStringLiteral("+TZS 9"), ThemeColors::successText }));
        // The reply says page 1 of 3, and still the summary offers no further page.
        QVERIFY(!offersMore(tab.get()));
    }
};

ZELQA_TEST(FinanceUnorganisedTest);
#include "finance_unorganised_test.moc"
