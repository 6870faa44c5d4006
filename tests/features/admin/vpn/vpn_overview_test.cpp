/*
 * Drives the VPN overview tab, its order cards and the admin screen that holds it, with JSON in
 * the shape the server sends. Many tests build the page straight from a parsed reply, with no
 * network, and read back its tiles, labels and badges. Order cards are read through the delegate's
 * shape, which turns a record into title, lines, badge and buttons, so nothing has to be painted.
 * The remaining tests put canned replies on a fake server, open the tab and wait for what follows.
 * There, a reply must be registered before the step that requests it, and the TestApp is created
 * before any widget that loads through it.
 */
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/admin_row.h"
#include "features/admin/vpn/admin_vpn_screen.h"
#include "features/admin/vpn/vpn_overview_tab.h"
#include "features/admin/vpn/vpn_texts.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/banner.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/stat_grid.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace vpn_overview_test {

const QString kOverview = QStringLiteral("/admin/vpn");

// Wraps revenue, rates and the pending count in the nesting the overview reply uses. The revenue
// is keyed by currency code, each entry holding `cents` and `count`.
Json revenueReply(Json revenue, Json rates, Json pending)
{
    Json payments = { { "revenue_this_month", std::move(revenue) } };
    // A null `pending` leaves the key out instead of sending null, so the rows that pass Json()
    // also check that a missing count reads as "0 waiting".
    if (!pending.is_null()) {
        payments["pending"] = pending;
    }
    return { { "stats", { { "payments", payments } } }, { "rates", std::move(rates) } };
}

// A confirmed order that failed to activate and may be retried. It has no customer email, which is
// why its card shows "—" on that line; tests change single keys of this order to reach the other
// states.
Json retryableOrder()
{
    return { { "id", 41 }, { "order_number", "VT-1" }, { "status", "confirmed" },
        { "activated", false }, { "activation_error", "No answer" }, { "activation_attempts", 2 },
        { "can_retry", true }, { "plan", "Monthly" }, { "plan_code", "monthly" } };
}

/// The texts of the plain labels under `widget`, in order, blanks dropped.
QStringList texts(const QWidget *widget)
{
    QStringList shown;
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            shown << label->text();
        }
    }
    return shown;
}

// Matches the whole text, not a part of it, and returns null when no label has it, so tests can
// also use it to check that something is absent.
QLabel *labelWith(const QWidget *widget, const QString &text)
{
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

using OrderCards = AdminCardColumn<VpnOrder>;
// Serves both as the expected button name and as the name handed to pressButton, so a renamed
// button has to be changed here too.
const QString kRetry = QStringLiteral("Retry activation");

AdminCardDelegate<VpnOrder> &orderCardsOf(const OrderCards &cards)
{
    // The cast is unchecked: it holds only while the column's item delegate is an
    // AdminCardDelegate for this same record type.
    return *static_cast<AdminCardDelegate<VpnOrder> *>(cards.itemDelegate());
}

// Reads the first record, so the column must hold at least one order, and that order must have a
// badge because the result is dereferenced directly.
QString orderBadge(const OrderCards &cards)
{
    return orderCardsOf(cards).shape().cornerBadge(cards.records().at(0))->text;
}

/// The first card's title and lines.
QStringList orderLines(const OrderCards &cards)
{
    const auto &shape = orderCardsOf(cards).shape();
    const VpnOrder &order = cards.records().at(0);
    QStringList shown { shape.title(order) };
    for (const admin_person_card::Line &line : shape.subtitle(order)) {
        shown << line.text;
    }
    return shown;
}

// Gives the names in the order the shape offers them; an empty list means the card has no button
// at all, which differs from a button that is disabled.
QStringList orderButtons(const OrderCards &cards)
{
    QStringList names;
    for (const admin_person_card::Button &button :
        orderCardsOf(cards).shape().buttons(cards.records().at(0))) {
        names << button.name;
    }
    return names;
}

/// Whether the first card's retry may be pressed (not busy).
bool retryFree(const OrderCards &cards)
{
    const auto buttons = orderCardsOf(cards).shape().buttons(cards.records().at(0));
    // An absent button counts as not free. Index 0 is the retry because it is the only button
    // these cards are expected to offer.
    return !buttons.isEmpty() && buttons.at(0).look.enabled;
}

// Presses by model index and button name instead of by mouse position, so the card needs no layout
// or visible window.
void pressRetry(OrderCards &cards)
{
    cards.pressButton(cards.model()->index(0, 0), kRetry);
}

} // namespace vpn_overview_test

