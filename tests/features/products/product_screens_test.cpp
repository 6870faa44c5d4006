/*
 * Walks through the product pages as a customer would: the list, one product with its plans, and
 * the order placed from it. A fake server answers and records the requests, and pages open through
 * the application's navigator, so it has to be set before a page is used and cleared before the
 * navigator is destroyed. Detail does this for the tests of a single product and offers lookups
 * for the plan cards and their marks. The TestApp is declared first in each test, so it outlives
 * the pages that use it.
 */
#include "data/member/orders_repository.h"
#include "features/orders/order_detail_screen.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_detail_screen.h"
#include "features/products/products_screen.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/media/network_image.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// The plans cover the four forms of the second line: duration and description, duration alone,
// neither, and description alone.
const Json kPlans = Json::array({
    { { "id", 9 }, { "name", "Monthly" }, { "duration", "1 month" }, { "price", 25000 },
        { "description", "Billed monthly" } },
    { { "id", 10 }, { "name", "Yearly" }, { "duration", "12 months" }, { "price", 250000 } },
    { { "id", 11 }, { "name", "Trial" }, { "duration", "" }, { "price", 0 } },
    { { "id", 12 }, { "name", "Team" }, { "description", "Five seats" }, { "price", 90000 } },
});

/// A product's detail opened above a first page of the application's navigator.
struct Detail
{
    // Takes the product by value, because the id is added to it before it is served.
    Detail(TestApp &app, Json product, const QString &slug = QStringLiteral("writer-pro"))
    {
        product["id"] = 3;
        // Answers every path below /products/, whatever the slug. The handler holds its own copy
        // of the product, since it is called after the constructor has returned.
        app.server.onPrefix("GET", "/products/", [product](const RecordedRequest &) {
            return FakeReply::json({ { "data", product } });
        });
        setAppNavigator(&navigator);
        // A page underneath gives the product page a depth of two, which the ordering test relies
        // on.
        navigator.setRoot(new QWidget);
        screen = new ProductDetailScreen(slug, QStringLiteral("Writer Pro"));
        navigator.open(screen);
        navigator.resize(720, 1000);
        navigator.show();
        // Stored for the test to verify, because a QVERIFY in here would only leave the
        // constructor and not the test.
        ok = QTest::qWaitForWindowExposed(&navigator);
    }
    // Runs before the members are destroyed, so the application never points at a navigator that
    // is gone.
    ~Detail() { setAppNavigator(nullptr); }

    [[nodiscard]] bool loaded() const
    {
        // Also false once the screen has been deleted.
        return screen && screen->view().shown() == AsyncValueViewBase::Shown::data;
    }
    [[nodiscard]] QList<QuibCard *> planCards() const
    {
        return screen->findChildren<QuibCard *>(QStringLiteral("planCard"));
    }
    // One entry per plan card, in the order of the cards, read from the radio label's "checked"
    // property. The screen must still exist.
    [[nodiscard]] QList<bool> marks() const
    {
        QList<bool> marks;
        for (QuibCard *card : planCards()) {
            marks << card->findChild<QLabel *>(QStringLiteral("planRadio"))
                         ->property("checked")
                         .toBool();
        }
        return marks;
    }
    // Null while the product is not loaded or when it has no plans.
    [[nodiscard]] QuibButton *continueButton() const
    {
        return screen->findChild<QuibButton *>(QStringLiteral("continueToPayment"));
    }

    Navigator navigator;
    // Becomes null by itself if the navigator deletes the page, for example when the order page
    // replaces it.
    QPointer<ProductDetailScreen> screen;
    bool ok = false;
};

Json createdOrder()
{
    return { { "data",
        { { "id", 77 }, { "title", "Writer Pro — Yearly" }, { "status", "pending" } } } };
}

} // namespace

class ProductScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listShowsCardsAndOpensAProduct()
    {
        TestApp app;
        // With a token saved, the API request carries it; only then does its absence from the
        // picture's request mean anything.
        app.saveToken(QStringLiteral("t0k3n"));
        const QString picture = app.server.url(QStringLiteral("/img/writer.png"));
        app.server.on("GET", "/img/writer.png", FakeReply::raw(pngBytes({ 8, 8 }), "image/png"));
        app.server.on("GET", "/products",
            FakeReply::json({ { "data",
                { { { "id", 3 }, { "name", "Writer Pro" }, { "slug", "writer-pro" },
                      { "image_url", picture.toStdString() }, { "from_price", 25000 },
                      { "is_featured", true } },
                    { { "id", 4 }, { "name", "Scholar" }, { "slug", "scholar" } } } } }));
        Navigator navigator;
        setAppNavigator(&navigator);
        auto *screen = new ProductsScreen;
        navigator.setRoot(screen);
        navigator.resize(720, 640);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QCOMPARE(screen->title(), QStringLiteral("AI Tools"));

        QTRY_VERIFY(screen->list());
        QListView *list = screen->list();
        QAbstractItemModel *model = list->model();
        QCOMPARE(model->rowCount(), 2);
        // The second product was sent without a plan count, which reads as zero.
        QCOMPARE(ProductCardDelegate::planCountText(*recordAt<Product>(model->index(1, 0))),
            QStringLiteral("0 plan(s)"));

        // The picture comes without the API's token.
        QTRY_COMPARE(NetworkImageCache::instance().state(picture), NetworkImageCache::State::ready);
        const auto image = app.server.requests("GET", "/img/writer.png");
        // The picture is fetched once, so the header check below covers every request for it.
        QCOMPARE(image.size(), qsizetype(1));
        QVERIFY(!image.first().hasHeader(QStringLiteral("Authorization")));
        QVERIFY(app.server.requests("GET", "/products")
                    .first()
                    .hasHeader(QStringLiteral("Authorization")));

        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list itself.
        const QRect second = list->visualRect(model->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        auto *detail = qobject_cast<ProductDetailScreen *>(navigator.top());
        QVERIFY(detail);
        // No reply for the product itself is registered here, so slug and title have to come from
        // the clicked row.
        QCOMPARE(detail->slug(), QStringLiteral("scholar"));
        QCOMPARE(detail->title(), QStringLiteral("Scholar"));
        // The navigator is a local variable and ends with this function.
        setAppNavigator(nullptr);
    }

    void emptyCatalogue()
    {
        TestApp app;
        app.server.on("GET", "/products", FakeReply::json({ { "data", Json::array() } }));
        ProductsScreen screen;
        screen.show();
        // An empty catalogue is still a successful load, so the view shows data and not an error.
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        auto *empty = screen.findChild<QLabel *>(QStringLiteral("emptyText"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No tools available yet."));
    }

    void slugIsOnePathSegment()
    {
        TestApp app;
        // The slug has both characters that could break up a URL: a slash would add a segment and
        // a question mark would start a query.
        Detail detail(app, { { "name", "x" } }, QStringLiteral("a/b?c"));
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        const auto asked
            = app.server.requests(QStringLiteral("GET"), QStringLiteral("/products/a/b?c"));
        QCOMPARE(asked.size(), qsizetype(1));
        // The raw path shows the escapes, %2F for the slash and %3F for the question mark; the
        // lookup above uses the decoded form.
        QCOMPARE(asked.constFirst().rawPath, QStringLiteral("/api/products/a%2Fb%3Fc"));
        // The page keeps the title it was opened with, although the reply names the product "x".
        QCOMPARE(detail.screen->title(), QStringLiteral("Writer Pro"));
    }

    void planSecondLines()
    {
        TestApp app;
        Detail detail(app, { { "name", "Writer Pro" }, { "plans", kPlans } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        QStringList lines;
        for (QuibCard *card : detail.planCards()) {
            // A plan with nothing to say has no such label at all, which the dash records; the
            // trial's empty duration counts as nothing.
            auto *line = card->findChild<QLabel *>(QStringLiteral("planDetails"));
            lines << (line ? line->text() : QStringLiteral("-"));
        }
        QCOMPARE(
            lines, (QStringList { "1 month · Billed monthly", "12 months", "-", "Five seats" }));
    }

    void onlyPlanIsOrderedWithoutATap()
    {
        TestApp app;
        app.server.on("POST", "/orders", FakeReply::json(createdOrder(), 201));
        app.server.on("GET", "/orders", FakeReply::json({ { "data", Json::array() } }));
        app.server.on("GET", "/orders/77", FakeReply::json(createdOrder()));
        // Keeps the order list loaded, so that placing an order has something to refresh.
        ProviderSubscription orders = app.container.listen(ordersProvider, [] {});
        Detail detail(app, { { "name", "Writer Pro" }, { "plans", { kPlans[1] } } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        // The single plan is marked from the start.
        QCOMPARE(detail.marks(), QList<bool> { true });

        detail.continueButton()->click();
        QTRY_VERIFY(qobject_cast<OrderDetailScreen *>(detail.navigator.top()));
        // The whole body is compared: the product's id and the plan's id, and nothing else.
        QCOMPARE(app.server.requests("POST", "/orders").first().json(),
            (Json { { "product_id", 3 }, { "plan_id", 10 } }));
        auto *order = qobject_cast<OrderDetailScreen *>(detail.navigator.top());
        QCOMPARE(order->orderId(), qint64(77));
        QCOMPARE(order->title(), QStringLiteral("Writer Pro — Yearly"));
        QCOMPARE(detail.navigator.depth(), 2); // replaced, not stacked
        // The first load came from the subscription, the second follows the new order.
        QTRY_COMPARE(app.server.requests("GET", "/orders").size(), qsizetype(2));
    }

    void tappedPlanIsOrdered()
    {
        TestApp app;
        app.server.on("POST", "/orders", FakeReply::json(createdOrder(), 201));
        Detail detail(app, { { "name", "Writer Pro" }, { "plans", kPlans } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        // With several plans the first one is marked until another is chosen.
        QCOMPARE(detail.marks(), (QList<bool> { true, false, false, false }));
        QCOMPARE(detail.screen->effectivePlanId(), qint64(9));

        QuibCard *third = detail.planCards().at(2);
        // Clicks near the left edge at half the height, where the card itself has to react and not
        // just its button.
        QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(20, third->height() / 2));
        QCOMPARE(detail.marks(), (QList<bool> { false, false, true, false }));

        detail.continueButton()->click();
        QTRY_VERIFY(qobject_cast<OrderDetailScreen *>(detail.navigator.top()));
        // The third plan has id 11; its price of zero does not keep it from being ordered.
        QCOMPARE(app.server.requests("POST", "/orders").first().json()["plan_id"], 11);
    }

    void refusedOrderKeepsTheChoice()
    {
        TestApp app;
        app.server.on("POST", "/orders",
            FakeReply::json({ { "message", "This plan is no longer sold." } }, 422));
        Detail detail(app, { { "name", "Writer Pro" }, { "plans", kPlans } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        // Not the default plan, so a choice lost through the failure would show up as a mark on
        // the first card.
        detail.screen->choosePlan(12);
        detail.continueButton()->click();

        // Looks through every label below the navigator, since the message need not be inside the
        // product page.
        const auto shown = [&] {
            const auto labels = detail.navigator.findChildren<QLabel *>();
            return std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
                return label->text() == QStringLiteral("This plan is no longer sold.");
            });
        };
        QTRY_VERIFY(shown());
        QVERIFY(detail.navigator.top() == detail.screen.data());
        // The button is released again, so the customer can retry.
        QVERIFY(!detail.continueButton()->isBusy());
        QCOMPARE(detail.marks(), (QList<bool> { false, false, false, true }));
    }

    void productWithoutPlans()
    {
        TestApp app;
        Detail detail(app, { { "name", "Writer Pro" }, { "features", { "Fast" } } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        auto *none = detail.screen->findChild<QLabel *>(QStringLiteral("noPlans"));
        QVERIFY(none);
        QCOMPARE(none->text(), QStringLiteral("No plans available right now."));
        // Without plans the button is missing altogether, not just disabled.
        QVERIFY(!detail.continueButton());
        QVERIFY(detail.screen->findChild<QWidget *>(QStringLiteral("features")));
        // Called directly, as there is no button to press; it must return without a request.
        detail.screen->placeOrder(); // nothing to order
        // Gives a request time to arrive before the list is found empty.
        QTest::qWait(20);
        QVERIFY(app.server.requests("POST", "/orders").isEmpty());
    }

    void brokenPictureTakesNoSpace()
    {
        TestApp app;
        const QString broken = app.server.url(QStringLiteral("/img/missing.png"));
        app.server.on("GET", "/img/missing.png", FakeReply::text(QStringLiteral("nope"), 404));
        Detail detail(app, { { "name", "Writer Pro" }, { "image_url", broken.toStdString() } });
        QVERIFY(detail.ok);
        QTRY_VERIFY(detail.loaded());
        auto *banner = detail.screen->findChild<QWidget *>(QStringLiteral("banner"));
        QVERIFY(banner);
        // The banner is created first and hidden once the picture has failed, hence the polling.
        // isHidden() looks at the widget's own state, not at whether its parents are visible.
        QTRY_VERIFY(banner->isHidden());
    }
};

ZELQA_TEST(ProductScreensTest);
#include "product_screens_test.moc"
