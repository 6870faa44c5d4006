/*
 * Drives the admin subscriptions screen against a fake server and checks the filters, queries,
 * rows and screens that result. listPage answers list requests with small predictable pages, while
 * idsOf and filtersOf turn the model and the filter map into values that are easy to compare.
 * Clicks go to chips, to rows of a bottom sheet or to a field inside a card, whose position
 * pointOf gets from the card delegate. Filters and status live in the app's container, so a test
 * can set them before building a screen and read them back afterwards. Steps that need card
 * positions or options from a page must wait for its rows first.
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_chip_button.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/subscriptions/admin_subscription_detail_screen.h"
#include "features/admin/subscriptions/admin_subscriptions_screen.h"
#include "features/admin/subscriptions/subscription_card.h"
#include "features/admin/subscriptions/subscription_filter_chips.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace subscription_list_test {

const QString kSubs = QStringLiteral("/admin/subscriptions");

// One list row as the server sends it. All but the id is fixed, so the expected filters can be
// read off here: a click on the customer gives user=30 with the label Amina, one on the plan gives
// plan=5 with the label Gold.
Json subscription(qint64 id)
{
    return { { "id", id }, { "user_id", 30 }, { "product_id", 1 }, { "plan_id", 5 },
        { "customer_name", "Amina" }, { "product", "Code Helper" }, { "plan", "Gold" },
        { "status", "active" }, { "expiry_date", "2025-03-01" }, { "device", "Laptop" },
        { "days_remaining", 12 }, { "account", "team@x.test" } };
}

/// Three pages of two rows; ids count from 10 per page.
FakeReply listPage(const RecordedRequest &request)
{
    // The ids tell which page a row came from: page 2 gives 20 and 21. toInt() yields 0 for a
    // missing parameter, so a request without a page would show up as ids 0 and 1.
    const int page = request.queryValue(QStringLiteral("page")).toInt();
    // The numbers must stay in step: three pages of two rows make the total of 6 that the count
    // line shows, and last_page 3 is where loading more ends. The sheets get choices such as
    // Writer and Phone from the lists in the same meta.
    return FakeReply::json({ { "data", { subscription(page * 10), subscription(page * 10 + 1) } },
        { "meta",
            { { "current_page", page }, { "last_page", 3 }, { "total", 6 },
                { "products",
                    { { { "id", 1 }, { "name", "Code Helper" } },
                        { { "id", 2 }, { "name", "Writer" } } } },
                { "plans", { { { "id", 5 }, { "name", "Gold" } } } },
                { "devices", { "Laptop", "Phone" } } } } });
}

// Gives the ids in row order, so one comparison covers the number of rows, their order and their
// page. Callers retry the comparison, because rows arrive only after the event loop has handled
// the reply.
QList<qint64> idsOf(const AdminSubscriptionsScreen &screen)
{
    QList<qint64> ids;
    for (int row = 0; row < screen.model()->rowCount(); ++row) {
        ids << recordAt<AdminSubscription>(screen.model()->index(row, 0))->id;
    }
    return ids;
}

/// The filter map as "key=value" pairs in key order, joined by ";".
QString filtersOf(TestApp &app)
{
    QStringList pairs;
    const AdminSubFilters &filters = app.container.read(adminSubFiltersProvider);
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        pairs << it.key() + u'=' + it.value();
    }
    return pairs.join(u';');
}

// The reverse of filtersOf: "plan=5;plan_label=Gold" becomes two entries. Only the first "=" of a
// pair separates key from value, so a value may hold further ones but no ";". Empty parts are
// skipped, or they would add an entry with an empty key.
AdminSubFilters parsed(const QString &pairs)
{
    AdminSubFilters filters;
    for (const QString &pair : pairs.split(u';', Qt::SkipEmptyParts)) {
        filters.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    }
    return filters;
}

AdminChipButton *chip(const AdminSubscriptionsScreen &screen, const char *key)
{
    return screen.chips()->chip(QLatin1String(key));
}

/// Where `field` of the card in `row` is; a point on the card away from every field for none.
QPoint pointOf(
    const AdminSubscriptionsScreen &screen, int row, std::optional<SubscriptionField> field)
{
    CardListView *list = screen.list();
    const QModelIndex index = screen.model()->index(row, 0);
    // The cast is unchecked, so the list must keep using this delegate type for its cards. Asking
    // the delegate for the link rectangles keeps the test free of fixed coordinates for the
    // fields.
    auto *delegate = static_cast<AdminCardDelegate<AdminSubscription> *>(list->itemDelegate());
    const QList<card_buttons::Placed> links
        = delegate->namedLinks(*recordAt<AdminSubscription>(index), list->visualRect(index), index);
    // y grows downwards, so the largest centre belongs to the lowest line of links. The fallback
    // point lies on that line, 60 pixels in from the card's right edge. A field the card doesn't
    // offer ends up there too, and the click then counts as one beside the fields.
    int lowest = 0;
    for (const card_buttons::Placed &link : links) {
        if (field && link.name == linkNameOf(*field)) {
            return link.rect.center();
        }
        lowest = std::max(lowest, link.rect.center().y());
    }
    return { list->visualRect(index).right() - 60, lowest };
}

// The click goes to the viewport because visualRect(), and with it pointOf, uses viewport
// coordinates, and an item view gets its mouse events there. The row has to be loaded already.
void clickCard(
    const AdminSubscriptionsScreen &screen, int row, std::optional<SubscriptionField> field)
{
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, pointOf(screen, row, field));
}

// Waits for a sheet in the window that holds `on`, so any widget of that window will do. The
// result is null if none appears before qWaitFor gives up, which callers have to check.
BottomSheet *openSheet(QWidget *on)
{
    BottomSheet *sheet = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (sheet = on->window()->findChild<BottomSheet *>()) != nullptr; });
    return sheet;
}

/// The rows of the open sheet by name, and the one with the check mark (empty for none).
std::pair<QStringList, QString> sheetRows(QWidget *on)
{
    QStringList names;
    QString current;
    if (BottomSheet *sheet = openSheet(on)) {
        for (QAbstractButton *row : sheet->findChildren<QAbstractButton *>()) {
            // Choices have object names of the form "key:value", such as "device:any". The colon
            // tells them from other buttons in the sheet.
            if (row->objectName().contains(u':')) {
                names << row->objectName();
                // The row in use is recognised by its accessible description, which the other rows
                // must leave empty. If several had one, the last would win.
                if (!row->accessibleDescription().isEmpty()) {
                    current = row->objectName();
                }
            }
        }
    }
    return { names, current };
}

// Clicks the choice with exactly this object name, then waits until the sheet is gone. Without
// that wait a later openSheet could find the closing sheet instead of a new one.
void pickRow(QWidget *on, const QString &row)
{
    BottomSheet *sheet = openSheet(on);
    QVERIFY(sheet);
    auto *choice = sheet->findChild<QAbstractButton *>(row);
    QVERIFY2(choice, qPrintable(row));
    choice->click();
    QTRY_VERIFY(!on->window()->findChild<BottomSheet *>());
}

// Closes the sheet without choosing a row. It first waits for the sheet to appear, so it can
// directly follow the click that opens one.
void closeSheet(QWidget *on)
{
    if (BottomSheet *sheet = openSheet(on)) {
        sheet->closeWith();
    }
    QTRY_VERIFY(!on->window()->findChild<BottomSheet *>());
}

} // namespace subscription_list_test

using namespace subscription_list_test;

// Qt Test runs each private slot as a test. A slot with the suffix _data isn't run as one but
// supplies the rows for the slot of the same name, which reads them with QFETCH.
class SubscriptionListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noFilterShowsNoCustomerPlanOrClearAll()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        auto *screen = new AdminSubscriptionsScreen;
        shown.navigator.open(screen);
        // Before any page: the device sheet still offers "No device set".
        QTest::mouseClick(chip(*screen, "device"), Qt::LeftButton);
        const auto [rows, current] = sheetRows(screen);
        // Laptop and Phone are absent because they come with a page, and none has been read yet.
        // The two rows left don't depend on the server.
        QCOMPARE(rows, (QStringList { "device:any", "device:none" }));
        QCOMPARE(current, QStringLiteral("device:any"));
        closeSheet(screen);

        QTRY_COMPARE(idsOf(*screen), (QList<qint64> { 10, 11 }));
        // Comparing the whole raw query shows that unset filters and an unset status are left out,
        // not sent with empty values.
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("page=1"));
        QVERIFY(!chip(*screen, "user")->isVisibleTo(screen));
        QVERIFY(!chip(*screen, "plan")->isVisibleTo(screen)); // plans, but no product chosen
        QVERIFY(!screen->chips()->clearAllChip()->isVisibleTo(screen));
        QCOMPARE(chip(*screen, "sort")->text(), QStringLiteral("Newest first"));
        QVERIFY(!chip(*screen, "product")->deleteMark()->isVisibleTo(screen));
        // The 6 is the total from the meta, not the two rows loaded so far.
        QCOMPARE(screen->countLine()->text(),
            QStringLiteral("6 subscriptions · tap a product, customer or date to filter by it"));
    }

    // An action is a verb and its target. "pick product:2" opens the product chip's sheet and
    // takes the row of that name, "delete product" clicks that chip's delete mark, and "click
    // plan" clicks the plan on the first card. Start and result are written in the notation of
    // filtersOf, so results need their keys in alphabetical order.
    void eachChangeOfAFilterKeepsItsCompanions_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("filters");
        const QString productAndPlan
            = QStringLiteral("plan=5;plan_label=Gold;product=1;product_label=Code Helper");
        // A plan belongs to a product, so plan=5 can't stay once product 2 is chosen. The label
        // Writer isn't in the action; it has to come from the page's product list.
        QTest::newRow("a product choice drops the plan") << productAndPlan << "pick product:2"
                                                         << "product=2;product_label=Writer";
        QTest::newRow("Any for product drops the plan") << productAndPlan << "pick product:any"
                                                        << "";
        QTest::newRow("the product's delete mark drops the plan")
            << productAndPlan << "delete product"
            << "";
        QTest::newRow("a plan click keeps the product") << "product=1;product_label=Code Helper"
                                                        << "click plan" << productAndPlan;
        QTest::newRow("the customer's delete mark drops both keys") << "user=30;user_label=Amina"
                                                                    << "delete user"
                                                                    << "";
        QTest::newRow("a device picked from the page") << ""
                                                       << "pick device:Phone"
                                                       << "device=Phone;device_label=Phone";
        QTest::newRow("an order") << ""
                                  << "pick sort:expires_desc"
                                  << "sort=expires_desc;sort_label=Ends latest first";
    }

    void eachChangeOfAFilterKeepsItsCompanions()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(QString, filters);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        // Set before the screen is built, so the screen starts with these filters as if they had
        // been chosen earlier.
        app.container.set(adminSubFiltersProvider, parsed(start));
        auto *screen = new AdminSubscriptionsScreen;
        shown.navigator.open(screen);
        // The actions need the page: product and device choices come from its meta, and a card can
        // be clicked only once its row exists.
        QTRY_COMPARE(idsOf(*screen), (QList<qint64> { 10, 11 }));

        // For "pick product:2" this gives the verb "pick", the row name "product:2" and the chip
        // key "product". A target without a colon, as in "delete user", is itself the key.
        const QString verb = action.section(u' ', 0, 0);
        const QString what = action.section(u' ', 1);
        const QByteArray key = what.section(u':', 0, 0).toLatin1();
        if (verb == QLatin1String("pick")) {
            QTest::mouseClick(chip(*screen, key.constData()), Qt::LeftButton);
            pickRow(screen, what);
        } else if (verb == QLatin1String("delete")) {
            QToolButton *mark = chip(*screen, key.constData())->deleteMark();
            QVERIFY(mark->isVisibleTo(screen));
            QTest::mouseClick(mark, Qt::LeftButton);
        } else {
            clickCard(*screen, 0, SubscriptionField::plan);
        }
        QCOMPARE(filtersOf(app), filters);
        QVERIFY(!shown.sheet()); // the delete mark opens no sheet
        // A click on a card's plan must filter in place. If it missed the field, the detail screen
        // would now be on top.
        QCOMPARE(qobject_cast<AdminSubscriptionsScreen *>(shown.navigator.top()), screen);
    }

    // Each field filters by a value and stores a readable label beside it. For the customer these
    // differ, user=30 and Amina; for the device both are Laptop; for the end date the label puts
    // "Ends" before the date.
    void aCardsFieldFiltersAndTheRestOpens_data()
    {
        QTest::addColumn<int>("field"); // -1: away from every field
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("chip"); // the chip that then shows it
        QTest::addColumn<QString>("chipText");
        QTest::newRow("product") << int(SubscriptionField::product)
                                 << "product=1;product_label=Code Helper"
                                 << "product"
                                 << "Code Helper";
        QTest::newRow("customer") << int(SubscriptionField::customer) << "user=30;user_label=Amina"
                                  << "user"
                                  << "Amina";
        // The plan chip is hidden while neither product nor plan is set, but a chosen plan has to
        // show even without a product, or it couldn't be removed by its own chip.
        QTest::newRow("plan, shown without its product")
            << int(SubscriptionField::plan) << "plan=5;plan_label=Gold"
            << "plan"
            << "Gold";
        QTest::newRow("end date") << int(SubscriptionField::ends)
                                  << "expires=2025-03-01;expires_label=Ends 2025-03-01"
                                  << "expires"
                                  << "Ends 2025-03-01";
        QTest::newRow("device") << int(SubscriptionField::device)
                                << "device=Laptop;device_label=Laptop"
                                << "device"
                                << "Laptop";
        QTest::newRow("elsewhere opens") << -1 << ""
                                         << ""
                                         << "";
    }

    void aCardsFieldFiltersAndTheRestOpens()
    {
        QFETCH(int, field);
        QFETCH(QString, filters);
        QFETCH(QString, chip);
        QFETCH(QString, chipText);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        // The pattern needs a number after the path, so it serves the detail request and leaves
        // the list to the handler above.
        app.server.onMatch(QStringLiteral("GET"), QStringLiteral("/admin/subscriptions/\\d+"),
            [](const RecordedRequest &) {
                return FakeReply::json({ { "data", subscription(11) } });
            });
        auto *screen = new AdminSubscriptionsScreen;
        shown.navigator.open(screen);
        QTRY_COMPARE(idsOf(*screen), (QList<qint64> { 10, 11 }));

        // The second card is used because its id, 11, differs from the first one's, so opening the
        // wrong row would be noticed.
        clickCard(*screen, 1, field < 0 ? std::nullopt : std::optional(SubscriptionField(field)));
        QCOMPARE(filtersOf(app), filters);
        if (field < 0) {
            auto *detail = qobject_cast<AdminSubscriptionDetailScreen *>(shown.navigator.top());
            QVERIFY(detail);
            QCOMPARE(detail->subscriptionId(), 11);
            return;
        }
        QCOMPARE(qobject_cast<AdminSubscriptionsScreen *>(shown.navigator.top()), screen);
        // The fetched column `chip` hides the helper function of that name here, so the chip is
        // looked up through the screen.
        AdminChipButton *shownChip = screen->chips()->chip(chip);
        QVERIFY(shownChip->isVisibleTo(screen));
        QCOMPARE(shownChip->text(), chipText);
        QVERIFY(shownChip->isChecked());
        QVERIFY(shownChip->deleteMark()->isVisibleTo(screen));
        QVERIFY(screen->chips()->clearAllChip()->isVisibleTo(screen));
        if (chip == QLatin1String("expires")) {
            // A date is none of the sheet's keys, not even that of "Any".
            QTest::mouseClick(shownChip, Qt::LeftButton);
            QCOMPARE(sheetRows(screen).second, QString());
            closeSheet(screen);
        }
    }

    void loadMoreReachesTheLastPageAndAFilterStartsAgain()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        AdminSubscriptionsScreen screen;
        screen.show();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11 }));
        // Changing the status in the container, without a click, must also reload the list, and
        // from page 1.
        app.container.set(adminSubStatusProvider, std::optional(QStringLiteral("expired")));
        QTRY_COMPARE(app.server.lastRequest().rawQuery, QStringLiteral("status=expired&page=1"));
        QTRY_VERIFY(screen.loadMoreButton()->isVisibleTo(&screen));
        for (const qint64 page : { 2, 3 }) {
            QTest::mouseClick(screen.loadMoreButton(), Qt::LeftButton);
            // New rows are added below the old ones, so there are 4 after page 2 and 6 after page
            // 3. The query check shows that the status goes along with each further page.
            QTRY_COMPARE(idsOf(screen).size(), page * 2);
            QCOMPARE(app.server.lastRequest().rawQuery,
                QStringLiteral("status=expired&page=") + QString::number(page));
        }
        QCOMPARE(idsOf(screen), (QList<qint64> { 10, 11, 20, 21, 30, 31 }));
        // Page 3 equals last_page, so there is nothing more to offer.
        QVERIFY(!screen.loadMoreButton()->isVisibleTo(&screen));

        QTest::mouseClick(screen.statusBar()->chips()[1], Qt::LeftButton); // "Active"
        // The six rows are replaced, not extended, and the button is back because page 1 of 3 is
        // current again.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11 }));
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("status=active&page=1"));
        QVERIFY(screen.loadMoreButton()->isVisibleTo(&screen));
    }

    void aPageWithoutMetaCountsNoneAndOffersNoMore()
    {
        TestApp app;
        app.server.on(
            QStringLiteral("GET"), kSubs, FakeReply::json({ { "data", { subscription(10) } } }));
        AdminSubscriptionsScreen screen;
        screen.show();
        QTRY_COMPARE(idsOf(screen), QList<qint64> { 10 });
        // The count comes from the meta alone: without one it is 0, although a row is listed.
        QCOMPARE(screen.countLine()->text(),
            QStringLiteral("0 subscriptions · tap a product, customer or date to filter by it"));
        QVERIFY(!screen.loadMoreButton()->isVisibleTo(&screen));
    }

    void clearAllEmptiesFieldFiltersAndStatus()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        // The search text is kept in the same map as the field filters, while the status has a
        // provider of its own. Clearing everything has to reset both.
        app.container.set(
            adminSubFiltersProvider, parsed(QStringLiteral("search=amina;plan=5;plan_label=Gold")));
        app.container.set(adminSubStatusProvider, std::optional(QStringLiteral("revoked")));
        AdminSubscriptionsScreen screen;
        screen.show();
        QCOMPARE(screen.searchField()->text(), QStringLiteral("amina"));
        QVERIFY(screen.searchField()->clearAction()->isVisible());
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11 }));
        // Text that was typed but not submitted isn't in the filter map. Clear all must empty the
        // field itself as well, which the old value "amina" alone wouldn't prove.
        screen.searchField()->setText(QStringLiteral("typed, not sent"));

        QTest::mouseClick(screen.chips()->clearAllChip(), Qt::LeftButton);
        QCOMPARE(screen.searchField()->text(), QString());
        QCOMPARE(filtersOf(app), QString());
        QCOMPARE(app.container.read(adminSubStatusProvider), std::nullopt);
        QVERIFY(!screen.chips()->clearAllChip()->isVisibleTo(&screen));
        QVERIFY(screen.statusBar()->chips()[0]->isChecked());
        // The first request carried filters and a status, so a bare "page=1" can only come from
        // the reload after clearing.
        QTRY_VERIFY(app.server.receivedQuery(QStringLiteral("page=1")));
    }

    void statusAndSearchAreBackAfterReopening()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), kSubs, &listPage);
        {
            AdminSubscriptionsScreen screen;
            screen.show();
            QTest::mouseClick(screen.statusBar()->chips()[2], Qt::LeftButton); // "Expiring"
            // The spaces around the name are typed on purpose: the query and the reopened field
            // must both hold just "amina". Return submits the text.
            QTest::keyClicks(screen.searchField(), QStringLiteral("  amina "));
            QTest::keyClick(screen.searchField(), Qt::Key_Return);
            QTRY_VERIFY(app.server.receivedQuery(
                QStringLiteral("search=amina&status=expiring_soon&page=1")));
        }
        AdminSubscriptionsScreen again;
        again.show();
        QCOMPARE(again.searchField()->text(), QStringLiteral("amina"));
        QVERIFY(again.statusBar()->chips()[2]->isChecked());
        QTRY_COMPARE(idsOf(again), (QList<qint64> { 10, 11 }));
    }
};

// The .moc file has to be included below because the Q_OBJECT class is declared in a .cpp file.
ZELQA_TEST(SubscriptionListTest);
#include "subscription_list_test.moc"
