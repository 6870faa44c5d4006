/*
 * Checks how an admin action runs from its prompt to the server and back: it asks, sends, shows a
 * notice, and then refreshes a list, closes its page or asks again after a refusal. Each test
 * opens a page in a ShownNavigator, starts an AdminAction whose request goes to a local
 * ActionServer, and compares what the server recorded with what the screen shows. The action runs
 * in coroutines, so most steps wait while the event loop turns. Its lambdas refer to the test's
 * locals, which must live until the action is done.
 */
#include "core/api_exception.h"
#include "features/admin/admin_action.h"
#include "support/shown_navigator.h"
#include "support/test_registry.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QPlainTextEdit>
#include <QTest>

namespace admin_action_test {

// Shared by the whole run, like the provider below, so a test that counts loads first sets it back
// to 0.
int listLoads = 0;
const FutureProvider<int> listProvider([](Ref) -> QCoro::Task<int> { co_return ++listLoads; });

/// What the fake server saw and how it answers: refusals first, then the reply's text.
struct ActionServer
{
    QStringList sent;
    int refusals = 0;
    QString message;

    QCoro::Task<QString> take(QString what)
    {
        // Recorded before the refusal, so a refused request counts too: with refusals = 1, two
        // calls leave two entries and only the second returns the message.
        sent << what;
        if (refusals > 0) {
            --refusals;
            throw ApiException(QStringLiteral("The finance section is locked."), 423);
        }
        co_return message;
    }
};

/// The prompt sheet on screen: one refused and asked again may still be on its way out.
BottomSheet *openSheet(ShownNavigator &shown)
{
    const QList<BottomSheet *> sheets = shown.navigator.findChildren<BottomSheet *>();
    // Walks from the back, where later children normally stand, and takes the first visible sheet
    // whose confirm button is enabled. The button must be found before isEnabled() is asked of it.
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->findChild<QuibButton *>(QStringLiteral("promptConfirm"))
            && (*it)->findChild<QuibButton *>(QStringLiteral("promptConfirm"))->isEnabled()) {
            return *it;
        }
    }
    return nullptr;
}

// Looks the sheet up anew on each call, since a refusal may bring another. It is null while no
// sheet is ready, so callers wait for it first.
QPlainTextEdit *promptField(ShownNavigator &shown)
{
    return openSheet(shown) ? openSheet(shown)->findChild<QPlainTextEdit *>() : nullptr;
}

/// Presses the open prompt's confirm button without waiting for it to close: a refused one
/// opens again at once.
void confirm(ShownNavigator &shown)
{
    QTRY_VERIFY(openSheet(shown));
    QTest::mouseClick(
        openSheet(shown)->findChild<QuibButton *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
}

} // namespace admin_action_test

using namespace admin_action_test;

class AdminActionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmationSendsOnlyOnYes_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("serverSays");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("notice");
        // The empty list marks the row where nothing may be sent; the test takes its early return
        // on it.
        QTest::newRow("dismissed sends nothing")
            << "promptCancel" << QString() << QStringList() << QString();
        QTest::newRow("yes, the action's own notice")
            << "promptConfirm" << QString() << QStringList { "approve" } << "Payment approved.";
        // A text returned by the server takes the place of the action's own notice.
        QTest::newRow("yes, the server's words")
            << "promptConfirm"
            << "Approved and mailed." << QStringList { "approve" } << "Approved and mailed.";
    }
    void confirmationSendsOnlyOnYes()
    {
        QFETCH(QString, press);
        QFETCH(QString, serverSays);
        QFETCH(QStringList, sent);
        QFETCH(QString, notice);
        ProviderContainer container;
        ShownNavigator shown;
        listLoads = 0;
        const ProviderSubscription list = container.listen(listProvider, [] {});
        // Waiting for the first load makes a later count of 2 mean one refresh.
        QTRY_COMPARE(listLoads, 1);
        auto *page = new QWidget;
        shown.navigator.open(page);
        ActionServer server { .message = serverSays };
        QList<bool> busy;

        AdminAction(page)
            .confirm({ .title = QStringLiteral("Approve payment?"),
                .message = QStringLiteral("The order is delivered."),
                .confirmLabel = QStringLiteral("Approve") })
            .busy([&busy](bool on) { busy << on; })
            .notice(QStringLiteral("Payment approved."))
            .refresh({ listProvider })
            .send([&server] { return server.take(QStringLiteral("approve")); });
        shown.answer(press.toLatin1().constData());

        if (sent.isEmpty()) {
            // A turn of the event loop gives a request that was started after all the chance to
            // show.
            QTest::qWait(0);
            QCOMPARE(server.sent, sent);
            QVERIFY(busy.isEmpty());
            QCOMPARE(listLoads, 1);
            return;
        }
        QTRY_VERIFY(shown.noticeShown(notice));
        QCOMPARE(server.sent, sent);
        QCOMPARE(busy, (QList<bool> { true, false }));
        QTRY_COMPARE(listLoads, 2);
        QCOMPARE(shown.navigator.depth(), 2); // the page stays
    }

    // A refusal shows the server's words and asks again holding what was typed; the reason is
    // sent again, as typed then, once the admin confirms.
    void refusedReasonReopensHoldingItsText_data()
    {
        QTest::addColumn<bool>("required");
        QTest::newRow("required reason") << true;
        QTest::newRow("optional note") << false;
    }
    void refusedReasonReopensHoldingItsText()
    {
        QFETCH(bool, required);
        ProviderContainer container;
        ShownNavigator shown;
        auto *page = new QWidget;
        shown.navigator.open(page);
        ActionServer server { .refusals = 1 };
        QList<bool> busy;

        AdminAction(page)
            .reason(QStringLiteral("Reject"), QStringLiteral("Reject payment"),
                { .hint = QStringLiteral("Reason"), .required = required })
            .busy([&busy](bool on) { busy << on; })
            .notice(QStringLiteral("Payment rejected."))
            .sendText([&server](QString reason) { return server.take(reason); });

        QTRY_VERIFY(promptField(shown));
        // The outer spaces tell two texts apart: the field must give them back, while the server
        // receives "Blurred proof" trimmed.
        promptField(shown)->setPlainText(QStringLiteral("  Blurred proof  "));
        confirm(shown);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The finance section is locked.")));
        QTRY_VERIFY(promptField(shown));
        QCOMPARE(promptField(shown)->toPlainText(), QStringLiteral("  Blurred proof  "));
        // By the time the prompt is back, the busy state has been released.
        QCOMPARE(busy, (QList<bool> { true, false }));

        confirm(shown);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Payment rejected.")));
        QCOMPARE(server.sent, (QStringList { "Blurred proof", "Blurred proof" }));
        QTRY_VERIFY(!shown.prompt());
    }

    void refusedSheetReopensWithItsAnswer()
    {
        ProviderContainer container;
        ShownNavigator shown;
        auto *page = new QWidget;
        shown.navigator.open(page);
        ActionServer server { .refusals = 2 };
        QList<std::optional<int>> asked;

        AdminAction::Sheet<int> sheet
            = [&asked](QWidget *, std::optional<int> previous) -> QCoro::Task<std::optional<int>> {
            // Answers without a widget: no previous answer gives 30, and each refusal hands the
            // last answer back, so 30 and 31 are refused and 32 is taken.
            asked << previous;
            co_return previous ? *previous + 1 : 30;
        };
        AdminAction(page).sendAnswer<int>(
            sheet, [&server](int days) { return server.take(QString::number(days)); });

        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Done.")));
        QCOMPARE(asked, (QList<std::optional<int>> { std::nullopt, 30, 31 }));
        QCOMPARE(server.sent, (QStringList { "30", "31", "32" }));
    }

    void aTakenActionCanCloseItsPage()
    {
        ProviderContainer container;
        ShownNavigator shown;
        auto *page = new QWidget;
        shown.navigator.open(page);
        // The opened page is the second one, so closing it brings the depth down to 1.
        QCOMPARE(shown.navigator.depth(), 2);
        ActionServer server;

        AdminAction(page)
            .confirm({ .title = QStringLiteral("Delete order?"),
                .confirmLabel = QStringLiteral("Delete") })
            .notice(QStringLiteral("Order deleted."))
            .closePage()
            .send([&server] { return server.take(QStringLiteral("delete")); });
        shown.answer("promptConfirm");

        QTRY_COMPARE(shown.navigator.depth(), 1);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Order deleted.")));
    }
};

ZELQA_TEST(AdminActionTest);
#include "admin_action_test.moc"
