/*
 * Runs the customers, payments and devices tabs of the VPN admin screen against a fake server and
 * checks what the admin sees and which requests go out. Each test sets its replies first, then
 * opens a tab in a real window, waits for the rows, acts through clicks, keys or direct calls, and
 * compares rows, texts and request counts. Replies are built so that a row id or a total tells
 * which request produced it, which is how stale or repeated loads show up. Waits poll with the
 * QTRY macros because replies arrive through the event loop, while plain checks right after a call
 * test what must change at once.
 */
#include "core/await_signal.h"
#include "core/json.h"
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/vpn/admin_vpn_screen.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_customers_tab.h"
#include "features/admin/vpn/vpn_devices_tab.h"
#include "features/admin/vpn/vpn_payments_tab.h"
#include "features/admin/vpn/vpn_texts.h"
#include "support/app_window.h"
#include "support/held_reply.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/banner.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace vpn_list_test {

// These strings serve both to set a reply and to look up the recorded requests, so a test counts
// exactly the route it answered.
const QString kRead = QStringLiteral("GET");
const QString kDevices = QStringLiteral("/admin/vpn/devices");
const QString kCustomers = QStringLiteral("/admin/vpn/customers");
const QString kPayments = QStringLiteral("/admin/vpn/payments");

/// A page of two devices whose ids tell the filter's first letter and the page;
/// two pages, and a total that differs per page, so a total taken from a later
/// page shows.
FakeReply devicePage(const RecordedRequest &request)
{
    const int page = request.queryValue(QStringLiteral("page")).toInt();
    const QString filter = request.queryValue(QStringLiteral("filter"));
    // The filter "all" starts with 'a', which is 97, so page 1 gives base 97 * 100 + 10 = 9710 and
    // the ids 9711 and 9712; page 2 gives 9721 and 9722. The ids stay unique across pages and
    // across the filters used here only because those filters start with different letters.
    const int base = (filter.isEmpty() ? 0 : filter.at(0).unicode()) * 100 + page * 10;
    Json rows = Json::array();
    for (int i = 1; i <= 2; ++i) {
        rows.push_back({ { "id", base + i }, { "state", "offline" } });
    }
    return FakeReply::json({ { "data", rows },
        { "meta", { { "page", page }, { "last_page", 2 }, { "total", 40 + page } } } });
}

/// One pending payment of a customer, as the payments tab lists it.
FakeReply pendingPage(const RecordedRequest &)
{
    // A brace list of string-led pairs becomes a JSON object, so the extra pair of braces is what
    // makes "data" an array holding one object. Tests rely on these values: payment id 9 is part
    // of the approve path, customer 4 is the page that opens, and 1999 cents is read out as "USD
    // 19.99".
    return FakeReply::json({ { "data",
        { { { "id", 9 }, { "status", "pending" }, { "amount_cents", 1999 }, { "currency", "usd" },
            { "plan", "pro" },
            { "customer", { { "id", 4 }, { "email", "amina@example.com" } } } } } } });
}

/// The ids of the rows `tab` shows.
template <typename Row> QList<qint64> idsOf(const VpnListPage *tab)
{
    QList<qint64> shown;
    const QAbstractItemModel *rows = tab->model();
    // A tab without a model yields an empty list instead of a crash, so a polling check can call
    // this before the first rows exist.
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        shown << recordAt<Row>(rows->index(row, 0))->id.required();
    }
    return shown;
}

// The three overloads pick the record type from the static type of the pointer. Call them with the
// concrete tab, since a plain VpnListPage pointer matches none of them.
QList<qint64> ids(const VpnCustomersTab *tab)
{
    return idsOf<VpnCustomer>(tab);
}

QList<qint64> ids(const VpnDevicesTab *tab)
{
    return idsOf<VpnDevice>(tab);
}

QList<qint64> ids(const VpnPaymentsTab *tab)
{
    return idsOf<VpnPayment>(tab);
}

