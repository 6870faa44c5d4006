/*
 * Drives the admin order detail screen against a fake server and checks what it shows, what it
 * sends and where it ends up. Most tests set up a TestApp, register replies by method and path,
 * and then open the screen for order 7, whose loading sends the GET; the replies therefore have to
 * be in place first. They wait for the data view before acting, because the actions depend on the
 * loaded status. Prompts are answered through ShownNavigator, and results are read from the
 * recorded requests and the notices. The renewal wording is checked apart from this, on a plain
 * AdminOrder.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/orders/admin_order_detail_screen.h"
#include "support/link_recorder.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace admin_order_page_test {

// Builds a detail reply inside the "data" envelope. The id has to stay 7, because the registered
// paths and the opened screens use that number.
Json order(const char *status)
{
    return { { "data",
        { { "id", 7 }, { "order_number", "ORD-7" }, { "title", "Code Helper" },
            { "status", status } } } };
}

// A widget that was never made and one that is hidden both count as absent. isVisibleTo judges
// visibility relative to the screen, so the answer does not depend on the screen's own window
// being exposed.
bool has(const QWidget &screen, const char *name)
{
    QWidget *found = screen.findChild<QWidget *>(QLatin1String(name));
    return found && found->isVisibleTo(&screen);
}

// The navigator gets the screen, and the caller gets a plain pointer for calling it. That pointer
// must not be used once the screen has been closed, which is why the delete test keeps it in a
// QPointer.
AdminOrderDetailScreen *openOrder(ShownNavigator &shown)
{
    auto *screen = new AdminOrderDetailScreen(7);
    shown.navigator.open(screen);
    return screen;
}

// QTest runs the private slots as tests and feeds each one the rows from the slot of the same name
// ending in _data, if there is one. Q_OBJECT in a .cpp file is why the .moc file is included after
// the class.
class AdminOrderPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A receipt goes with a confirmed order, and disapproval with one that is still pending or
    // paid. Rejected and cancelled orders offer neither, but the test expects the delete button
    // for all five rows.
    void actionsFollowTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("disapprove");
        QTest::newRow("confirmed") << "confirmed" << true << false;
        QTest::newRow("pending") << "pending" << false << true;
        QTest::newRow("paid") << "paid" << false << true;
        QTest::newRow("rejected") << "rejected" << false << false;
        QTest::newRow("cancelled") << "cancelled" << false << false;
    }

    void actionsFollowTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, receipt);
        QFETCH(bool, disapprove);
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7"),
            FakeReply::json(order(status.toUtf8().constData())));
        AdminOrderDetailScreen screen(7);
        screen.show();
        // Checked before waiting, while the order is still loading: editing must not be offered
        // until there is an order to edit. The QTRY below then runs the event loop so that the
        // reply can arrive.
        QVERIFY(!screen.editButton()->isVisibleTo(&screen));
        QTRY_VERIFY(screen.view().shown() == AsyncValueViewBase::Shown::data);
        QVERIFY(screen.editButton()->isVisibleTo(&screen));
        QCOMPARE(has(screen, "downloadReceipt"), receipt);
        QCOMPARE(has(screen, "disapproveOrder"), disapprove);
        // The note explains the disapprove button, so the two must appear and vanish together.
        QCOMPARE(has(screen, "disapproveNote"), disapprove);
        QVERIFY(has(screen, "deleteOrder"));
    }

    void renewalNote_data()
    {
        QTest::addColumn<bool>("renewal");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");
        // The middle of the sentence is shared by the renewal rows. The kind only picks the last
        // word: "vpn" ends in "VPN.", while "software" and "tool" end in "subscription."
        const QString extends
            = QStringLiteral(". Approving its payment extends the customer's existing ");
        QTest::newRow("no number") << true << false << ""
                                   << "software"
                                   << "Renewal of order " + extends + "subscription.";
        QTest::newRow("vpn") << true << false << "ORD-1"
                             << "vpn"
                             << "Renewal of order ORD-1" + extends + "VPN.";
        // An order can be a renewal and have been renewed itself. The renewal text wins then,
        // because it tells what approving the payment will do.
        QTest::newRow("both flags") << true << true << "ORD-1"
                                    << "tool"
                                    << "Renewal of order ORD-1" + extends + "subscription.";
        QTest::newRow("renewed") << false << true << ""
                                 << ""
                                 << "This order was renewed by a newer paid order.";
        QTest::newRow("neither") << false << false << ""
                                 << ""
                                 << "";
    }

    // Calls a static function on a hand-built order, so no app or server is needed. Empty table
    // strings are turned into absent optionals, which is how an order without a number or kind
    // looks.
    void renewalNote()
    {
        QFETCH(bool, renewal);
        QFETCH(bool, renewed);
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(QString, note);
        AdminOrder order { .id = 1,
            .kind = kind.isEmpty() ? std::nullopt : std::optional(kind),
            .isRenewal = renewal,
            .renewsOrderNumber = number.isEmpty() ? std::nullopt : std::optional(number),
            .wasRenewed = renewed };
        QCOMPARE(AdminOrderDetailScreen::renewalNote(order), note);
    }

    void emptyInstructionsAreSentAndCancelSendsNothing()
    {
        TestApp app;
        ShownNavigator shown;
        Json loaded = order("pending");
        // Gives the loaded order existing instructions, so that the test can see the edit prompt
        // start from the current text and not from a blank field.
        loaded["data"]["payment_instructions"] = "Pay to 555.";
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/orders/7"), FakeReply::json(loaded));
        app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/admin/orders/7"), FakeReply::json({}));
        AdminOrderDetailScreen *screen = openOrder(shown);
        QTRY_VERIFY(screen->editButton()->isVisible());

        screen->editButton()->click();
        QTRY_VERIFY(shown.sheet());
        auto *field = shown.sheet()->findChild<QPlainTextEdit *>();
        QCOMPARE(field->toPlainText(), QStringLiteral("Pay to 555."));
        // Blank instructions are a legal edit. The three spaces are trimmed and sent as an empty
        // string, which clears the stored text; the key must not be dropped from the body.
        field->setPlainText(QStringLiteral("   "));
        shown.answer("promptConfirm");
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("PUT"), QStringLiteral("/admin/orders/7")).size(),
            1);
        QCOMPARE(app.server.requests(QStringLiteral("PUT"), QStringLiteral("/admin/orders/7"))
                     .first()
                     .json(),
            Json({ { "payment_instructions", "" } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Order updated.")));

        // Cancels both the edit prompt and the disapproval prompt. The count of PUTs must stay at
        // the one from the confirmed edit above, and no POST to the reject path may appear.
        screen->editButton()->click();
        shown.answer("promptCancel");
        screen->disapprove();
        shown.answer("promptCancel");
        QCOMPARE(
            app.server.requests(QStringLiteral("PUT"), QStringLiteral("/admin/orders/7")).size(),
            1);
        QVERIFY(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/orders/7/reject"))
                .isEmpty());
    }

    void confirmedDisapprovalPostsTheReasonAndReloads()
    {
        TestApp app;
        ShownNavigator shown;
        const QString get = QStringLiteral("GET");
        const QString list = QStringLiteral("/admin/orders");
        const QString one = QStringLiteral("/admin/orders/7");
        const QString reject = QStringLiteral("/admin/orders/7/reject");
        app.server.on(get, one, FakeReply::json(order("pending")));
        app.server.on(get, list, FakeReply::json({ { "data", Json::array() } }));
        // The server's own words are not what the page says.
        app.server.on(
            QStringLiteral("POST"), reject, FakeReply::json({ { "message", "Rejected." } }));
        // Watching the list makes it load once now and again when it is invalidated. The
        // subscription has to stay in scope until the last check.
        const ProviderSubscription watched = app.container.listen(adminOrdersProvider, [] {});
        AdminOrderDetailScreen *screen = openOrder(shown);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        // Settles the starting count at one, so that the second list request further down can only
        // come from the disapproval.
        QTRY_COMPARE(app.server.requests(get, list).size(), 1);

        screen->disapprove();
        QTRY_VERIFY(shown.sheet());
        // Spaces and the line break around the reason are trimmed before sending: " Paid twice \n"
        // arrives as "Paid twice".
        shown.sheet()->findChild<QPlainTextEdit *>()->setPlainText(
            QStringLiteral(" Paid twice \n"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Order disapproved.")));
        const auto posts = app.server.requests(QStringLiteral("POST"), reject);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json(), Json({ { "reason", "Paid twice" } }));
        // Both the order and the list go from one GET to two, so neither keeps the old status. The
        // screen stays on top, unlike after a delete.
        QTRY_COMPARE(app.server.requests(get, one).size(), 2);
        QTRY_COMPARE(app.server.requests(get, list).size(), 2);
        QCOMPARE(shown.navigator.top(), screen);
    }

    void spacesKeepTheReasonPromptOpen()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7"),
            FakeReply::json(order("pending")));
        AdminOrderDetailScreen *screen = openOrder(shown);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        screen->deleteOrder();
        QTRY_VERIFY(shown.sheet());
        // A reason of spaces counts as none here, so confirming leaves the sheet up. The
        // instructions prompt differs: it accepts a blank text.
        shown.sheet()->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("   "));
        QTest::mouseClick(shown.sheet()->findChild<QuibButton *>(QStringLiteral("promptConfirm")),
            Qt::LeftButton);
        QVERIFY(shown.sheet());
        shown.answer("promptCancel");
        QVERIFY(app.server.requests(QStringLiteral("DELETE"), QStringLiteral("/admin/orders/7"))
                    .isEmpty());
    }

    void deleteReturnsToTheListWithANotice()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7"),
            FakeReply::json(order("pending")));
        app.server.on(
            QStringLiteral("DELETE"), QStringLiteral("/admin/orders/7"), FakeReply::json({}));
        // Deleting closes and destroys the screen, which sets this QPointer to null. After the
        // wait for that, only the server and the navigator may be asked.
        QPointer<AdminOrderDetailScreen> screen = openOrder(shown);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        screen->deleteOrder();
        QTRY_VERIFY(shown.sheet());
        shown.sheet()->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral(" Duplicate "));
        shown.answer("promptConfirm");
        QTRY_VERIFY(!screen);
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), QStringLiteral("/admin/orders/7"))
                     .first()
                     .json(),
            Json({ { "reason", "Duplicate" } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Order deleted.")));
    }

    void onlyAWebReceiptOpens_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/r/7" << true;
        // This row and the next are addresses that parse but are not web links. They must be
        // refused and never handed on for opening.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }

    void onlyAWebReceiptOpens()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        TestApp app;
        ShownNavigator shown;
        LinkRecorder links;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7"),
            FakeReply::json(order("confirmed")));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7/receipt-url"),
            FakeReply::json({ { "url", url.toStdString() } }));
        AdminOrderDetailScreen *screen = openOrder(shown);
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
        screen->downloadReceipt();
        if (opened) {
            QTRY_COMPARE(links.opened, QList<QUrl> { QUrl(url) });
        } else {
            // Waiting for the notice first means the refusal has been handled by the time the list
            // of opened links is found empty.
            QTRY_VERIFY(shown.noticeShown(
                QStringLiteral("This receipt cannot be opened: its address is invalid.")));
            QVERIFY(links.opened.isEmpty());
        }
    }
};

ZELQA_TEST(AdminOrderPageTest);

} // namespace admin_order_page_test
#include "admin_order_page_test.moc"
