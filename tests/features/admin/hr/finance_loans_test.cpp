/*
 * Exercises the loans tab and the page of a single loan, where repayments are recorded and
 * removed, against a fake server. openLoan registers the loan, opens its page and waits for the
 * data; type then fills the repayment form, and each case submits it and reads back the recorded
 * requests. Replies to POST and DELETE are registered before the action that needs them. The tab
 * is checked on its own for its colours, and once together with the loan page to see that the list
 * is read again.
 */
#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/finance/hr/finance_loans_tab.h"
#include "features/admin/finance/hr/loan_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/hr_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/lists/card_list_view.h"

#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace finance_loans_test {

// The ids in these paths belong to the loan built below: loan 2 here, and its repayment 31 where a
// case removes one.
const QString kLoans = QStringLiteral("/admin/finance/loans");
const QString kLoan = QStringLiteral("/admin/finance/loans/2");
const QString kRepayments = QStringLiteral("/admin/finance/loans/2/repayments");

// The flag moves the whole 1,500,000 from outstanding to repaid and sets fully_repaid along with
// it, so the amounts and the flag agree. The repayment carries only an id and an amount, which
// leaves its detail line without anything to show.
Json loan(bool repaid = false)
{
    return { { "id", 2 }, { "label", "Bank loan" }, { "source", "CRDB Bank" },
        { "amount", 1500000 }, { "repaid", repaid ? 1500000 : 0 },
        { "outstanding", repaid ? 0 : 1500000 }, { "fully_repaid", repaid },
        { "repayments", Json::array({ { { "id", 31 }, { "amount", 500000 } } }) } };
}

// Reads the colour from the palette of the value label. It serves the tab and the loan page alike,
// as both use these object names. The card must exist below the given widget, since the lookups
// are not checked for null.
QColor stillOwedColor(QWidget *in)
{
    QWidget *card = in->findChild<QWidget *>(QStringLiteral("stillOwed"));
    return card->findChild<QLabel *>(QStringLiteral("statValue"))
        ->palette()
        .color(QPalette::WindowText);
}

// The id given to LoanScreen must match the path in kLoan, or the page asks for something the
// server has no reply for. The loan is wrapped in "data" here, so callers pass the bare object.
LoanScreen *openLoan(TestApp &app, ShownNavigator &shown, Json reply = loan())
{
    app.server.on(QStringLiteral("GET"), kLoan, FakeReply::json({ { "data", reply } }));
    auto *screen = new LoanScreen(2);
    shown.navigator.open(screen);
    [&] { QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data); }();
    return screen;
}

// Replaces the text in all three fields and does not submit. An empty text therefore clears a
// field rather than leaving it as it was.
void type(
    LoanScreen *screen, const QString &amount, const QString &method, const QString &reference)
{
    FormFrame *form = screen->repaymentForm();
    form->field(QStringLiteral("amount"))->setText(amount);
    form->field(QStringLiteral("method"))->setText(method);
    form->field(QStringLiteral("reference"))->setText(reference);
}

} // namespace finance_loans_test

using namespace finance_loans_test;

class FinanceLoansTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stillOwedIsAmberOnlyWhenOwedOnTheTab_data()
    {
        QTest::addColumn<double>("outstanding");
        QTest::addColumn<QColor>("color");
        QTest::newRow("nothing owed") << 0.0 << QColor(hr::colors::ink);
        QTest::newRow("owed") << 10.0 << QColor(hr::colors::amber);
    }

    // Needs no server, as the body is built straight from parsed data. It has no parent widget, so
    // the unique_ptr has to delete it. The empty loan list also checks that the totals are shown
    // together with the "noLoans" hint.
    void stillOwedIsAmberOnlyWhenOwedOnTheTab()
    {
        QFETCH(double, outstanding);
        QFETCH(QColor, color);
        const LoansData data = LoansData::fromJson(Json { { "loans", Json::array() },
            { "totals",
                { { "borrowed", 10 }, { "repaid", 0 }, { "outstanding", outstanding } } } });
        std::unique_ptr<QWidget> body(makeLoansBody(data));
        QCOMPARE(stillOwedColor(body.get()), color);
        QVERIFY(body->findChild<QWidget *>(QStringLiteral("noLoans")));
    }

    // Unlike on the tab, the amount still owed stays amber here even at 0. The form exists but is
    // hidden, so the test asks isVisibleTo, which looks at the hidden state below the screen and
    // does not depend on the window being shown.
    void aRepaidLoanHasNoFormAndStaysAmber()
    {
        TestApp app;
        ShownNavigator shown;
        LoanScreen *screen = openLoan(app, shown, loan(true));
        QWidget *body = screen->view().body();
        QVERIFY(body->findChild<QWidget *>(QStringLiteral("loanRepaid")));
        QVERIFY(!screen->repaymentForm()->isVisibleTo(screen));
        QCOMPARE(stillOwedColor(body), QColor(hr::colors::amber));
        QCOMPARE(body->findChild<QLabel *>(QStringLiteral("repaymentLine"))->text(), QString());
    }

    // The amount is sent as text with its commas, only trimmed, and is not turned into a number.
    // It goes out even when empty, which leaves the refusal to the server. A blank method or
    // reference is left out of the body, so "  " gives no method key at all.
    void aRepaymentSendsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("sent"); // without "paid_at"
        QTest::newRow("all typed")
            << " 200,000 "
            << " M-Pesa "
            << " QK12 "
            << R"({"amount":"200,000","method":"M-Pesa","reference":"QK12"})";
        QTest::newRow("an empty amount still goes") << ""
                                                    << "  "
                                                    << ""
                                                    << R"({"amount":""})";
    }

    // A successful repayment clears the fields, so the same one is not sent twice by a second
    // click, and reads the loan once more to bring in the new balance. The reply is an empty
    // object, so the notice text comes from the page itself.
    void aRepaymentSendsWhatWasTyped()
    {
        QFETCH(QString, amount);
        QFETCH(QString, method);
        QFETCH(QString, reference);
        QFETCH(QString, sent);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kRepayments, FakeReply::json(Json::object(), 201));
        LoanScreen *screen = openLoan(app, shown);
        // Taken before the submit, so the later check shows exactly one more read, however many it
        // took to open the page.
        const int reads = int(app.server.requests(QStringLiteral("GET"), kLoan).size());
        type(screen, amount, method, reference);
        screen->repaymentForm()->submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Repayment recorded.")));
        const QList<RecordedRequest> posts
            = app.server.requests(QStringLiteral("POST"), kRepayments);
        QCOMPARE(posts.size(), 1);
        Json body = posts.first().json();
        QCOMPARE(QString::fromStdString(body["paid_at"].get<std::string>()),
            format::serverDate(QDate::currentDate()));
        // The payment date changes from day to day. It is compared with today's date first and
        // then removed, so the rest can be matched against the fixed text in the table.
        body.erase("paid_at");
        QCOMPARE(QString::fromStdString(body.dump()), sent);
        for (const char *key : { "amount", "method", "reference" }) {
            QCOMPARE(screen->repaymentForm()->field(QLatin1String(key))->text(), QString());
        }
        QTRY_COMPARE(int(app.server.requests(QStringLiteral("GET"), kLoan).size()), reads + 1);
        QTRY_VERIFY(!screen->repaymentForm()->isBusy());
    }

    // The reason is read from the form's own error and not from a notice, and it is the message
    // for the field rather than the general one. The entries must survive, so that only the amount
    // has to be corrected.
    void aRefusedRepaymentKeepsTheEntriesAndSaysWhyAboveTheButton()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kRepayments,
            FakeReply::json(
                { { "message", "The given data was invalid." },
                    { "errors", { { "amount", { "The amount is more than is owed." } } } } },
                422));
        LoanScreen *screen = openLoan(app, shown);
        type(screen, QStringLiteral("9,000,000"), QStringLiteral("Cash"), QString());
        screen->repaymentForm()->submit();
        QTRY_COMPARE(
            screen->repaymentForm()->error(), QStringLiteral("The amount is more than is owed."));
        QTRY_VERIFY(!screen->repaymentForm()->isBusy());
        QCOMPARE(screen->repaymentForm()->field(QStringLiteral("amount"))->text(),
            QStringLiteral("9,000,000"));
        QCOMPARE(screen->repaymentForm()->field(QStringLiteral("method"))->text(),
            QStringLiteral("Cash"));
    }

    // The second reply carries another label, so the refresh does not simply repeat the first
    // loan. The form has to be visible again with "1000" still in it; rebuilding it on reload
    // would throw away a half-typed repayment.
    void aReloadKeepsWhatIsBeingTyped()
    {
        TestApp app;
        ShownNavigator shown;
        LoanScreen *screen = openLoan(app, shown);
        type(screen, QStringLiteral("1000"), QString(), QString());
        Json changed = loan();
        changed["label"] = "Bank loan (renamed)";
        app.server.on(QStringLiteral("GET"), kLoan, FakeReply::json({ { "data", changed } }));
        screen->view().refresh();
        QTRY_VERIFY(!screen->view().isRefreshing());
        QTRY_VERIFY(screen->repaymentForm()->isVisibleTo(screen));
        QCOMPARE(screen->repaymentForm()->field(QStringLiteral("amount"))->text(),
            QStringLiteral("1000"));
    }

    // A reason of blanks counts as none. Otherwise it is trimmed and sent as the body of the
    // DELETE request.
    void removingAsksForAReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("sent"); // empty: nothing
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("trimmed") << "  Typed twice "
                                 << R"({"reason":"Typed twice"})";
    }

    void removingAsksForAReason()
    {
        QFETCH(QString, reason);
        QFETCH(QString, sent);
        TestApp app;
        ShownNavigator shown;
        const QString path = kRepayments + QStringLiteral("/31");
        app.server.on(QStringLiteral("DELETE"), path, FakeReply::empty(204));
        LoanScreen *screen = openLoan(app, shown);
        QTest::mouseClick(
            screen->findChild<QToolButton *>(QStringLiteral("removeRepayment")), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->setText(reason);
        shown.answer("promptConfirm");
        // Confirming a blank reason closes the prompt without a request. The event loop runs once
        // before the count, so a request started by mistake would be seen. Returning here keeps
        // this row from waiting for a notice that does not come.
        if (sent.isEmpty()) {
            QTest::qWait(0);
            QCOMPARE(app.server.requests(QStringLiteral("DELETE"), path).size(), 0);
            QVERIFY(!shown.prompt());
            return;
        }
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Repayment removed.")));
        const QList<RecordedRequest> deletes = app.server.requests(QStringLiteral("DELETE"), path);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(QString::fromUtf8(deletes.first().body), sent);
    }

    // The typed reason must not be lost when the server refuses, so the prompt comes back with it
    // already filled in.
    void aRefusedRemovalReopensWithTheReason()
    {
        TestApp app;
        ShownNavigator shown;
        const QString path = kRepayments + QStringLiteral("/31");
        app.server.on(QStringLiteral("DELETE"), path,
            FakeReply::json({ { "message", "Repayments of a closed year stay." } }, 422));
        LoanScreen *screen = openLoan(app, shown);
        QTest::mouseClick(
            screen->findChild<QToolButton *>(QStringLiteral("removeRepayment")), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        shown.prompt()
            ->findChild<FormField *>(QStringLiteral("promptField"))
            ->setText("Wrong loan");
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Repayments of a closed year stay.")));
        // Waiting for the notice first means the refusal has arrived, so the prompt found now is
        // the reopened one and not the one just answered. It is cancelled at the end so that it
        // does not stay open when the case finishes.
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->text(),
            QStringLiteral("Wrong loan"));
        shown.answer("promptCancel");
    }

    // Repayments made on the loan page change the totals on the tab, so closing that page has to
    // read the list again. Both paths get a reply up front, because the click on a card loads the
    // single loan.
    void aClosedLoanPageReloadsTheLoans()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kLoan, FakeReply::json({ { "data", loan() } }));
        app.server.on(QStringLiteral("GET"), kLoans,
            FakeReply::json({ { "data",
                { { "loans", Json::array({ loan() }) },
                    { "totals", { { "borrowed", 1500000 }, { "outstanding", 1500000 } } } } } }));
        auto *tab = new FinanceLoansTab;
        shown.navigator.open(tab);
        CardListView *cards = nullptr;
        QTRY_VERIFY((cards = tab->findChild<CardListView *>(QStringLiteral("loanCards"))));
        QCOMPARE(loanShape().subtitle(LoanRow::fromJson(loan())).constFirst().text,
            QStringLiteral("From CRDB Bank · borrowed TZS 1,500,000 · repaid TZS 0"));
        // An item view takes its mouse events on the viewport, and visualRect is given in viewport
        // coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
            cards->visualRect(cards->model()->index(0, 0)).center());
        LoanScreen *screen = nullptr;
        QTRY_VERIFY((screen = shown.navigator.findChild<LoanScreen *>()));
        // Still one read: opening the loan page does not reload the list. This makes the second
        // read below the result of closing the page, and that one is waited for because it follows
        // through the event loop.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kLoans).size(), 1);
        shown.navigator.popPage(screen, QVariant());
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kLoans).size(), 2);
    }
};

ZELQA_TEST(FinanceLoansTest);
#include "finance_loans_test.moc"
