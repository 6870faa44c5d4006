/*
 * Drives three admin actions that ask for a reason (rejecting a payment, disapproving an order,
 * deleting an order) against a fake server that answers them with 422. A data row gives the
 * action's name and the request it must produce. The helpers turn that name first into a page and
 * then into the call that opens its prompt, so the strings in the rows and in the helpers have to
 * agree.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/orders/admin_order_detail_screen.h"
#include "features/admin/payments/admin_payment_detail_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <tuple>

namespace sales_refusals_test {

// Looked up afresh on each call, because the prompt that reopens is a different sheet. Null while
// no sheet is up, which lets it serve as a polling condition.
QPlainTextEdit *field(ShownNavigator &shown)
{
    return shown.sheet() ? shown.sheet()->findChild<QPlainTextEdit *>() : nullptr;
}

// The ids 5 and 7 must match the stubbed GET paths and the paths in the data rows.
AdminDetailPage *pageFor(const QString &action)
{
    if (action == QLatin1String("reject payment")) {
        return new AdminPaymentDetailScreen(5);
    }
    return new AdminOrderDetailScreen(7);
}

// The order branches use the cast result directly, so page has to be the one pageFor() built for
// the same action.
void startOn(AdminDetailPage *page, const QString &action)
{
    if (auto *payment = qobject_cast<AdminPaymentDetailScreen *>(page)) {
        payment->reject();
    } else if (action == QLatin1String("disapprove order")) {
        qobject_cast<AdminOrderDetailScreen *>(page)->disapprove();
    } else {
        qobject_cast<AdminOrderDetailScreen *>(page)->deleteOrder();
    }
}

} // namespace sales_refusals_test

using namespace sales_refusals_test;

class SalesRefusalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A reason the customer would read is not lost to a refusal: the server's words show and
    // the prompt asks again holding it as typed; the page stays and nothing else is sent.
    void refusedPromptReopensHoldingItsText_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        for (const auto &[action, method, path] :
            { std::tuple { "reject payment", "POST", "/admin/payments/5/reject" },
                std::tuple { "disapprove order", "POST", "/admin/orders/7/reject" },
                std::tuple { "delete order", "DELETE", "/admin/orders/7" } }) {
            QTest::newRow(action) << action << method << path;
        }
    }

    void refusedPromptReopensHoldingItsText()
    {
        QFETCH(QString, action);
        QFETCH(QString, method);
        QFETCH(QString, path);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payments/5"),
            FakeReply::json({ { "data", { { "id", 5 }, { "status", "pending" } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/orders/7"),
            FakeReply::json({ { "data", { { "id", 7 }, { "status", "pending" } } } }));
        app.server.on(method, path, FakeReply::json({ { "message", "Try again later." } }, 422));
        AdminDetailPage *page = pageFor(action);
        shown.navigator.open(page);
        QTRY_VERIFY(page->view().shown() == AsyncValueViewBase::Shown::data);
        startOn(page, action);

        QTRY_VERIFY(field(shown));
        // Goes null once the first sheet is destroyed. Without it, the check after the refusal
        // could be met by the old sheet, which still holds the typed text.
        const QPointer<BottomSheet> asked = shown.sheet();
        field(shown)->setPlainText(QStringLiteral("  The transfer bounced  "));
        shown.press("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Try again later.")));
        QTRY_VERIFY(!asked && field(shown));
        QCOMPARE(field(shown)->toPlainText(), QStringLiteral("  The transfer bounced  "));
        QCOMPARE(app.server.requests(method, path).size(), 1);
        // The request carries the reason trimmed, while the reopened prompt keeps the outer spaces
        // as typed.
        QCOMPARE(app.server.requests(method, path).first().json(),
            Json({ { "reason", "The transfer bounced" } }));
        QCOMPARE(shown.navigator.top(), page);

        shown.answer("promptCancel");
        // Runs the events the cancel has queued before the requests are counted again.
        QTest::qWait(0);
        QCOMPARE(app.server.requests(method, path).size(), 1);
        QCOMPARE(shown.navigator.top(), page);
    }
};

ZELQA_TEST(SalesRefusalsTest);
#include "sales_refusals_test.moc"
