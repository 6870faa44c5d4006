/*
 * Drives the expenses list and its entry cards against a fake server and checks what is sent,
 * shown and reloaded, above all when an entry is deleted with a typed reason. The server tests set
 * up in one order: a TestApp, its replies, then a ShownNavigator and the page, so no request goes
 * out before its answer is registered. Deleting runs from askDelete to a prompt sheet, then a
 * DELETE request, then a notice, and the requests recorded by the server are the evidence. A
 * refused reason is asked again in a fresh sheet, so those tests use the helpers that look up the
 * sheet open now.
 */
#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/finance/finance_entries_page.h"
#include "features/admin/finance/finance_entry_card.h"
#include "features/admin/finance/finance_entry_form.h"
#include "features/admin/finance/finance_transfer_screen.h"
#include "support/held_reply.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace finance_entries_test {

const QString kExpenses = QStringLiteral("/admin/finance/expenses");
const QString kOverview = QStringLiteral("/admin/finance/overview");

// Tests rely on these ids and on there being two rows: openPage waits for a row count of 2, and
// the deletes aim at 7 and 8. Adding a row here means changing both.
const Json kRows = { { { "id", 7 }, { "label", "Servers" }, { "amount_label", "TZS 250,000" } },
    { { "id", 8 }, { "label", "Paper" }, { "amount_label", "TZS 15,000" } } };

// Registers reads alone. A test that expects a DELETE to arrive must register its own reply for
// that path.
void serve(TestApp &app)
{
    app.server.on(QStringLiteral("GET"), kExpenses, FakeReply::json({ { "data", kRows } }));
    // Read when something listens to the overview provider. The tests count these reads and
    // compare none of the figures.
    app.server.on(QStringLiteral("GET"), kOverview,
        FakeReply::json({ { "data",
            { { "rows", Json::array() },
                { "totals",
                    { { "capital", 0 }, { "income", 0 }, { "expenses", 0 },
                        { "balance", 0 } } } } } }));
}

int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

// The page is handed to the navigator and comes back with its rows already loaded, so callers can
// use row indexes and ids straight away.
FinanceEntriesPage *openPage(ShownNavigator &shown)
{
    auto *page = new FinanceEntriesPage(FinanceEntriesPage::Kind::expenses);
    shown.navigator.open(page);
    // The QTRY macros leave the enclosing function with a bare return, which would not compile in
    // a function that returns a pointer; the lambda gives them a void one. A timeout is still
    // recorded as a failure, but the page is returned and the caller runs on.
    [&] { QTRY_VERIFY(page->list() && page->model()->rowCount() == 2); }();
    return page;
}

/// Asks to delete `id` and answers the reason prompt with `reason`.
void deleteWith(ShownNavigator &shown, FinanceEntriesPage *page, qint64 id, const QString &reason)
{
    page->askDelete(id);
    // The prompt may take some turns of the event loop to appear. On a timeout this leaves the
    // helper, not the test that called it.
    QTRY_VERIFY(shown.prompt());
    shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->setText(reason);
    shown.answer("promptConfirm");
}

/// The prompt sheet open now: one refused and asked again may still be on its way out.
BottomSheet *openSheet(ShownNavigator &shown)
{
    // Siblings are listed in child order with the newest last, so walking from the back meets the
    // sheet opened last before one that is closing.
    const QList<BottomSheet *> sheets = shown.navigator.findChildren<BottomSheet *>();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        auto *confirm = (*it)->findChild<QuibButton *>(QStringLiteral("promptConfirm"));
        // Being visible is not proof enough, since a sheet on its way out can still be on screen;
        // the confirm button must also be enabled.
        if ((*it)->isVisible() && confirm && confirm->isEnabled()) {
            return *it;
        }
    }
    return nullptr;
}

// Looks the sheet up afresh on each call, so no pointer outlives a sheet that gets replaced. Null
// while no sheet is open, which lets callers poll it with QTRY_VERIFY.
FormField *reasonField(ShownNavigator &shown)
{
    BottomSheet *sheet = openSheet(shown);
    return sheet ? sheet->findChild<FormField *>(QStringLiteral("promptField")) : nullptr;
}