// A first load and a refresh are tracked separately, so both must be over. A running "load more"
// is not covered: tests read that from the button's busy state. Anything other than the loading
// state counts as settled, which is why callers usually check the rows in the same condition.
bool settled(const VpnListPage *tab)
{
    return tab->view().shown() != AsyncValueViewBase::Shown::loading && !tab->view().isRefreshing();
}

// Needs a tab that has a filter bar, which the customers tab does not, and an index within the
// chips. For devices the tests use 0 for all, 1 for online now, 2 for removed and 3 for errors.
QAbstractButton *chip(const VpnListPage *tab, int index)
{
    return tab->filterBar()->chips().at(index);
}

// Replaces the whole text and then applies it with Return. The key goes straight to the field, so
// the field does not need the focus first.
void search(VpnListPage *tab, const QString &text)
{
    tab->searchField()->setText(text);
    QTest::keyClick(tab->searchField(), Qt::Key_Return);
}

/// Tab `index` of a VPN screen shown in `window`.
template <typename Tab> Tab *vpnTab(AppWindow &window, int index)
{
    // The cast gives null when the page at `index` is of another type, so the tests check the
    // returned pointer before using it. The indexes passed by the helpers below must follow the
    // tab order of the screen.
    auto *screen = new AdminVpnScreen;
    window.navigator.open(screen);
    screen->tabs()->setCurrentIndex(index);
    return qobject_cast<Tab *>(screen->tabPage(index));
}

/// The customers tab of a VPN screen shown in `window`.
VpnCustomersTab *customersTab(AppWindow &window)
{
    return vpnTab<VpnCustomersTab>(window, 1);
}

/// The payments tab of a VPN screen shown in `window`.
VpnPaymentsTab *paymentsTab(AppWindow &window)
{
    return vpnTab<VpnPaymentsTab>(window, 2);
}

