/*
 * Runs the finance returns tab against a fake server and checks both what it shows and what it
 * posts. A test registers the replies it needs, puts the tab on a navigator with showReturns, and
 * waits for a widget that appears only after the rows have loaded. It may then click a card or its
 * undo button, answer the prompt, and look at the notice and the recorded requests. The server's
 * request record is the shared evidence: the number of list reads tells whether the tab loaded its
 * rows again after an action.
 */
#include "core/format.h"
#include "core/json.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/finance/hr/finance_returns_tab.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/hr_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <nlohmann/json.hpp>

namespace finance_returns_test {

// The list is read here; the actions on one return add its id and the new state, as in "/9/paid"
// or "/4/pending".
const QString kReturnsPath = QStringLiteral("/admin/finance/returns");

// Reads the palette's WindowText role, so it sees a colour only if the label carries it there.
QColor textColour(QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Both lookups must succeed, so call this only once the loaded view is up.
QColor statColour(QWidget *in, const QString &name)
{
    return textColour(
        in->findChild<QWidget *>(name)->findChild<QLabel *>(QStringLiteral("statValue")));
}

/// The tab on the navigator over a returns reply holding `rows`.
AsyncValueViewBase *showReturns(
    TestApp &app, ShownNavigator &shown, const Json &rows, const Json &summary = Json::object())
{
    // The reply is registered before the tab is built, so the tab's first read already finds it.
    app.server.on(QStringLiteral("GET"), kReturnsPath,
        FakeReply::json({ { "data", { { "returns", rows }, { "summary", summary } } } }));
    auto *tab = new FinanceReturnsTab;
    shown.navigator.setRoot(tab);
    return tab;
}

// Gives null until the rows have loaded, which is why callers wait on it with QTRY_VERIFY before
// using the card. The tests that call it serve a single row, so there is no doubt which card is
// meant.
QuibCard *firstReturnCard(QWidget *tab)
{
    return tab->findChild<QuibCard *>(QStringLiteral("returnCard"));
}

// Counts since the app was made: 1 after the first load, 2 once the list has been read again.
int returnReads(TestApp &app)
{
    return int(app.server.requests(QStringLiteral("GET"), kReturnsPath).size());
}

} // namespace finance_returns_test

using namespace finance_returns_test;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class FinanceReturnsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReturnCardSaysWhatIsOwed_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("action"); // the badge, or "Undo"
        QTest::addColumn<bool>("tappable");

