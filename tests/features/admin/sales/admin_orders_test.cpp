/*
 * Checks the admin orders list: its filters and search, paging, count line, type sheet, and the
 * badges and times on its cards. The screen tests share one pattern: filter providers in the app's
 * container hold the state, the screen's controls write to them, and a change leads to a new
 * request whose query the fake server records. A test can thus act at either end, on a widget or
 * on a provider, and look at the other. Replies are registered before the screen is made, since
 * showing it loads the first page. The badge and text width tests call the helpers directly,
 * without a server.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/orders/admin_order_detail_screen.h"
#include "features/admin/orders/admin_orders_screen.h"
#include "features/admin/orders/order_badges.h"
#include "features/admin/orders/order_card.h"
#include "support/link_recorder.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_badge.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace admin_orders_test {

// Makes one list row. The number follows the id, so 10 becomes "ORD-10", which keeps rows distinct
// without further arguments.
Json orderJson(qint64 id, const char *status = "pending")
{
    return { { "id", id }, { "order_number", "ORD-" + std::to_string(id) },
        { "title", "Code Helper" }, { "status", status }, { "amount_label", "TZS 1,000" } };
}

/// Two pages of two orders; ids count from 10 per page.
FakeReply ordersPage(const RecordedRequest &request)
{
    // The ids show which page was asked for: page 1 gives 10 and 11, page 2 gives 20 and 21. A
    // last_page of 2 is what leaves something for the load more button to fetch after the first
    // page.
    const int page = request.queryValue(QStringLiteral("page")).toInt();
    return FakeReply::json({ { "data", { orderJson(page * 10), orderJson(page * 10 + 1) } },
        { "meta", { { "current_page", page }, { "last_page", 2 }, { "total", 4 } } } });
}

// Reads the rows through the model in their shown order, so a comparison covers both order and
// duplicates. The record is dereferenced without a check, so the rows must all carry an
// AdminOrder.
QList<qint64> idsOf(const AdminOrdersScreen &screen)
{
    QList<qint64> ids;
    for (int row = 0; row < screen.model()->rowCount(); ++row) {
        ids << recordAt<AdminOrder>(screen.model()->index(row, 0))->id;
    }
    return ids;
}

// Picks a row of the open sheet by object name. The sheet is looked up from the top-level window,
// not from the widget passed in. It must stay a void function, because the QTest checks return
// without a value. The last wait makes sure the sheet is gone, so that a following pick cannot
// find the old one.
void pickRow(QWidget *on, const char *row)
{
    BottomSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = on->window()->findChild<BottomSheet *>()));
    auto *choice = sheet->findChild<QAbstractButton *>(QLatin1String(row));
    QVERIFY(choice);
    choice->click();
    QTRY_VERIFY(!on->window()->findChild<BottomSheet *>());
}

class AdminOrdersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryCarriesOnlyWhatIsSetAndLoadMoreTakesTheCellsAtTheTap()
    {
        TestApp app;
        // Registers the function itself, not a fixed reply, so that the answer can depend on the
        // page in each request.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"), &ordersPage);
        AdminOrdersScreen screen;
        screen.show();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11 }));
        RecordedRequest first = app.server.lastRequest();
        // A filter that is not set must be left out of the query altogether, not sent with an
        // empty value. The key is passed as the message so that a failure names the parameter.
        for (const char *key : { "status", "kind", "type", "search" }) {
            QVERIFY2(first.queryValues(QLatin1String(key)).isEmpty(), key);
        }

        // Return submits the search, and the spaces around the word are trimmed before it is
        // stored and sent.
        QTest::keyClicks(screen.searchField(), QStringLiteral("  amina  "));
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
        QCOMPARE(app.container.read(adminOrderSearchProvider), QStringLiteral("amina"));
        QTRY_COMPARE(
            app.server.lastRequest().queryValue(QStringLiteral("search")), QStringLiteral("amina"));
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11 }));

        app.container.set(adminOrderKindProvider, std::optional(QStringLiteral("tool")));
        app.container.set(adminOrderTypeProvider, std::optional(QStringLiteral("renewal")));
        // Requests may reach the server out of order; wait for the one with both.
        const auto askedWithBoth = [&app] {
            const auto all = app.server.requests();
            return std::any_of(all.begin(), all.end(), [](const RecordedRequest &r) {
                // Looking at the type is enough to find the request with both. The kind was set
                // first, so a request that carries the type was made with the kind already in
                // force.
                return r.queryValue(QStringLiteral("type")) == QLatin1String("renewal");
            });
        };
        QTRY_VERIFY(askedWithBoth());

        QTRY_VERIFY(screen.loadMoreButton()->isVisibleTo(&screen));
        QTest::mouseClick(screen.loadMoreButton(), Qt::LeftButton);
        // The second page is added after the first and does not replace it: 10, 11 and then 20,
        // 21.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 10, 11, 20, 21 }));
        const RecordedRequest more
            = app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/orders"))
                  .constLast();
        // The next page has to carry the same filters as the first. Otherwise the list would mix
        // filtered rows with unfiltered ones.
        QCOMPARE(more.queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(more.queryValue(QStringLiteral("kind")), QStringLiteral("tool"));
        QCOMPARE(more.queryValue(QStringLiteral("type")), QStringLiteral("renewal"));
        QCOMPARE(more.queryValue(QStringLiteral("search")), QStringLiteral("amina"));

        screen.searchField()->clear();
        // Spaces alone amount to no search. The stored text becomes empty, the clear action goes
        // away and the parameter leaves the query.
        QTest::keyClicks(screen.searchField(), QStringLiteral("   "));
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
        QCOMPARE(app.container.read(adminOrderSearchProvider), QString());
        QVERIFY(!screen.searchField()->clearAction()->isVisible());
        QTRY_VERIFY(
            app.server.requests().constLast().queryValues(QStringLiteral("search")).isEmpty());
    }

    // An empty string in the table means the filter is not set. Either a status or a search is
    // enough on its own to bring up the clear chip.
    void clearShowsWhileAFilterIsInForceAndResetsAll_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("shown");
        QTest::newRow("status only") << "paid"
                                     << "" << true;
        QTest::newRow("search only") << ""
                                     << "amina" << true;
        QTest::newRow("none") << ""
                              << "" << false;
    }

    void clearShowsWhileAFilterIsInForceAndResetsAll()
    {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(bool, shown);
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        // The filters are set before the screen exists, so this also checks that a new screen
        // takes over the state it finds, such as the text in its search field.
        app.container.set(
            adminOrderFilterProvider, status.isEmpty() ? std::nullopt : std::optional(status));
        app.container.set(adminOrderSearchProvider, search);
        AdminOrdersScreen screen;
        screen.show();
        // Needs no wait: the chip depends on the filters, which are known at once, and not on the
        // reply.
        QCOMPARE(screen.clearChip()->isVisibleTo(&screen), shown);
        QCOMPARE(screen.searchField()->text(), search);
        // The text for an empty list tells apart a filter that matches nothing from a list with no
        // orders at all.
        QTRY_COMPARE(screen.emptyLabel()->text(),
            shown ? QStringLiteral("No orders match these filters.")
                  : QStringLiteral("No orders here."));
        if (!shown) {
            return;
        }
        // Adds a filter beyond the row's own, so that clearing has to reset more than the one that
        // first made the chip appear.
        app.container.set(adminOrderKindProvider, std::optional(QStringLiteral("vpn")));
        // Marks where the recorded requests stand before the click. The search below starts at
        // this offset, because in principle an earlier request could also be one without filters.
        const int before = app.server.requestCount();
        QTest::mouseClick(screen.clearChip(), Qt::LeftButton);
        // The field and the providers are compared without waiting, so the reset has to be
        // complete when the click returns. Only the reply that follows may take time.
        QCOMPARE(screen.searchField()->text(), QString());
        QCOMPARE(app.container.read(adminOrderFilterProvider), std::nullopt);
        QCOMPARE(app.container.read(adminOrderKindProvider), std::nullopt);
        QCOMPARE(app.container.read(adminOrderTypeProvider), std::nullopt);
        QCOMPARE(app.container.read(adminOrderSearchProvider), QString());
        QVERIFY(!screen.clearChip()->isVisibleTo(&screen));
        QCOMPARE(screen.typeChip()->text(), QStringLiteral("All types"));
        QTRY_COMPARE(screen.emptyLabel()->text(), QStringLiteral("No orders here."));
        const auto unfiltered = [&app, before] {
            const auto all = app.server.requests();
            return std::any_of(all.begin() + before, all.end(), [](const RecordedRequest &r) {
                for (const char *key : { "status", "kind", "type", "search" }) {
                    if (!r.queryValues(QLatin1String(key)).isEmpty()) {
                        return false;
                    }
                }
                return true;
            });
        };
        QTRY_VERIFY(unfiltered());
    }

    // Every filter in force at once, cleared in one step: one request for the first page.
    void clearAsksOnce()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        app.container.set(adminOrderFilterProvider, std::optional(QStringLiteral("paid")));
        app.container.set(adminOrderKindProvider, std::optional(QStringLiteral("vpn")));
        app.container.set(adminOrderTypeProvider, std::optional(QStringLiteral("renewal")));
        app.container.set(adminOrderSearchProvider, QStringLiteral("amina"));
        AdminOrdersScreen screen;
        screen.show();
        // Lets the first load finish, so that its request is in the count taken next and cannot be
        // mistaken for the one from clearing.
        QTRY_VERIFY(screen.view().shown() == AsyncValueViewBase::Shown::data);
        const int before = app.server.requestCount();

        QTest::mouseClick(screen.clearChip(), Qt::LeftButton);
        QTRY_COMPARE(screen.emptyLabel()->text(), QStringLiteral("No orders here."));
        // Waits until the provider has settled before counting. Four filters change here, and a
        // request for each change would push the count past before + 1.
        QTRY_VERIFY(!app.container.read(adminOrdersProvider).isLoading());
        QCOMPARE(app.server.requestCount(), before + 1);
        const RecordedRequest sent = app.server.lastRequest();
        for (const char *key : { "status", "kind", "type", "search" }) {
            QVERIFY2(sent.queryValues(QLatin1String(key)).isEmpty(), key);
        }
    }

    void countLine_data()
    {
        QTest::addColumn<int>("total"); // -1: none in the reply
        QTest::addColumn<QString>("line");
        // One order takes the singular and zero is still a count worth showing. Only a reply
        // without a total leaves the line empty and hidden.
        QTest::newRow("one") << 1 << "1 order";
        QTest::newRow("none") << 0 << "0 orders";
        QTest::newRow("absent") << -1 << "";
    }

    void countLine()
    {
        QFETCH(int, total);
        QFETCH(QString, line);
        TestApp app;
        Json meta = { { "current_page", 1 }, { "last_page", 1 } };
        // With -1 the key is left out of the reply, which is different from sending a total of 0.
        if (total >= 0) {
            meta["total"] = total;
        }
        Json rows = total == 1 ? Json::array({ orderJson(1) }) : Json::array();
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", rows }, { "meta", meta } }));
        AdminOrdersScreen screen;
        screen.show();
        QTRY_VERIFY(screen.view().shown() == AsyncValueViewBase::Shown::data);
        // The line is hidden when it has no text, so visibility is derived from the expected text
        // and needs no column of its own.
        QCOMPARE(screen.countLabel()->isVisibleTo(&screen), !line.isEmpty());
        QCOMPARE(screen.countLabel()->text(), line);
    }

    void typeSheetStoresAbsentForAllAndDismissChangesNothing()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminOrdersScreen screen;
        screen.resize(700, 700);
        screen.show();

        // Choosing a type stores its kind, checks the chip and puts the type's label on it.
        screen.typeChip()->pick();
        pickRow(&screen, "type:vpn");
        QTRY_COMPARE(
            app.container.read(adminOrderKindProvider), std::optional(QStringLiteral("vpn")));
        QVERIFY(screen.typeChip()->isChecked());
        QCOMPARE(screen.typeChip()->text(), QStringLiteral("Dravik VPN"));

        screen.typeChip()->pick();
        BottomSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = screen.window()->findChild<BottomSheet *>()));
        // Leaving the sheet with Escape is not a choice. The kind picked before must survive, and
        // must not be taken for the "all" row.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!screen.window()->findChild<BottomSheet *>());
        QCOMPARE(app.container.read(adminOrderKindProvider), std::optional(QStringLiteral("vpn")));

        screen.typeChip()->pick();
        // The row for all types stores an absent value, not a word of its own, so that the request
        // carries no kind. The chip goes back to unchecked and to its general label.
        pickRow(&screen, "type:any");
        QTRY_COMPARE(app.container.read(adminOrderKindProvider), std::nullopt);
        QVERIFY(!screen.typeChip()->isChecked());
        QCOMPARE(screen.typeChip()->text(), QStringLiteral("All types"));
    }

    void endTextShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        // The row's text serves as its name too, so a failure shows which wording was cut.
        for (const char *text : { "2 hours ago", "5 hours ago", "yesterday", "3 days ago",
                 "12 Dec 2026", "just now" }) {
            QTest::newRow(text) << QString::fromLatin1(text);
        }
    }

    // A time at a card's right end gets the width it measures and shows without an ellipsis.
    void endTextShowsWhole()
    {
        QFETCH(QString, text);
        const QFont font = CardDelegate::smallFont();
        // elidedText returns its input unchanged when it fits the width and puts an ellipsis in
        // when it does not. Equality therefore proves that textWidth leaves enough room in this
        // font.
        QCOMPARE(QFontMetrics(font).elidedText(
                     text, Qt::ElideRight, CardDelegate::textWidth(font, text)),
            text);
    }

    void tileBadges_data()
    {
        using B = admin_person_card::Badge;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<bool>("renewal");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QList<B>>("badges");
        // The kind picks the colour and the type label gives the words: software is info, vpn
        // success, tool warning, and no kind neutral.
        QTest::newRow("software") << "software"
                                  << "Software" << false << ""
                                  << QList<B> { { "Software", QuibAppearance::info } };
        // Without a label there is nothing to write, so there is no type badge even though the
        // kind is known.
        QTest::newRow("vpn, no label") << "vpn"
                                       << "" << false << "" << QList<B> {};
        // Fixes the order of the badges: type first, then renewal, then plan. The lists are
        // compared element by element, so a changed order fails.
        QTest::newRow("vpn renewal with plan")
            << "vpn"
            << "Dravik VPN" << true << "Yearly"
            << QList<B> { { "Dravik VPN", QuibAppearance::success },
                   { "Renewal", QuibAppearance::info }, { "Yearly", QuibAppearance::neutral } };
        QTest::newRow("tool") << "tool"
                              << "Tool" << false << ""
                              << QList<B> { { "Tool", QuibAppearance::warning } };
        QTest::newRow("no kind") << ""
                                 << "Other" << false << ""
                                 << QList<B> { { "Other", QuibAppearance::neutral } };
    }

    void tileBadges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typeLabel);
        QFETCH(bool, renewal);
        QFETCH(QString, plan);
        QFETCH(QList<admin_person_card::Badge>, badges);
        // Turns the table's empty strings into absent values, as an order without that field would
        // have.
        const auto given = [](const QString &text) {
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        // Designated initialisers must stand in the order in which the struct declares its fields,
        // so a new one has to go in its proper place.
        AdminOrder order { .id = 1,
            .plan = given(plan),
            .kind = given(kind),
            .typeLabel = given(typeLabel),
            .isRenewal = renewal };
        QCOMPARE(order_card::badgesOf(order), badges);
    }

    void statusBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("plain"); // a QuibStatusBadge of the word
        QTest::addColumn<int>("appearance");
        // A label from the server is shown as it stands in a text badge. Without one, the next row
        // expects a status badge that works from the word itself.
        QTest::newRow("expired with label")
            << "confirmed"
            << "expired"
            << "Expired 2d ago" << false << int(QuibAppearance::danger);
        QTest::newRow("expired without label") << "confirmed"
                                               << "expired"
                                               << "" << true << int(QuibAppearance::danger);
        QTest::newRow("renewed") << "confirmed"
                                 << "renewed"
                                 << "Renewed" << false << int(QuibAppearance::info);
        // Display words are matched with their case. "Paid" with a capital is not a known word, so
        // it gets the neutral look while its label is still shown.
        QTest::newRow("case counts") << "paid"
                                     << "Paid"
                                     << "Paid" << false << int(QuibAppearance::neutral);
        // With neither a display word nor a label, the badge falls back to the order's own status.
        QTest::newRow("status alone") << "pending"
                                      << ""
                                      << "" << true << int(QuibAppearance::warning);
    }

    void statusBadge()
    {
        QFETCH(QString, status);
        QFETCH(QString, display);
        QFETCH(QString, label);
        QFETCH(bool, plain);
        QFETCH(int, appearance);
        AdminOrder order { .id = 1, .status = AdminOrder::statusOf(status) };
        if (!display.isEmpty()) {
            order.displayStatus = display;
        }
        if (!label.isEmpty()) {
            order.displayStatusLabel = label;
        }
        // The badge is made without a parent, so the test owns it and has to delete it.
        std::unique_ptr<QWidget> badge(order_badges::orderStatusBadge(order));
        if (plain) {
            auto *statusBadge = qobject_cast<QuibStatusBadge *>(badge.get());
            QVERIFY(statusBadge);
            // The display word comes before the status: "confirmed" with "expired" must give a
            // badge for "expired".
            QCOMPARE(statusBadge->status(), display.isEmpty() ? status : display);
        } else {
            // Ruling out a status badge first keeps the two kinds apart, whichever class may
            // derive from the other.
            QVERIFY(!qobject_cast<QuibStatusBadge *>(badge.get()));
            auto *textBadge = qobject_cast<QuibBadge *>(badge.get());
            QVERIFY(textBadge);
            QCOMPARE(textBadge->text(), label);
            QCOMPARE(int(order_badges::statusLookOf(order).appearance), appearance);
        }
    }
};

ZELQA_TEST(AdminOrdersTest);

} // namespace admin_orders_test
#include "admin_orders_test.moc"