using namespace vpn_overview_test;

// Qt Test runs the private slots as tests. A slot ending in `_data` supplies the rows for the slot
// of the same name, which then runs once per row.
class VpnOverviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void revenue_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("note");
        // Rates are units of a currency for one shilling, so an amount is divided by its rate: 1
        // dollar / 0.0004 = 2,500 shillings.
        const Json usdRate = { { "USD", 0.0004 } };
        // 50,000,000 cents / 100 = 500,000 shillings. Nothing was converted, so the value carries
        // no "≈".
        QTest::newRow("shillings only") << revenueReply(
            { { "tzs", { { "cents", 50000000 }, { "count", 3 } } } }, Json::object(), Json())
                                        << "TSh 500,000"
                                        << "3 paid · 0 waiting"
                                        << "TZS 500,000";
        // 2,000 cents are 20 dollars, and 20 / 0.0004 = 50,000 shillings; with the 100,000 paid in
        // shillings that makes 150,000. The payment counts add up across currencies, 1 + 2 = 3,
        // while the note keeps the two amounts apart.
        QTest::newRow("dollars converted")
            << revenueReply({ { "tzs", { { "cents", 10000000 }, { "count", 1 } } },
                                { "usd", { { "cents", 2000 }, { "count", 2 } } } },
                   usdRate, 2)
            << "≈ TSh 150,000"
            << "3 paid · 2 waiting"
            << "TZS 100,000 + USD 20.00";
        // Money without a rate adds nothing to the total, but its payment is still counted and its
        // amount still stands in the note. The "≈" marks the total as inexact even though it is 0.
        QTest::newRow("yuan without a rate")
            << revenueReply({ { "cny", { { "cents", 9900 }, { "count", 1 } } } }, usdRate, Json())
            << "≈ TSh 0"
            << "1 paid · 0 waiting"
            << "CNY 99.00";
        // No revenue at all gives a plain zero without "≈", and no note text.
        QTest::newRow("nothing yet") << revenueReply(Json::object(), usdRate, Json()) << "TSh 0"
                                     << "0 paid · 0 waiting" << QString();
        // Currency keys are matched by case: "TZS" is not taken for the shilling key "tzs", so it
        // needs a rate and finds none. The note still prints 100,000 cents as 1,000, and the count
        // of 1.9 is cut to 1, not rounded to 2.
        QTest::newRow("upper-case code finds no rate") << revenueReply(
            { { "TZS", { { "cents", 100000 }, { "count", 1.9 } } } }, Json::object(), Json())
                                                       << "≈ TSh 0"
                                                       << "1 paid · 0 waiting"
                                                       << "TZS 1,000";
    }

    void revenue()
    {
        QFETCH(Json, reply);
        QFETCH(QString, value);
        QFETCH(QString, hint);
        QFETCH(QString, note);
        // The built page has no parent here, so the unique_ptr owns it and deletes its children
        // with it.
        std::unique_ptr<QWidget> page(VpnOverviewTab::build(VpnOverview::fromJson(reply)));
        auto *grid = page->findChild<StatGrid *>(QStringLiteral("vpnStats"));
        QVERIFY(grid);
        // Revenue is the fourth tile. The label is compared first, so a changed tile order fails
        // there and not on a puzzling value.
        const StatTile &revenue = grid->stats().at(3);
        QCOMPARE(revenue.label, QStringLiteral("Revenue this month"));
        QCOMPARE(revenue.value, value);
        QCOMPARE(revenue.hint.value_or(QString()), hint);
        auto *shown = page->findChild<QLabel *>(QStringLiteral("vpnRevenueNote"));
        // A missing note label and an empty one both pass as "no note", since QString() compares
        // equal to an empty text.
        QCOMPARE(shown ? shown->text() : QString(), note);
    }

    void statsShowCountsOnlineRowsPaymentsAndNodes()
    {
        // Ninety minutes back must read "1 hour ago". Being half an hour away from either full
        // hour, the text does not change if the test runs slowly.
        const QString connected
            = QDateTime::currentDateTimeUtc().addSecs(-90 * 60).toString(Qt::ISODate);
        // `suspended` is left out and must show as 0. `expired` is sent as 2.0 and keeps its
        // decimal in the tile, so counts are shown as the server wrote them.
        const Json stats = {
            { "online_now",
                { { "devices", 3 }, { "customers", 2 },
                    { "list",
                        { { { "customer", "amina@example.com" }, { "platform", "android" },
                            { "protocol", "wireguard" },
                            { "connected_since", connected.toStdString() } } } } } },
            { "subscriptions", { { "active", 7 }, { "expiring_3d", 1 }, { "expired", 2.0 } } },
            { "customers", 12 },
            { "recent_payments",
                { { { "customer", "chen@example.com" }, { "plan", "Yearly" },
                    { "amount_cents", 4000 }, { "currency", "usd" }, { "provider", "Card" },
                    { "status", "failed" } } } },
            { "nodes", { { { "name", "Dar 1" }, { "status", "online" } } } }
        };
        std::unique_ptr<QWidget> page(
            VpnOverviewTab::build(VpnOverview::fromJson(Json { { "stats", stats } })));
        auto *grid = page->findChild<StatGrid *>(QStringLiteral("vpnStats"));
        QVERIFY(grid);
        QStringList tiles;
        for (const StatTile &card : grid->stats()) {
            tiles << card.label + u'|' + card.value + u'|' + card.hint.value_or(QString());
        }
        // Just the first three tiles are compared; the fourth, revenue, has its own test with data
        // rows.
        QCOMPARE(tiles.mid(0, 3),
            QStringList(
                { "Using the VPN now|3|2 customers", "Active subscriptions|7|1 end within 3 days",
                    "All customers|12|2.0 expired · 0 suspended" }));
        const auto rows = page->findChildren<AdminRow *>();
        // The reply has one connected device, one payment and one node, yet just one AdminRow is
        // expected: payments and nodes are not built from that widget.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->captionLabel()->text(), QStringLiteral("amina@example.com"));
        // The platform gets a capital letter, while the protocol is shown as it was sent.
        QCOMPARE(rows[0]->valueLabel()->text(), QStringLiteral("Android · wireguard · 1 hour ago"));
        // 4,000 cents become 40.00, and the lower-case currency code is put in capitals.
        QVERIFY(labelWith(page.get(), QStringLiteral("Yearly · USD 40.00 · Card")));
        const auto badges = page->findChildren<QuibBadge *>();
        QCOMPARE(badges.size(), 2);
        // The badges are told apart by their order among the page's children, so payments must be
        // built before nodes for these two checks to hold.
        QCOMPARE(badges[0]->appearance(), QuibAppearance::danger); // failed payment
        QCOMPARE(badges[1]->appearance(), QuibAppearance::success); // node online
        QVERIFY(labelWith(page.get(), QStringLiteral("NODES")));
    }

    void emptyListsSayNothingYet()
    {
        // `online_now` is missing altogether while the other two lists are empty, and both cases
        // must work. Connections and payments each say that there is nothing, but the nodes
        // section disappears together with its heading.
        std::unique_ptr<QWidget> page(VpnOverviewTab::build(VpnOverview::fromJson(Json {
            { "stats", { { "recent_payments", Json::array() }, { "nodes", Json::array() } } } })));
        QVERIFY(labelWith(page.get(), QStringLiteral("Nobody is connected right now.")));
        QVERIFY(labelWith(page.get(), QStringLiteral("No payments yet.")));
        QVERIFY(!labelWith(page.get(), QStringLiteral("NODES")));
    }

    void withoutStatsOnlyTheErrorAndOrdersShow()
    {
        // Without `stats` the tiles and the online section are left out entirely instead of
        // showing zeros. Null `orders` reads as an empty list, so the orders section still appears
        // with its own message.
        std::unique_ptr<QWidget> page(VpnOverviewTab::build(VpnOverview::fromJson(
            Json { { "error", "<b>Node API down</b>" }, { "orders", nullptr } })));
        auto *box = page->findChild<Banner *>(QStringLiteral("vpnErrorBox"));
        QVERIFY(box);
        QCOMPARE(box->textLabel()->text(), QStringLiteral("<b>Node API down</b>"));
        // The error text comes from the server, so its tags must be shown as characters and not
        // rendered as formatting.
        QCOMPARE(box->textLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!page->findChild<StatGrid *>());
        QVERIFY(!labelWith(page.get(), QStringLiteral("ONLINE RIGHT NOW")));
        QVERIFY(labelWith(page.get(), QStringLiteral("No VPN orders yet.")));
    }

    void orderCard_data()
    {
        QTest::addColumn<Json>("order");
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("retry");
        Json active = retryableOrder();
        active.update({ { "activated", true }, { "expires_at", nullptr } });
        // The order still carries "No answer", but once activated it shows neither that line nor
        // the "Not activated" badge. The null end date adds no "Until" line, and the retry stays
        // because `can_retry` is still true.
        QTest::newRow("active beats an error")
            << active << true << "Active" << QStringList({ "#VT-1", "—", "Monthly (monthly)" })
            << true;
        QTest::newRow("failed, with attempts")
            << retryableOrder() << true << "Not activated"
            << QStringList({ "#VT-1", "—", "Monthly (monthly)", "No answer (2 attempts)" }) << true;
        // `can_manage` is for the viewer and `can_retry` for the order; both are needed for the
        // button. The card's text does not depend on either.
        QTest::newRow("no retry without can_manage")
            << retryableOrder() << false << "Not activated"
            << QStringList({ "#VT-1", "—", "Monthly (monthly)", "No answer (2 attempts)" })
            << false;
        Json server = retryableOrder();
        server["can_retry"] = 1;
        // The number 1 is not accepted as true, so a loosely typed reply hides the button instead
        // of offering it.
        QTest::newRow("can_retry must be true")
            << server << true << "Not activated"
            << QStringList({ "#VT-1", "—", "Monthly (monthly)", "No answer (2 attempts)" })
            << false;
        const Json waiting = { { "order_number", "VT-2" }, { "status", "pending" },
            { "customer_email", "juma@example.com" }, { "plan", "Yearly" },
            { "activation_error", "ignored" } };
        // A pending order hides its activation error, since payment comes first. The missing plan
        // code is spelled out on the card, and the email takes the place of the dash.
        QTest::newRow("waiting, no plan code")
            << waiting << true << "Waiting for payment"
            << QStringList({ "#VT-2", "juma@example.com", "Yearly (no VPN plan code!)" }) << false;
    }

    void orderCard()
    {
        QFETCH(Json, order);
        QFETCH(bool, canManage);
        QFETCH(QString, badge);
        QFETCH(QStringList, lines);
        QFETCH(bool, retry);
        const std::unique_ptr<OrderCards> cards(
            VpnOverviewTab::orderCards({ VpnOrder::fromJson(order) }, canManage));
        QCOMPARE(orderBadge(*cards), badge);
        QCOMPARE(orderLines(*cards), lines);
        // Compares the whole list, so an unexpected extra button fails the test as well.
        QCOMPARE(orderButtons(*cards), retry ? QStringList { kRetry } : QStringList());
    }

    void anActiveOrderShowsItsEnd()
    {
        Json order = retryableOrder();
        order.update({ { "activated", true }, { "expires_at", "2026-01-31T10:00:00" } });
        const std::unique_ptr<OrderCards> cards(
            VpnOverviewTab::orderCards({ VpnOrder::fromJson(order) }, false));
        // The date has no time zone and is printed with the same clock time. The viewer cannot
        // manage orders here, which must not hide the end date.
        QVERIFY(orderLines(*cards).contains(QStringLiteral("Until 31 Jan 2026 10:00")));
    }

    void anActivationErrorIsRed()
    {
        const std::unique_ptr<OrderCards> cards(
            VpnOverviewTab::orderCards({ VpnOrder::fromJson(retryableOrder()) }, true));
        const auto lines = orderCardsOf(*cards).shape().subtitle(cards->records().at(0));
        QCOMPARE(lines.last().color, ThemeColors::error);
        // The first line is checked too, so that colouring the whole card red would not pass.
        QVERIFY(lines.first().color != ThemeColors::error);
    }

    // A node that is the number 5 instead of an object makes the whole load fail: the tab goes to
    // its error state and does not show the parts that could be read.
    void aWrongShapeShowsTheError()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kOverview,
            FakeReply::json({ { "stats", { { "nodes", { 5 } } } } }));
        VpnOverviewTab tab;
        QTRY_COMPARE(tab.shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!tab.errorText().isEmpty());
    }

    void retryReloadsTheOverviewOnce()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kOverview,
            FakeReply::json({ { "orders", { retryableOrder() } }, { "can_manage", true } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/vpn/orders/41/retry"),
            FakeReply::json({ { "message", "Order #VT-1 is active now." } }));
        auto *tab = new VpnOverviewTab;
        window.navigator.open(tab);
        // The body is null until the reply has arrived, so it is tested before it is searched.
        QTRY_VERIFY(tab->body() && tab->body()->findChild<OrderCards *>());
        OrderCards *cards = tab->body()->findChild<OrderCards *>();
        pressRetry(*cards);
        // Checked straight after the press, before the event loop runs again: the button has to be
        // disabled at once, not when the request is answered.
        QVERIFY(!retryFree(*cards)); // a second tap sends nothing
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Order #VT-1 is active now.")));
        // One request loads the page and the second is the reload after the retry. The old `cards`
        // pointer is not used from here on, as the reload may replace the page.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kOverview).size(), 2);
        QCOMPARE(app.server
                     .requests(QStringLiteral("POST"), QStringLiteral("/admin/vpn/orders/41/retry"))
                     .size(),
            1);
    }

    void aRefusedRetryKeepsThePage()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kOverview,
            FakeReply::json({ { "orders", { retryableOrder() } }, { "can_manage", true } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/vpn/orders/41/retry"),
            FakeReply::json({ { "message", "The VPN server did not answer." } }, 422));
        auto *tab = new VpnOverviewTab;
        window.navigator.open(tab);
        QTRY_VERIFY(tab->body() && tab->body()->findChild<OrderCards *>());
        QWidget *body = tab->body();
        OrderCards *cards = body->findChild<OrderCards *>();
        pressRetry(*cards);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The VPN server did not answer.")));
        QTRY_VERIFY(retryFree(*cards));
        // The body must be the very same widget: a 422 answer frees the button and shows the
        // server's message, but neither rebuilds the page nor fetches the overview again.
        QCOMPARE(tab->body(), body);
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kOverview).size(), 1);
    }

    void anOrderWithoutIdFailsOnlyWhenRetried()
    {
        TestApp app;
        AppWindow window;
        Json order = retryableOrder();
        // An id sent as text is not usable as a number. Reading the order and building its card
        // must still work; the failure belongs to the press, and no request may leave.
        order["id"] = "41";
        OrderCards *cards = VpnOverviewTab::orderCards({ VpnOrder::fromJson(order) }, true);
        // Hands ownership to the open page, as no unique_ptr holds the column in this test.
        cards->setParent(window.navigator.top());
        pressRetry(*cards);
        QTRY_VERIFY(retryFree(*cards));
        QCOMPARE(app.server.requestCount(), 0);
    }

    void tilesTakeColumnsOfAtMost280()
    {
        std::unique_ptr<QWidget> page(
            VpnOverviewTab::build(VpnOverview::fromJson(Json { { "stats", Json::object() } })));
        const StatGridGeometry geometry
            = page->findChild<StatGrid *>(QStringLiteral("vpnStats"))->gridGeometry();
        // A tile is at most 280 wide, so one column is enough at 280 but not at 281. At 600 two
        // tiles would fill only 560 plus the gap, so a third is needed. A width of 0 still gives
        // one column, never none.
        QCOMPARE(StatGrid::columnsFor(280, geometry), 1);
        QCOMPARE(StatGrid::columnsFor(281, geometry), 2);
        QCOMPARE(StatGrid::columnsFor(600, geometry), 3);
        QCOMPARE(StatGrid::columnsFor(0, geometry), 1);
    }

    // Two lifetimes are compared: the overview is thrown away on leaving and loaded anew, while a
    // list page is kept as the same widget.
    void theOverviewFetchesOnEachShowingAndListsAreKept()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kOverview, FakeReply::json(Json::object()));
        auto *screen = new AdminVpnScreen;
        window.navigator.open(screen);
        QStringList labels;
        for (int i = 0; i < screen->tabCount(); ++i) {
            labels << screen->tabs()->tabText(i);
        }
        QCOMPARE(labels, QStringList({ "Overview", "Customers", "Payments", "Devices", "Plans" }));
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kOverview).size(), 1);
        screen->tabs()->setCurrentIndex(1);
        QWidget *customers = screen->tabPage(1);
        QVERIFY(customers);
        // The page is gone as soon as the tab changes, but its provider is released a little
        // later, so the next check has to wait. Going back before that could find the old data
        // still held.
        QVERIFY(!screen->tabPage(0));
        // Left, the overview is dropped, so the next showing fetches it again.
        QTRY_VERIFY(!app.container.contains(adminVpnOverviewProvider.key()));
        screen->tabs()->setCurrentIndex(0);
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kOverview).size(), 2);
        screen->tabs()->setCurrentIndex(1);
        // The same pointer proves that the customers page was kept and not built again.
        QCOMPARE(screen->tabPage(1), customers);
    }
};

ZELQA_TEST(VpnOverviewTest);
#include "vpn_overview_test.moc"
