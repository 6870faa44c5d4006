/*
 * Opens the payments list screen against a fake server and compares its rows, its empty text or
 * its error view with the reply. Each test registers the reply before the screen opens, then spins
 * the event loop until the view has left its loading state, since the answer arrives
 * asynchronously. The data rows separate an empty list, which is a normal result, from replies of
 * the wrong shape, which must end in an error.
 */
#include "features/payments/payments_screen.h"
#include "payment_fixture.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QListView>

using namespace payment_test;

class PaymentsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsThePayments()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payments"),
            data(Json::array({ { { "id", 1 }, { "title", "Order ORD-12" },
                                   { "amount_label", "TZS 30,000" }, { "method", "M-Pesa" },
                                   { "status", "approved" }, { "created_ago", "2 days ago" } },
                { { "id", 2 }, { "method", "PayPal" } } })));
        auto *screen = new PaymentsScreen;
        host.navigator.open(screen);
        QTRY_VERIFY(screen->list());
        QAbstractItemModel *model = screen->list()->model();
        // Checks the model's consistency from here on and reports a breach as a test failure.
        QAbstractItemModelTester tester(model);
        QCOMPARE(model->rowCount(), 2);
        const auto at = [model](int row) { return *recordAt<Payment>(model->index(row, 0)); };
        QCOMPARE(at(0).title, QStringLiteral("Order ORD-12"));
        QCOMPARE(PaymentsScreen::detailOf(at(0)), QStringLiteral("M-Pesa · 2 days ago"));
        QCOMPARE(at(0).amountLabel, QStringLiteral("TZS 30,000"));
        // The second entry has only an id and a method, so title and status take their defaults
        // and the detail line has no separator.
        QCOMPARE(at(1).title, QStringLiteral("Payment"));
        QCOMPARE(PaymentsScreen::detailOf(at(1)), QStringLiteral("PayPal"));
        QCOMPARE(at(1).status, QStringLiteral("pending"));
        QCOMPARE(screen->title(), QStringLiteral("Payments"));
    }

    void emptyAndBrokenReplies_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty list") << Json { { "data", Json::array() } } << false;
        QTest::newRow("null data") << Json { { "data", nullptr } } << true;
        // A list without the surrounding data member is refused rather than read as the payments.
        QTest::newRow("bare list") << Json::array({ { { "id", 1 } } }) << true;
        QTest::newRow("entry not an object") << Json { { "data", Json::array({ 1 }) } } << true;
    }

    void emptyAndBrokenReplies()
    {
        QFETCH(Json, reply);
        QFETCH(bool, fails);
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payments"), FakeReply::json(reply));
        auto *screen = new PaymentsScreen;
        host.navigator.open(screen);
        QTRY_VERIFY(screen->view().shown() != AsyncValueViewBase::Shown::loading);
        if (fails) {
            QCOMPARE(screen->view().shown(), AsyncValueViewBase::Shown::error);
            QVERIFY(!screen->view().errorText().isEmpty());
            return;
        }
        // The cast gives null when the body is some other widget, so it is checked before its text
        // is read.
        auto *empty = qobject_cast<QLabel *>(screen->view().body());
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No payments yet."));
    }
};

ZELQA_TEST(PaymentsScreenTest);
#include "payments_screen_test.moc"