/// Tabs to the rows of `tab`; whether they took the keyboard.
bool tabToTheRows(AppWindow &window, VpnListPage *tab)
{
    window.navigator.activateWindow();
    // Qt reports a focus widget only while one of the application's windows has the focus, so the
    // loop below would have nothing to send keys to before the window is active.
    if (!QTest::qWaitForWindowActive(&window.navigator)) {
        return false;
    }
    tab->searchField()->setFocus();
    // The limit of 40 presses turns a list that Tab cannot reach into a failed check instead of an
    // endless loop.
    for (int presses = 0; presses < 40 && QApplication::focusWidget() != tab->list(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == tab->list();
}

/// The devices tab of a VPN screen shown in `window`.
VpnDevicesTab *devicesTab(AppWindow &window)
{
    return vpnTab<VpnDevicesTab>(window, 3);
}

} // namespace vpn_list_test

using namespace vpn_list_test;

// Qt Test runs each private slot as a test, except the one ending in _data, which supplies rows to
// its namesake. Every test builds its own TestApp and AppWindow, so replies and request counts
// start fresh. The app is declared first so that the window, destroyed in reverse order, goes
// while the server still exists.
class VpnListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyFirstPageShowsZeroTotalAboveTheEmptyText()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        // The reply has no "meta" at all, so the tab must come up with the zero total and a
        // missing last page by itself.
        app.server.on(kRead, kCustomers, FakeReply::json({ { "data", Json::array() } }));
        VpnCustomersTab *list = customersTab(window);
        QVERIFY(list);
        QTRY_VERIFY(list->totalLine()->isVisible());
        QCOMPARE(list->totalLine()->text(), QStringLiteral("0 total"));
        auto *empty = list->findChild<QLabel *>(QStringLiteral("emptyText"));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("No customers found."));
        // Both positions are mapped into the tab's coordinates, because the two labels need not
        // share a parent.
        QVERIFY(empty->mapTo(list, QPoint()).y() > list->totalLine()->mapTo(list, QPoint()).y());
        QCOMPARE(empty->contentsMargins().top(), 120);
        QCOMPARE(empty->font().pixelSize(), 12);
        QVERIFY(!list->filterBar());
        const RecordedRequest sent = app.server.requests(kRead, kCustomers).at(0);
        // The whole query is compared, order included, so a stray filter or an empty search
        // parameter would fail here.
        QCOMPARE(sent.query, (QList<std::pair<QString, QString>>({ { "page", "1" } })));
    }

    void loadMoreAppendsKeepsTheFirstTotalAndAChipStartsAgain()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, &devicePage);
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_COMPARE(ids(list), QList<qint64>({ 9711, 9712 })); // "all", page 1
        QuibButton *more = list->loadMoreButton();
        QVERIFY(more->isVisible());
        list->loadMore();
        // Checked without waiting: the button must turn busy inside loadMore itself, before the
        // event loop can deliver a reply.
        QVERIFY(more->isBusy());
        QTRY_COMPARE(ids(list), QList<qint64>({ 9711, 9712, 9721, 9722 }));
        // Page 2 reports 42, so 41 proves that the total of the first page was kept.
        QCOMPARE(list->totalLine()->text(), QStringLiteral("41 total"));
        QVERIFY(!more->isVisible()); // the last page is shown
        QCOMPARE(list->model()->rowCount(), 4);

        QTest::mouseClick(chip(list, 0), Qt::LeftButton); // the chip already chosen
        // Four rows were shown before the click, so falling back to two proves that the chosen
        // chip really loaded again and did not just stay as it was.
        QTRY_VERIFY(settled(list) && ids(list).size() == 2);
        QCOMPARE(ids(list), QList<qint64>({ 9711, 9712 }));
        QCOMPARE(
            app.server.requests(kRead, kDevices).constLast().queryValue(QStringLiteral("page")),
            QStringLiteral("1"));
        // The filter sent is "errors", whose first letter is 101, hence 101 * 100 + 10 + 1 = 10111
        // for the first row.
        QTest::mouseClick(chip(list, 3), Qt::LeftButton); // "With errors"
        QTRY_COMPARE(ids(list), QList<qint64>({ 10111, 10112 }));
        QCOMPARE(
            app.server.requests(kRead, kDevices).constLast().queryValue(QStringLiteral("filter")),
            QStringLiteral("errors"));
    }

    void searchGoesOnEnterAndClearsOnlyOnceApplied()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, &devicePage);
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && !ids(list).isEmpty());
        QAction *clear = list->searchField()->clearAction();

        // Blank text still triggers a load, the second after the opening one, but it must send no
        // "q" and must not offer the clear action.
        search(list, QStringLiteral("   "));
        QTRY_COMPARE(app.server.requests(kRead, kDevices).size(), 2);
        QVERIFY(app.server.requests(kRead, kDevices)
                    .constLast()
                    .queryValues(QStringLiteral("q"))
                    .isEmpty());
        QVERIFY(!clear->isVisible());

        list->searchField()->setText(QStringLiteral("amina"));
        // The key changes the field's text but applies nothing. Handling the pending events first
        // gives a request started by typing the chance to appear before the count is compared with
        // 2.
        QTest::keyClick(list->searchField(), Qt::Key_A); // typing alone
        QCoreApplication::processEvents();
        QCOMPARE(app.server.requests(kRead, kDevices).size(), 2);
        QVERIFY(!clear->isVisible());

        // The spaces around the text are trimmed before it is sent, and the search keeps the
        // current filter and starts at page 1.
        search(list, QStringLiteral("  amina@example.com "));
        QTRY_COMPARE(app.server.requests(kRead, kDevices).size(), 3);
        QCOMPARE(app.server.requests(kRead, kDevices).constLast().query,
            (QList<std::pair<QString, QString>>(
                { { "filter", "all" }, { "q", "amina@example.com" }, { "page", "1" } })));
        QVERIFY(clear->isVisible());

        // Clearing applies itself: the fourth request goes out with no Return pressed, and the
        // field and its clear action are reset along with it.
        clear->trigger();
        QTRY_COMPARE(app.server.requests(kRead, kDevices).size(), 4);
        QVERIFY(app.server.requests(kRead, kDevices)
                    .constLast()
                    .queryValues(QStringLiteral("q"))
                    .isEmpty());
        QVERIFY(list->searchField()->text().isEmpty());
        QVERIFY(!clear->isVisible());
    }

    void repliesOfOlderLoadsAreDropped()
    {
        TestApp app;
        AppWindow window;
        const HeldReply hold;
        // The counter is atomic and shared because the handler waits while the test's own thread
        // carries on, so the two run concurrently. Capturing the pointer by value keeps the
        // counter alive as long as the handler.
        auto sent = std::make_shared<std::atomic<int>>(0);
        app.server.on(kRead, kDevices, [hold, sent](const RecordedRequest &request) {
            // Holds back two kinds of request, the "removed" filter and every second page, while
            // the first pages of the other filters are answered at once.
            if (request.queryValue(QStringLiteral("filter")) == QLatin1String("removed")
                || request.queryValue(QStringLiteral("page")) == QLatin1String("2")) {
                hold.wait();
                ++*sent;
            }
            return devicePage(request);
        });
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 9711, 9712 }));

        // The three loads overlap on purpose: page 2 of "all" is held, then page 1 of "removed" is
        // held, and then "online" is answered at once and must win although it was asked for last.
        list->loadMore(); // its reply comes late
        QTest::mouseClick(chip(list, 2), Qt::LeftButton); // "Removed", slow
        list->loadMore(); // nothing while page 1 loads
        QTest::mouseClick(chip(list, 1), Qt::LeftButton); // "Online now"
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 11111, 11112 }));
        // Four requests: the opening load, page 2 of "all", "removed" and "online". The loadMore
        // called while "removed" was loading must not add a fifth.
        QCOMPARE(app.server.requests(kRead, kDevices).size(), 4);
        hold.release();
        // Two handlers were held, so a count of 2 means both have been let go.
        QTRY_COMPARE(sent->load(), 2);
        QTRY_VERIFY(settled(list) && !list->loadMoreButton()->isBusy());
        // Late rows would be easy to spot: 9721 and 9722 from page 2 of "all", or 11411 and 11412
        // from "removed". Only the "online" rows, from 'o' = 111, may remain.
        QCOMPARE(ids(list), QList<qint64>({ 11111, 11112 }));
        QCOMPARE(list->totalLine()->text(), QStringLiteral("41 total"));
        QCOMPARE(app.server.requests(kRead, kDevices).size(), 4);
    }

    void aFailedFirstPageShowsTheBoxWithoutTotal()
    {
        TestApp app;
        AppWindow window;
        app.server.on(
            kRead, kPayments, FakeReply::json({ { "message", "<b>VPN API</b> is down." } }, 422));
        VpnPaymentsTab *list = paymentsTab(window);
        QVERIFY(list);
        QTRY_VERIFY(list->errorBox());
        auto *box = qobject_cast<Banner *>(list->errorBox());
        QVERIFY(box);
        // The server's message must appear with its tags as typed. The plain text format checked
        // next keeps the label from rendering them as markup.
        QCOMPARE(box->textLabel()->text(), QStringLiteral("<b>VPN API</b> is down."));
        QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!list->totalLine()->isVisible());
        // The screen's overview is read too, and may come last: the list's own is looked up.
        QCOMPARE(app.server.requests(kRead, kPayments).constFirst().query,
            (QList<std::pair<QString, QString>>({ { "status", "review" }, { "page", "1" } })));

        // Setting the route again replaces its reply, so the refresh below succeeds where the
        // first load failed. The error box must then go and the total line come back, even though
        // the list is empty.
        app.server.on(kRead, kPayments, FakeReply::json({ { "data", Json::array() } }));
        list->view().refresh(); // F5 and the tab's refresh button
        QVERIFY(list->view().isRefreshing());
        QTRY_VERIFY(!list->view().isRefreshing());
        QVERIFY(!list->errorBox());
        QVERIFY(list->totalLine()->isVisible());
    }

    void f5ReloadsOnceThroughTheTabsRefresh()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, &devicePage);
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list).size() == 2);
        window.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
        list->searchField()->setFocus();
        QTRY_VERIFY(list->searchField()->hasFocus());
        // Starts at 2 because opening the tab already sent one request, so `press` is also the
        // expected total. A key handled twice, by the screen and by the tab, would give 3 on the
        // first pass.
        for (int press = 2; press <= 3; ++press) {
            QTest::keyClick(list->searchField(), Qt::Key_F5);
            QVERIFY(list->view().isRefreshing());
            QTRY_VERIFY(!list->view().isRefreshing());
            QCOMPARE(app.server.requests(kRead, kDevices).size(), press);
        }
    }

    void aFailedLoadMoreKeepsTheRows()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, [](const RecordedRequest &request) {
            // Only the second page fails, which separates a failed "load more" from a failed first
            // load: the error shows as a notice, not as the error box.
            if (request.queryValue(QStringLiteral("page")) == QLatin1String("2")) {
                return FakeReply::json({ { "message", "Try again later." } }, 422);
            }
            return devicePage(request);
        });
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list).size() == 2);
        list->loadMore();
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Try again later.")));
        QTRY_VERIFY(!list->loadMoreButton()->isBusy());
        QCOMPARE(ids(list), QList<qint64>({ 9711, 9712 }));
        // The button must stay, no longer busy, so that the admin can ask for the same page again.
        QVERIFY(list->loadMoreButton()->isVisible());
        QVERIFY(!list->errorBox());
    }

    void aTabSwitchFetchesNothing()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        app.server.on(kRead, kDevices, &devicePage);
        app.server.on(kRead, kCustomers, FakeReply::json({ { "data", Json::array() } }));
        // Builds the screen here instead of through the helpers because the test switches tabs
        // later and needs the screen itself.
        auto *screen = new AdminVpnScreen;
        window.navigator.open(screen);
        screen->tabs()->setCurrentIndex(3);
        auto *devices = qobject_cast<VpnDevicesTab *>(screen->tabPage(3));
        QVERIFY(devices);
        QTRY_VERIFY(settled(devices) && ids(devices).size() == 2);
        devices->loadMore();
        QTRY_COMPARE(ids(devices).size(), 4);
        screen->tabs()->setCurrentIndex(1);
        QTRY_COMPARE(app.server.requests(kRead, kCustomers).size(), 1);
        screen->tabs()->setCurrentIndex(3);
        // The same page object must come back, with its four rows, so the tab was kept and not
        // built anew.
        QCOMPARE(screen->tabPage(3), devices);
        QCOMPARE(ids(devices).size(), 4);
        // Only the two loads made earlier, page 1 and page 2; going back to the tab must add none.
        QCOMPARE(app.server.requests(kRead, kDevices).size(), 2);
    }

    void closingACustomersPageReloadsFromPageOne()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        app.server.on(kRead, kCustomers, [](const RecordedRequest &request) {
            const int page = request.queryValue(QStringLiteral("page")).toInt();
            // Page 1 gives the ids 1 and 11, page 2 gives 2 and 12. The meta names a last page but
            // no total.
            return FakeReply::json({ { "data", { { { "id", page } }, { { "id", 10 + page } } } },
                { "meta", { { "page", page }, { "last_page", 2 } } } });
        });
        VpnCustomersTab *list = customersTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list).size() == 2);
        list->loadMore();
        QTRY_COMPARE(ids(list), QList<qint64>({ 1, 11, 2, 12 }));
        // Four rows are shown by now, so the total line is not a running count of the rows; it
        // keeps its value when a page is added.
        QCOMPARE(list->totalLine()->text(), QStringLiteral("2 total"));
        CardListView *rows = list->list();
        // An item view takes its mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the centre of the row can be used directly.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
            rows->visualRect(rows->model()->index(0, 0)).center());
        // The VPN screen sits at depth 2, so 3 means that the customer's page has opened on top of
        // it.
        QTRY_COMPARE(window.navigator.depth(), 3);
        window.navigator.pop();
        // The third request is the reload caused by closing the page, after page 1 and page 2. The
        // list then holds page 1 alone, and "load more" is offered again.
        QTRY_COMPARE(app.server.requests(kRead, kCustomers).size(), 3);
        QTRY_COMPARE(ids(list), QList<qint64>({ 1, 11 }));
        // The list's own request, whatever the closed page sent.
        QCOMPARE(app.server.requests(kRead, kCustomers).last().queryValue(QStringLiteral("page")),
            QStringLiteral("1"));
        // isHidden looks only at the button's own state, so the check does not depend on whether
        // its parents are on screen.
        QVERIFY(!list->loadMoreButton()->isHidden());
    }

    void aSearchAppliedAgainReloadsTheCustomers()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        app.server.on(kRead, kCustomers, FakeReply::json({ { "data", Json::array() } }));
        VpnCustomersTab *list = customersTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list));
        // The opening load is request 1, and the loop expects 2 and then 3. Applying the same text
        // a second time must therefore load again and not be skipped as unchanged.
        for (const int sent : { 2, 3 }) {
            list->searchField()->setText(QStringLiteral(" amina "));
            QTest::keyClick(list->searchField(), Qt::Key_Return);
            QTRY_COMPARE(app.server.requests(kRead, kCustomers).size(), sent);
            QCOMPARE(app.server.requests(kRead, kCustomers).constLast().query,
                (QList<std::pair<QString, QString>>({ { "q", "amina" }, { "page", "1" } })));
        }
        QVERIFY(list->searchField()->clearAction()->isVisible());
    }

    void afterAReloadACardFetchesItsOwnPaymentsProof()
    {
        TestApp app;
        AppWindow window;
        std::atomic<int> calls { 0 };
        app.server.on(kRead, kPayments, [&calls](const RecordedRequest &) {
            // The first load lists payment 9 and each later one payment 10, so after the refresh a
            // different payment stands in the same row.
            const int id = ++calls == 1 ? 9 : 10;
            return FakeReply::json({ { "data",
                { { { "id", id }, { "status", "pending" }, { "has_proof", true } } } } });
        });
        for (const int id : { 9, 10 }) {
            // The picture's width encodes the payment: 8 * 9 = 72 pixels for payment 9 and 8 * 10
            // = 80 for payment 10. A width of 80 below proves that the card did not reuse the
            // picture of the payment it replaced.
            app.server.on(kRead, QStringLiteral("/admin/vpn/payments/%1/proof").arg(id),
                FakeReply::raw(pngBytes(QSize(8 * id, 8)), "image/png"));
        }
        VpnPaymentsTab *list = paymentsTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 9 }));
        list->view().refresh();
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 10 }));
        QTRY_VERIFY(!list->proofs()->image(QStringLiteral("10")).isNull());
        QCOMPARE(list->proofs()->image(QStringLiteral("10")).width(), 80);
        // The row must also be laid out again once the picture arrives, so that it makes room for
        // it.
        QTRY_COMPARE(list->rowLayout(0).picture.height(), admin_person_card::kPictureHeight);
    }

    void anEmptyListSaysSoAsANote()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, FakeReply::json({ { "data", Json::array() } }));
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        auto *empty = list->findChild<QLabel *>(QStringLiteral("emptyText"));
        QTRY_VERIFY(empty->isVisible());
        // The same spacing and text size as the empty customers list, so the tabs' empty notes
        // look alike.
        QCOMPARE(empty->contentsMargins().top(), 120);
        QCOMPARE(empty->font().pixelSize(), 12);
    }

    // Actions belong to the screen, not to the card that asked: a reload that rebuilds the
    // cards while the prompt is open loses nothing the admin confirmed.
    void aConfirmedApproveOutlivesItsCard()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kPayments, &pendingPage);
        const QString approve = QStringLiteral("/admin/vpn/payments/9/approve");
        app.server.on(
            QStringLiteral("POST"), approve, FakeReply::json({ { "message", "VPN is on." } }));
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        VpnPaymentsTab *list = paymentsTab(window);
        // The null check sits inside the polled condition because it must come before the first
        // use of `list`.
        QTRY_VERIFY(list && settled(list) && ids(list) == QList<qint64>({ 9 }));
        QCOMPARE(list->rowLayout(0).buttons.size(), 3); // "Open customer", "Approve", "Reject"
        // The row's buttons are painted by the list and are not widgets, so the click goes to the
        // viewport at the centre of the second button, "Approve".
        QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {},
            list->rowLayout(0).buttons.at(1).center());
        QTRY_VERIFY(window.sheet());

        // The reload falls between opening the prompt and confirming it. Waiting for the second
        // request makes sure the cards were fetched again before the confirm button is pressed.
        list->view().refresh(); // another action's reload, say
        QTRY_VERIFY(settled(list));
        QTRY_COMPARE(app.server.requests(kRead, kPayments).size(), 2);
        window.press("promptConfirm");

        QTRY_VERIFY(window.noticeShown(QStringLiteral("VPN is on.")));
        QCOMPARE(app.server.requests(QStringLiteral("POST"), approve).size(), 1);
        // The approval must load the list once more by itself: the opening load, the refresh
        // above, and this one.
        QTRY_COMPARE(app.server.requests(kRead, kPayments).size(), 3);
    }

    void tabReachesACustomerAndEnterOpensIt_data()
    {
        // The id column holds JSON and not a number, so one row can carry the number 4 and the
        // other the text "4".
        QTest::addColumn<Json>("id");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a numeric id opens") << Json(4) << true;
        // A customer without a numeric id has no page to open.
        QTest::newRow("an id as text does not") << Json("4") << false;
    }

    void tabReachesACustomerAndEnterOpensIt()
    {
        QFETCH(Json, id);
        QFETCH(bool, opens);
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kCustomers,
            FakeReply::json({ { "data",
                { { { "id", id }, { "email", "amina@example.com" }, { "name", "Amina" } } } } }));
        app.server.on(kRead, QStringLiteral("/admin/vpn/customers/4"),
            FakeReply::json({ { "customer", { { "id", 4 } } } }));
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        VpnCustomersTab *list = customersTab(window);
        QVERIFY(list);
        // Counts rows instead of reading ids, because the second data row has no numeric id to
        // read.
        QTRY_VERIFY(settled(list) && list->model()->rowCount() == 1);
        QWidget *screen = window.navigator.top();

        window.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
        list->searchField()->setFocus();
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != list->list();
             ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), list->list());
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list->list())->child(0);
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("amina@example.com, No plan, Amina"));
        // A row that opens a page is announced as a button with a press action, and one that does
        // not as a plain list item without it, so assistive tools offer only what works.
        QCOMPARE(row->role(), opens ? QAccessible::Button : QAccessible::ListItem);
        QCOMPARE(row->actionInterface()->actionNames().contains(
                     QAccessibleActionInterface::pressAction()),
            opens);
        list->list()->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list->list(), Qt::Key_Return);
        if (opens) {
            QTRY_VERIFY(qobject_cast<VpnCustomerScreen *>(window.navigator.top()));
            QCOMPARE(qobject_cast<VpnCustomerScreen *>(window.navigator.top())->customerId(), 4);
        } else {
            // Nothing should happen, so there is nothing to wait for: the pending events are
            // handled and the top screen must still be the same one.
            QCoreApplication::processEvents();
            QCOMPARE(window.navigator.top(), screen);
        }
    }

    void tabReachesADeviceAndArrowsReachItsButton()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kDevices, &devicePage);
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list).size() == 2);
        QWidget *screen = window.navigator.top();

        window.navigator.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
        list->searchField()->setFocus();
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != list->list();
             ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), list->list());
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list->list())->child(0);
        QVERIFY(row);
        // devicePage sends only an id and a state, so every other part of this name is the text
        // used when a value is missing.
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Device, Offline, never seen · —"));
        QCOMPARE(row->role(), QAccessible::ListItem);
        // Without a customer in the reply there is no "Open customer" button, so "Remove" is the
        // only one and a single Right reaches it.
        QCOMPARE(list->rowLayout(0).buttons.size(), 1); // "Remove"
        list->list()->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list->list(), Qt::Key_Return); // a device opens nothing
        QCoreApplication::processEvents();
        QCOMPARE(window.navigator.top(), screen);
        QVERIFY(!window.sheet());
        // With no button chosen, Return acts on the card itself; after Right it presses the chosen
        // button, which here asks for confirmation first.
        QTest::keyClick(list->list(), Qt::Key_Right);
        QTest::keyClick(list->list(), Qt::Key_Return);
        QTRY_VERIFY(window.sheet());
    }

    // The painted buttons of a row are off while its action sends; the list then loads again.
    void aPressWhileARowIsBusySendsNothing()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        // The "removed" state turns the action into "Allow again", and the customer adds "Open
        // customer" before it, so the row has two buttons.
        app.server.on(kRead, kDevices,
            FakeReply::json({ { "data",
                { { { "id", 31 }, { "state", "removed" },
                    { "customer", { { "id", 4 }, { "email", "amina@example.com" } } } } } } }));
        const QString allow = QStringLiteral("/admin/vpn/devices/31/allow");
        // The reply carries no message, so the notice must fall back to "Done.".
        app.server.on(QStringLiteral("POST"), allow, FakeReply::json(Json::array()));
        VpnDevicesTab *list = devicesTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 31 }));
        QCOMPARE(list->rowLayout(0).buttons.size(), 2); // "Open customer", "Allow again"

        CardListView *rows = list->list();
        rows->setFocus();
        rows->setCurrentIndex(list->model()->index(0, 0));
        // The first Right chooses "Open customer" and the second "Allow again". The keys that
        // follow are sent back to back with no waiting between them, so the later ones meet a row
        // whose action is still being sent.
        QTest::keyClick(rows, Qt::Key_Right);
        QTest::keyClick(rows, Qt::Key_Right);
        QTest::keyClick(rows, Qt::Key_Return); // "Allow again"
        QTest::keyClick(rows, Qt::Key_Return); // again, while it sends
        QTest::keyClick(rows, Qt::Key_Left);
        QTest::keyClick(rows, Qt::Key_Return); // "Open customer", while it sends
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Done.")));
        QCOMPARE(app.server.requests(QStringLiteral("POST"), allow).size(), 1);
        // Depth 2 is still the VPN screen, so the "Open customer" press was ignored as well. The
        // list has loaded twice in the end: on opening and after the action.
        QCOMPARE(window.navigator.depth(), 2);
        QTRY_COMPARE(app.server.requests(kRead, kDevices).size(), 2);
    }

    void tabReachesAPaymentAndArrowsReachItsButtons()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kRead, kPayments, &pendingPage);
        app.server.on(kRead, QStringLiteral("/admin/vpn/customers/4"),
            FakeReply::json({ { "customer", { { "id", 4 } } } }));
        app.server.on(kRead, QStringLiteral("/admin/vpn"), FakeReply::json(Json::object()));
        VpnPaymentsTab *list = paymentsTab(window);
        QVERIFY(list);
        QTRY_VERIFY(settled(list) && ids(list) == QList<qint64>({ 9 }));
        QWidget *screen = window.navigator.top();

        QVERIFY(tabToTheRows(window, list));
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list->list())->child(0);
        QVERIFY(row);
        // The name is built from the pendingPage values: 1999 cents in "usd" reads "USD 19.99" and
        // "pro" becomes "PRO". The gap and the dash at the end stand where the reply has no value.
        QCOMPARE(row->text(QAccessible::Name),
            QStringLiteral("amina@example.com, USD 19.99, Pending, PRO ·  · —"));
        QCOMPARE(row->role(), QAccessible::ListItem);
        QVERIFY(!row->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        list->list()->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list->list(), Qt::Key_Return); // a payment opens nothing
        QCoreApplication::processEvents();
        QCOMPARE(window.navigator.top(), screen);
        // Unlike a customer's row, the payment opens nothing by itself; its customer is reached
        // through the first button, and the page must be that of customer 4.
        QTest::keyClick(list->list(), Qt::Key_Right); // "Open customer"
        QTest::keyClick(list->list(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<VpnCustomerScreen *>(window.navigator.top()));
        QCOMPARE(qobject_cast<VpnCustomerScreen *>(window.navigator.top())->customerId(), 4);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included at
// the end, after the class definition.
ZELQA_TEST(VpnListTest);
#include "vpn_list_test.moc"