        // A value streamed into a row must have the exact type of its column, hence a QColor here
        // and the QColor(...) around the other colours.
        const QColor grey = hr::colors::grey;
        QTest::newRow("paid with a reference")
            << QByteArray(R"({"id":1,"label":"PAYE","period":"March 2026","status":"paid",
                "paid_at":"2026-04-05","reference":"CN-1"})")
            << "PAYE · March 2026"
            << "Paid 2026-04-05 · CN-1" << grey << "Undo" << false;
        // Without a period the title keeps its separator and ends in "SDL · "; without a reference
        // the detail drops the second separator too.
        QTest::newRow("paid without a reference")
            << QByteArray(R"({"id":1,"label":"SDL","status":"paid","paid_at":"2026-04-05"})")
            << "SDL · "
            << "Paid 2026-04-05" << grey << "Undo" << false;
        // Neither status nor due date is given: a missing status counts as pending, and the detail
        // simply stops after "by ".
        QTest::newRow("pending without a due date")
            << QByteArray(R"({"id":2,"label":"WCF","authority":"WCF"})") << "WCF · "
            << "Pay to WCF by " << grey << "Tap to mark paid" << true;
        QTest::newRow("overdue") << QByteArray(
            R"({"id":3,"label":"NSSF","authority":"NSSF","status":"overdue",
                "due_date":"2026-03-31"})")
                                 << "NSSF · "
                                 << "Pay to NSSF by 2026-03-31" << QColor(hr::colors::red)
                                 << "Overdue" << true;
        QTest::newRow("any other word is pending")
            << QByteArray(R"({"id":4,"label":"PAYE","authority":"TRA","status":"queued",
                "due_date":"2026-05-07"})")
            << "PAYE · "
            << "Pay to TRA by 2026-05-07" << grey << "Tap to mark paid" << true;
    }

    void aReturnCardSaysWhatIsOwed()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QColor, colour);
        QFETCH(QString, action);
        QFETCH(bool, tappable);
        TestApp app;
        ShownNavigator shown;
        AsyncValueViewBase *tab
            = showReturns(app, shown, Json::array({ json::tree(json::parse(row)) }));
        QTRY_VERIFY(firstReturnCard(tab));
        QuibCard *card = firstReturnCard(tab);
        QCOMPARE(card->accessibleName(), title);
        auto *line = card->findChild<QLabel *>(QStringLiteral("returnDetail"));
        QCOMPARE(line->text(), detail);
        QCOMPARE(textColour(line), colour);
        QCOMPARE(card->isTappable(), tappable);
        // "Undo" is not a badge text but picks the paid branch, where a button stands in place of
        // the badge.
        if (action == QLatin1String("Undo")) {
            QVERIFY(card->findChild<QToolButton *>(QStringLiteral("returnUndo")));
            QVERIFY(!card->findChild<QuibBadge *>());
            // A paid card does not react to a tap.
            QTest::mouseClick(card, Qt::LeftButton);
            // Lets anything the click has queued run first; without this the check for no prompt
            // could pass too early.
            QCoreApplication::processEvents();
            QVERIFY(!shown.prompt());
        } else {
            QCOMPARE(card->findChild<QuibBadge *>(QStringLiteral("returnBadge"))->text(), action);
        }
    }

    void theSummaryColours_data()
    {
        QTest::addColumn<double>("overdue");
        QTest::addColumn<QColor>("overdueColour");
        // The boundary is zero: 0.0 stays in the ink colour, while 5.0 turns red.
        QTest::newRow("nothing overdue") << 0.0 << QColor(hr::colors::ink);
        QTest::newRow("something overdue") << 5.0 << QColor(hr::colors::red);
    }

    void theSummaryColours()
    {
        QFETCH(double, overdue);
        QFETCH(QColor, overdueColour);
        TestApp app;
        ShownNavigator shown;
        AsyncValueViewBase *tab
            = showReturns(app, shown, Json::array(), Json { { "overdue", overdue } });
        // With no rows the empty note is the sign that the reply has arrived, so the figures can
        // be read after it.
        QTRY_VERIFY(tab->findChild<QWidget *>(QStringLiteral("returnsNone")));
        QCOMPARE(statColour(tab, QStringLiteral("returnsOverdue")), overdueColour);
        // The summary served holds only "overdue", so these two colours must come out right
        // without figures of their own.
        QCOMPARE(statColour(tab, QStringLiteral("returnsComingUp")), QColor(hr::colors::amber));
        QCOMPARE(statColour(tab, QStringLiteral("returnsPaidThisYear")), QColor(hr::colors::green));
    }

    void markingPaidSendsTodayAndTheReference_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("body"); // empty: nothing sent
        const QString today = format::serverDate(QDate::currentDate());
        // Only the outer blanks go: " CN 1 " is sent as "CN 1", with the inner one kept.
        QTest::newRow("reference trimmed")
            << " CN 1 " << true
            << QStringLiteral("{\"paid_at\":\"%1\",\"reference\":\"CN 1\"}").arg(today);
        // Three blanks trim to nothing, and then the key is absent from the body rather than sent
        // empty.
        QTest::newRow("blank reference left out")
            << "   " << true << QStringLiteral("{\"paid_at\":\"%1\"}").arg(today);
        QTest::newRow("cancelled") << "CN 1" << false << "";
    }

    void markingPaidSendsTodayAndTheReference()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, body);
        TestApp app;
        ShownNavigator shown;
        const QString paid = kReturnsPath + QStringLiteral("/9/paid");
        app.server.on(QStringLiteral("POST"), paid, FakeReply::empty(204));
        // The row has no status, so its card is pending and takes the tap. Its id 9 is what leads
        // to the path registered above.
        AsyncValueViewBase *tab = showReturns(app, shown,
            Json::array({ { { "id", 9 }, { "label", "PAYE" }, { "authority", "TRA" },
                { "amount", 1500 }, { "period", "April 2026" } } }));
        QTRY_VERIFY(firstReturnCard(tab));
        QTest::mouseClick(firstReturnCard(tab), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        QVERIFY(shown.prompt()->findChildren<QLabel *>().size() > 0);
        shown.prompt()->findChild<QLineEdit *>()->setText(typed);
        shown.answer(confirm ? "promptConfirm" : "promptCancel");
        // A cancelled prompt has no notice to wait for, so pending events are run before checking
        // that no request went out.
        if (body.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(app.server.requests(QStringLiteral("POST"), paid).isEmpty());
            return;
        }
        // The notice is awaited first because last() below needs a request to have been recorded.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Marked as paid.")));
        // Compared as dumped text, so an extra key in the body would fail as well as a wrong
        // value.
        QCOMPARE(QString::fromStdString(
                     app.server.requests(QStringLiteral("POST"), paid).last().json().dump()),
            body);
        // The second read shows that the list is loaded again after a successful mark.
        QTRY_COMPARE(returnReads(app), 2);
    }

    void aRefusedMarkReopensHoldingTheReference()
    {
        TestApp app;
        ShownNavigator shown;
        const QString paid = kReturnsPath + QStringLiteral("/9/paid");
        // The reply carries a general message and one for the field; the test expects the field's
        // "Too long." in the notice.
        app.server.on(QStringLiteral("POST"), paid,
            FakeReply::json(
                { { "message", "Invalid." }, { "errors", { { "reference", { "Too long." } } } } },
                422));
        AsyncValueViewBase *tab
            = showReturns(app, shown, Json::array({ { { "id", 9 }, { "label", "PAYE" } } }));
        QTRY_VERIFY(firstReturnCard(tab));
        QTest::mouseClick(firstReturnCard(tab), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        shown.prompt()->findChild<QLineEdit *>()->setText(QStringLiteral("CN-123456"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Too long.")));
        // The prompt must come back with the typed text, so the user can correct it instead of
        // typing it again.
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLineEdit *>()->text(), QStringLiteral("CN-123456"));
        shown.answer("promptCancel");
        // A refused mark changes nothing on the server, so the list must not have been read a
        // second time.
        QCOMPARE(returnReads(app), 1);
    }

    void undoMovesBackAtOnce()
    {
        TestApp app;
        ShownNavigator shown;
        const QString pending = kReturnsPath + QStringLiteral("/4/pending");
        // The body is an empty array, not an object with a message, and the undo must still count
        // as a success.
        app.server.on(QStringLiteral("POST"), pending, FakeReply::raw("[]", "application/json"));
        AsyncValueViewBase *tab = showReturns(
            app, shown, Json::array({ { { "id", 4 }, { "label", "SDL" }, { "status", "paid" } } }));
        QTRY_VERIFY(tab->findChild<QToolButton *>(QStringLiteral("returnUndo")));
        tab->findChild<QToolButton *>(QStringLiteral("returnUndo"))->click();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Moved back to pending.")));
        // Undo asks for no confirmation, unlike marking as paid, and sends its request without a
        // body.
        QVERIFY(!shown.prompt());
        QVERIFY(app.server.requests(QStringLiteral("POST"), pending).last().body.isEmpty());
        QTRY_COMPARE(returnReads(app), 2);
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file.
ZELQA_TEST(FinanceReturnsTest);
#include "finance_returns_test.moc"