/// Presses the open sheet's `button` without waiting for it to close: a refused reason is
/// asked again at once.
void press(ShownNavigator &shown, const char *button)
{
    QTRY_VERIFY(openSheet(shown));
    QTest::mouseClick(
        openSheet(shown)->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace finance_entries_test

using namespace finance_entries_test;

// QtTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Tests that need a server build their own, so request counts
// start at zero, and they declare it before the navigator so that the widgets are destroyed while
// it still exists.
class FinanceEntriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGreyLineShowsWhatIsThere_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<bool>("isExpense");
        QTest::addColumn<QString>("line");
        // The parts come in the order target, category, day, joined by a middle dot.
        QTest::newRow("expense with all three") << Json { { "id", 1 }, { "target", "Slides" },
            { "category", "Hosting" }, { "spent_at", "2025-03-05" } }
                                                << true << "Slides · Hosting · 2025-03-05";
        QTest::newRow("expense with nothing") << Json { { "id", 1 } } << true << "";
        // An empty string counts as absent, and its separator goes with it: the line is the bare
        // day, with no leading dot.
        QTest::newRow("an empty category is skipped") << Json { { "id", 1 }, { "category", "" },
            { "spent_at", "2025-03-05" } } << true << "2025-03-05";
        QTest::newRow("loan alone") << Json { { "id", 1 }, { "is_loan", true } } << false << "loan";
        QTest::newRow("source and loan, no target") << Json { { "id", 1 }, { "source", "Bank" },
            { "is_loan", true } } << false << "Bank · loan";
    }

    void theGreyLineShowsWhatIsThere()
    {
        QFETCH(Json, row);
        QFETCH(bool, isExpense);
        QFETCH(QString, line);
        // The flag picks parser and card builder together, because expense and capital rows are
        // separate types that end in the same card type.
        const FinanceEntryCard card = isExpense
            ? finance_entry_card::expense(FinanceExpenseRow::fromJson(row))
            : finance_entry_card::capital(FinanceCapitalRow::fromJson(row));
        QCOMPARE(card.details, line);
    }

    void aCancelledOrBlankReasonSendsNothing()
    {
        TestApp app;
        serve(app);
        ShownNavigator shown;
        FinanceEntriesPage *page = openPage(shown);
        page->askDelete(7);
        shown.answer("promptCancel");
        page->askDelete(7);
        QTRY_VERIFY(shown.prompt());
        // Spaces rather than an empty text, so a check for emptiness that did not trim would let
        // this through and fail the test.
        shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->setText("   ");
        // Clicked directly instead of through answer, because this sheet is expected to stay open.
        QTest::mouseClick(shown.prompt()->findChild<QuibButton *>(QStringLiteral("promptConfirm")),
            Qt::LeftButton);
        // Gives pending events one turn, so that a sheet closing or a request leaving by mistake
        // has the chance to show.
        QTest::qWait(0);
        QVERIFY(shown.prompt()); // a blank reason keeps it open
        shown.answer("promptCancel");
        QCOMPARE(count(app, "DELETE", kExpenses + QStringLiteral("/7")), 0);
        QVERIFY(!page->isDeleting(7));
    }

    void aDeleteReloadsTheListAndTheOverview()
    {
        TestApp app;
        serve(app);
        app.server.on(
            QStringLiteral("DELETE"), kExpenses + QStringLiteral("/7"), FakeReply::json({}));
        ShownNavigator shown;
        FinanceEntriesPage *page = openPage(shown);
        // The overview as a tab left behind holds it: invalidated, not read again meanwhile.
        const ProviderSubscription overview = app.container.listen(financeOverviewProvider, [] {});
        // Waiting for the first read fixes the baseline at 1, so the 2 expected further down can
        // come only from a read made after it.
        QTRY_COMPARE(count(app, "GET", kOverview), 1);
        const int lists = count(app, "GET", kExpenses);
        // The spaces around the reason must be gone from the body compared below.
        deleteWith(shown, page, 7, QStringLiteral(" Typed twice "));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Deleted.")));
        const QList<RecordedRequest> deletes
            = app.server.requests(QStringLiteral("DELETE"), kExpenses + QStringLiteral("/7"));
        QCOMPARE(deletes.size(), 1);
        // Compares the raw bytes as text, so an extra key fails as well as a wrong reason.
        QCOMPARE(
            QString::fromUtf8(deletes.first().body), QStringLiteral(R"({"reason":"Typed twice"})"));
        QTRY_COMPARE(count(app, "GET", kExpenses), lists + 1);
        QTRY_COMPARE(count(app, "GET", kOverview), 2);
        QTRY_VERIFY(!page->isDeleting(7));
    }

    void aRefusedDeleteKeepsTheRow()
    {
        TestApp app;
        serve(app);
        app.server.on(QStringLiteral("DELETE"), kExpenses + QStringLiteral("/7"),
            FakeReply::json({ { "message", "Closed books cannot change." } }, 422));
        ShownNavigator shown;
        FinanceEntriesPage *page = openPage(shown);
        const int lists = count(app, "GET", kExpenses);
        page->askDelete(7);
        QTRY_VERIFY(reasonField(shown));
        reasonField(shown)->setText(QStringLiteral("Wrong"));
        press(shown, "promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Closed books cannot change.")));
        QTRY_VERIFY(!page->isDeleting(7));
        // Checked once the delete has ended: a refusal must not trigger the reload that a success
        // does.
        QCOMPARE(count(app, "GET", kExpenses), lists);
        QCOMPARE(page->model()->rowCount(), 2);
        press(shown, "promptCancel"); // asked again: nothing more is sent
    }

    // A refused delete or removal asks again holding the reason as typed, over the refusal:
    // the server's message for an entry, the first field error for a transfer.
    void aRefusedDeleteAsksAgainHoldingTheReason_data()
    {
        // The first column picks which page asks, the second is the DELETE path to refuse, and the
        // third is the notice that page should show.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notice");
        QTest::newRow("an expense from its list")
            << "list" << kExpenses + QStringLiteral("/7") << "Closed books cannot change.";
        QTest::newRow("a capital entry from its form")
            << "form" << QStringLiteral("/admin/finance/capital/5")
            << "Closed books cannot change.";
        QTest::newRow("a transfer")
            << "transfer" << QStringLiteral("/admin/finance/money/transfers/4")
            << "Say why in a few more words.";
    }

    void aRefusedDeleteAsksAgainHoldingTheReason()
    {
        QFETCH(QString, from);
        QFETCH(QString, path);
        QFETCH(QString, notice);
        TestApp app;
        serve(app);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/capital/5"),
            FakeReply::json({ { "data", { { "id", 5 }, { "label", "Bank loan" } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/money/transfers/4"),
            FakeReply::json({ { "data", { { "accounts", Json::array() } } } }));
        // The same reply, holding both a message and a field error, serves every row of the table,
        // so the notice shows which of the two each page picks.
        app.server.on(QStringLiteral("DELETE"), path,
            FakeReply::json(
                { { "message", "Closed books cannot change." },
                    { "errors", { { "reason", { "Say why in a few more words." } } } } },
                422));
        ShownNavigator shown;
        QWidget *page = nullptr;
        // The form and the transfer are waited for before they are asked, since a form still
        // waiting for its record opens no prompt.
        if (from == u"list") {
            FinanceEntriesPage *list = openPage(shown);
            page = list;
            list->askDelete(7);
        } else if (from == u"form") {
            auto *form = new FinanceEntryForm(false, 5);
            shown.navigator.open(form);
            QTRY_VERIFY(!form->isWaiting());
            page = form;
            form->deleteRecord();
        } else {
            auto *transfer = new FinanceTransferScreen(4, {});
            shown.navigator.open(transfer);
            QTRY_VERIFY(!transfer->isWaiting());
            page = transfer;
            transfer->remove();
        }
        QTRY_VERIFY(reasonField(shown));
        // The trailing space tells text kept as typed from text trimmed for sending: the second
        // sheet must still hold it.
        reasonField(shown)->setText(QStringLiteral("Typed twice "));
        press(shown, "promptConfirm");
        QTRY_VERIFY(shown.noticeShown(notice));
        QTRY_VERIFY(reasonField(shown));
        QCOMPARE(reasonField(shown)->text(), QStringLiteral("Typed twice "));
        // Counted before and after the cancel: asking again sends nothing by itself, and neither
        // does leaving the second sheet.
        QCOMPARE(count(app, "DELETE", path), 1);
        press(shown, "promptCancel");
        QTRY_VERIFY(!openSheet(shown));
        // A refused delete must leave the page it was asked from open, also for the form and the
        // transfer, which close after a successful one.
        QCOMPARE(shown.navigator.top(), page);
        QCOMPARE(count(app, "DELETE", path), 1);
    }

    void twoDeletesRunSideBySide()
    {
        TestApp app;
        serve(app);
        // The deletes are answered only once the test has seen both under way.
        const HeldReply hold;
        // One prefix reply covers both /7 and /8, and both stay unanswered until release is
        // called.
        app.server.onPrefix(
            QStringLiteral("DELETE"), kExpenses + u'/', hold.answering(FakeReply::json({})));
        ShownNavigator shown;
        FinanceEntriesPage *page = openPage(shown);
        deleteWith(shown, page, 7, QStringLiteral("One"));
        deleteWith(shown, page, 8, QStringLiteral("Two"));
        QTRY_VERIFY(page->isDeleting(7) && page->isDeleting(8));
        // The request for 8 arrives while 7 is still held, which proves that the second delete
        // does not queue behind the first.
        QTRY_COMPARE(count(app, "DELETE", kExpenses + QStringLiteral("/8")), 1);
        // Each row's delete control turns its own spinner and takes no second press.
        auto *delegate
            = static_cast<AdminCardDelegate<FinanceExpenseRow> *>(page->list()->itemDelegate());
        for (int row : { 0, 1 }) {
            const QModelIndex index = page->model()->index(row, 0);
            QVERIFY(delegate->pressableButtons(index, page->list()->visualRect(index)).isEmpty());
        }
        QTRY_VERIFY(delegate->busyTurn()->isActive());
        hold.release();
        QTRY_VERIFY(!page->isDeleting(7) && !page->isDeleting(8));
        QCOMPARE(count(app, "DELETE", kExpenses + QStringLiteral("/7")), 1);
        QCOMPARE(count(app, "DELETE", kExpenses + QStringLiteral("/8")), 1);
    }

    void aClickOnTheDeleteControlOpensNoForm()
    {
        TestApp app;
        serve(app);
        ShownNavigator shown;
        FinanceEntriesPage *page = openPage(shown);
        QCOMPARE(page->list()->accessibleName(), QStringLiteral("Expenses"));
        // The cast is unchecked, so the row type named here must be the one the page built its
        // delegate with.
        auto *delegate
            = static_cast<AdminCardDelegate<FinanceExpenseRow> *>(page->list()->itemDelegate());
        const QModelIndex first = page->model()->index(0, 0);
        // The button's rectangle is in view coordinates, which is what a click on the viewport
        // takes.
        const QRect box = delegate->layoutInView(page->list(), 0).buttons.constFirst();
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, box.center());
        QTRY_VERIFY(shown.prompt());
        shown.answer("promptCancel");
        // Checked after the prompt has come and gone, when a form opened by the same click would
        // already be there.
        QVERIFY(!shown.navigator.findChild<FinanceEntryForm *>());
        // Elsewhere on the card the form opens.
        QTest::mouseClick(
            page->list()->viewport(), Qt::LeftButton, {}, page->list()->visualRect(first).center());
        QTRY_VERIFY(shown.navigator.findChild<FinanceEntryForm *>());
    }
};

// The .moc include that follows is needed because a Q_OBJECT class declared in a .cpp file gets
// its meta-object code that way.
ZELQA_TEST(FinanceEntriesTest);
#include "finance_entries_test.moc"
