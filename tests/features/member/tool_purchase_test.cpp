/*
 * Drives the purchase of a research tool through its screens against a fake server, from the tool
 * list to the detail, the buy button, the pay screen and the order. TestApp supplies the replies
 * and the provider container; tests that move between pages add a Window, whose navigator becomes
 * the application's. They read the outcome from the navigator's top page, its depth, its notice
 * text and the recorded requests. Replies are registered before the page or press that asks for
 * them, and the waits use QTRY macros because replies arrive through the event loop.
 */
#include "data/member/orders_repository.h"
#include "data/member/tools_repository.h"
#include "features/orders/order_detail_screen.h"
#include "features/payments/pay_order_screen.h"
#include "features/research_tools/buy_tool_button.h"
#include "features/research_tools/tool_detail_screen.h"
#include "features/research_tools/tools_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/text/price_label.h"

#include <QLabel>
#include <QListView>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Shown = AsyncValueViewBase::Shown;

namespace {

// Both price and price_label are set because different widgets read them: the buy button prints
// the label, "TZS 0", while the price line turns the number 0 into "Free".
const Json kTool
    = { { "id", 5 }, { "name", "Lab Kit" }, { "slug", "lab-kit" }, { "version", "2.1" },
          { "price", 0 }, { "price_label", "TZS 0" }, { "description", "All you need." } };

/// A navigator window with a root page, as the application frame gives the screens.
struct Window
{
    Window()
    {
        setAppNavigator(&navigator);
        // The root counts as depth 1, so an open detail makes the depth 2 and an order above it 3;
        // the depth checks below rely on this.
        navigator.setRoot(new QWidget);
        navigator.resize(900, 700);
        navigator.show();
    }
    // The destructor body runs before the members are destroyed, so the application's pointer is
    // cleared while the navigator still exists.
    ~Window() { setAppNavigator(nullptr); }

    // A missing label and an empty one both give an empty string, so comparing with "" means that
    // no notice text is shown.
    [[nodiscard]] QString notice() const
    {
        auto *label = navigator.findChild<QLabel *>(QStringLiteral("noticeText"));
        return label ? label->text() : QString();
    }

    Navigator navigator;
};

/// Opens the detail of kTool (with `tool` as its reply) and waits for its buy button.
BuyToolButton *openDetail(TestApp &app, Window &window, const Json &tool = kTool)
{
    app.server.on(QStringLiteral("GET"), QStringLiteral("/tools/lab-kit"),
        FakeReply::json({ { "data", tool } }));
    window.navigator.open(
        new ToolDetailScreen(QStringLiteral("lab-kit"), QStringLiteral("Lab Kit")));
    BuyToolButton *button = nullptr;
    // On failure QTRY_VERIFY does a plain return, which a function with a return value can't
    // contain. The lambda takes that return instead, and button stays null, so callers must verify
    // the result before using it.
    [&] { QTRY_VERIFY((button = window.navigator.top()->findChild<BuyToolButton *>())); }();
    return button;
}

} // namespace

class ToolPurchaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listShowsToolsAndOpensTheTappedOne()
    {
        TestApp app;
        Window window;
        // The second tool has only id, name and slug, so the list must also accept an entry
        // without version, price or description.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/tools"),
            FakeReply::json({ { "data",
                { kTool, { { "id", 6 }, { "name", "Stats" }, { "slug", "stats" } } } } }));
        auto *screen = new ToolsScreen;
        window.navigator.open(screen);
        QTRY_VERIFY(screen->list());
        QCOMPARE(screen->title(), QStringLiteral("Research Tools"));
        QListView *list = screen->list();
        QCOMPARE(list->model()->rowCount(), 2);

        const QModelIndex second = list->model()->index(1, 0);
        // An item view takes its mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        // There is no wait here: the page must be open when the click returns. No reply is
        // registered for /tools/stats, so the slug and title checked below have to come from the
        // tapped row.
        auto *detail = qobject_cast<ToolDetailScreen *>(window.navigator.top());
        QVERIFY(detail);
        QCOMPARE(detail->slug(), QStringLiteral("stats"));
        QCOMPARE(detail->title(), QStringLiteral("Stats"));
    }

    void emptyListSaysSo()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/tools"),
            FakeReply::json({ { "data", Json::array() } }));
        ToolsScreen screen;
        screen.show();
        // An empty list counts as data, not as an error; the text is part of the normal body.
        QTRY_COMPARE(screen.view().shown(), Shown::data);
        auto *empty = screen.findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No tools available yet."));
    }

    void detailShowsWhatTheToolHas_data()
    {
        QTest::addColumn<QByteArray>("extra"); // merged into kTool
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("version"); // "-": no version line
        QTest::addColumn<QString>("price");

        QTest::newRow("free with label") << QByteArray("{}") << "Buy now · TZS 0"
                                         << "Version 2.1"
                                         << "Free";
        // The button depends on price_label alone: with null nothing follows the separator,
        // although the price is 25000. The price line formats the number itself, as "TZS 25,000".
        QTest::newRow("no label, no version")
            << QByteArray(R"({"price_label": null, "version": null, "price": 25000})")
            << "Buy now · "
            << "-"
            << "TZS 25,000";
    }

    void detailShowsWhatTheToolHas()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, button);
        QFETCH(QString, version);
        QFETCH(QString, price);

        TestApp app;
        Window window;
        Json tool = kTool;
        // update overwrites key by key and keeps nulls: {"version": null} leaves the key in place
        // holding null, where a merge patch would remove it. That is how a row tests a null value.
        tool.update(Json::parse(extra.toStdString()));
        BuyToolButton *buy = openDetail(app, window, tool);
        QVERIFY(buy);
        QWidget *page = window.navigator.top();
        QCOMPARE(buy->text(), button);
        auto *versionLine = page->findChild<QLabel *>(QStringLiteral("toolVersion"));
        // A label that doesn't exist becomes "-", which keeps a missing version line apart from
        // one that is there but empty.
        QCOMPARE(versionLine ? versionLine->text() : QStringLiteral("-"), version);
        QCOMPARE(page->findChild<PriceLabel *>(QStringLiteral("toolPrice"))->mainText(), price);
    }

    void buyNowCreatesTheOrderPaysAndShowsIt_data()
    {
        QTest::addColumn<QVariant>("payResult");
        QTest::addColumn<QString>("notice");

        QTest::newRow("paid by gateway")
            << QVariant(true) << "Payment received. Your key is on the order.";
        // An empty QVariant stands for a page closed without a result: the order is still shown,
        // but without a notice.
        QTest::newRow("left without paying") << QVariant() << "";
    }

    void buyNowCreatesTheOrderPaysAndShowsIt()
    {
        QFETCH(QVariant, payResult);
        QFETCH(QString, notice);

        TestApp app;
        Window window;
        // The values differ from the tool's on purpose of the checks below: the pay screen must
        // show the order's amount, "TZS 5,000" and not "TZS 0", but the tool's name, "Lab Kit" and
        // not "Order #77".
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders"),
            FakeReply::json({ { "data",
                { { "id", 77 }, { "title", "Order #77" }, { "amount_label", "TZS 5,000" } } } }));
        BuyToolButton *buy = openDetail(app, window);
        QVERIFY(buy);
        QWidget *detail = window.navigator.top();

        QTest::mouseClick(buy, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PayOrderScreen *>(window.navigator.top()));
        auto *pay = qobject_cast<PayOrderScreen *>(window.navigator.top());
        QCOMPARE(pay->orderId(), qint64(77));
        QCOMPARE(pay->orderTitle(), QStringLiteral("Lab Kit"));
        QCOMPARE(pay->amountLabel(), QStringLiteral("TZS 5,000"));
        // value(0) gives a default-constructed request when none was recorded, so a missing order
        // fails in the comparison below instead of reading past the end of the list.
        const RecordedRequest order
            = app.server.requests(QStringLiteral("POST"), QStringLiteral("/orders")).value(0);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(order.json(), (Json { { "tool_id", 5 } }));
        QVERIFY(buy->isBusy()); // until the pay screen closes

        // What the pay screen does when it closes: true after a gateway payment went through.
        window.navigator.popPage(pay, payResult);
        QTRY_VERIFY(qobject_cast<OrderDetailScreen *>(window.navigator.top()));
        auto *shown = qobject_cast<OrderDetailScreen *>(window.navigator.top());
        QCOMPARE(shown->orderId(), qint64(77));
        QCOMPARE(shown->title(), QStringLiteral("Lab Kit"));
        QCOMPARE(window.navigator.depth(), 3); // the detail stays under the order
        QCOMPARE(window.notice(), notice);
        // The button can still be read here because its page stays in the navigator below the
        // order.
        QTRY_VERIFY(!buy->isBusy());
        QVERIFY(window.navigator.top() != detail);
    }

    void refusedOrderShowsTheMessageAndOpensNothing()
    {
        TestApp app;
        Window window;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders"),
            FakeReply::json({ { "message", "This tool is not for sale." } }, 422));
        BuyToolButton *buy = openDetail(app, window);
        QVERIFY(buy);

        QTest::mouseClick(buy, Qt::LeftButton);
        QTRY_COMPARE(window.notice(), QStringLiteral("This tool is not for sale."));
        QTRY_VERIFY(!buy->isBusy());
        // Root and detail only: a refused order opens neither the pay screen nor an order page.
        QCOMPARE(window.navigator.depth(), 2);
    }

    void leavingWhileOrderingCreatesTheOrderButOpensNothing()
    {
        TestApp app;
        Window window;
        // The delay keeps the order request under way while the page is popped below; an immediate
        // reply could open the pay screen first.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders"),
            FakeReply::json({ { "data", { { "id", 77 } } } }).after(300ms));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        // A watched order list shows when the purchase reaches its invalidation (a reload).
        const ProviderSubscription orders = app.container.listen(ordersProvider, [] {});
        // The first load must be on record before the purchase starts, so that the second one can
        // only come from the invalidation.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/orders")).size(), 1);
        BuyToolButton *buy = openDetail(app, window);
        QVERIFY(buy);

        QTest::mouseClick(buy, Qt::LeftButton);
        // The page that holds the button leaves the navigator here, so buy is not used after this
        // line.
        window.navigator.pop();
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/orders")).size(), 2);
        // Runs what is still queued after the invalidation, so that a page opened late would show
        // in the depth below.
        QCoreApplication::processEvents();
        QCOMPARE(app.server.requests(QStringLiteral("POST"), QStringLiteral("/orders")).size(), 1);
        QCOMPARE(window.navigator.depth(), 1);
    }
};

ZELQA_TEST(ToolPurchaseTest);
#include "tool_purchase_test.moc"
