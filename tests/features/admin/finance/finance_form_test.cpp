/*
 * Opens the form for one finance entry, as an expense or as capital, new or existing, and checks
 * the request it sends on saving or deleting. A test registers replies through serveForm, opens
 * the form in a ShownNavigator, fills fields by key, submits, waits for the notice, and then
 * compares the recorded body. Waiting for the notice first matters, because the request is sent
 * asynchronously and the body is read from the server's record. Edits must also wait until the
 * form has read its record, which openEdit does for expenses. Refusals are covered both before
 * sending, by the form, and after it, by the server.
 */
#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/finance_entry_form.h"
#include "features/admin/image_upload_field.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace finance_form_test {

const QString kFormExpenses = QStringLiteral("/admin/finance/expenses");
const QString kFormCapital = QStringLiteral("/admin/finance/capital");

// The default is a null Json, which means that no stored expense is served; a test that opens
// entry 5 must then register that read itself.
void serveForm(TestApp &app, Json expense = nullptr)
{
    // The category box is filled from this list, so "Hosting" and "Office" count as listed and any
    // other name as one the server no longer offers.
    app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/targets"),
        FakeReply::json({ { "data",
            { { "categories", { "Hosting", "Office" } }, { "products", Json::array() },
                { "tools", Json::array() } } } }));
    // The write replies carry no message, so the "Recorded." and "Updated." notices the tests wait
    // for are the form's own words.
    app.server.on(QStringLiteral("POST"), kFormExpenses, FakeReply::json({}, 201));
    app.server.on(QStringLiteral("PUT"), kFormExpenses + QStringLiteral("/5"), FakeReply::json({}));
    app.server.on(QStringLiteral("POST"), kFormCapital, FakeReply::json({}, 201));
    app.server.on(
        QStringLiteral("GET"), kFormExpenses, FakeReply::json({ { "data", Json::array() } }));
    if (!expense.is_null()) {
        app.server.on(QStringLiteral("GET"), kFormExpenses + QStringLiteral("/5"),
            FakeReply::json({ { "data", expense } }));
    }
}

// Keys are the names used in the request body, such as "amount" or "label".
FormField *field(FinanceEntryForm *form, const char *key)
{
    return form->form().field(QLatin1String(key));
}

FinanceEntryForm *openEdit(ShownNavigator &shown)
{
    // The first argument is true for an expense and false for capital; the second is the id to
    // edit, or nullopt for a new entry.
    auto *form = new FinanceEntryForm(true, 5);
    shown.navigator.open(form);
    // The lambda gives the QTRY macro a void function to return from. After a timeout the form is
    // still returned, with the failure recorded.
    [&] { QTRY_VERIFY(!form->isWaiting()); }();
    return form;
}

/// The body of the one request `method` `path` got; null when none came.
Json sentBody(TestApp &app, const char *method, const QString &path)
{
    const QList<RecordedRequest> sent = app.server.requests(QLatin1String(method), path);
    // Two or more requests also give null, so a save sent twice fails the comparison just as a
    // missing one does.
    return sent.size() == 1 ? sent.first().json() : Json();
}

// Stands in for a file dialog that has already been answered. The path is taken by value because a
// coroutine keeps its parameters in its own frame, where a reference could outlive the caller's
// string.
QCoro::Task<QString> pictureAt(QString path)
{
    co_return path;
}

// Gives the local day as yyyy-MM-dd, the form in which the request carries spent_at.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace finance_form_test

using namespace finance_form_test;

// The save tests compare dumped text rather than Json values: 1500 and 1500.0 are equal as Json
// numbers but dump differently, so the text also pins amounts to being sent as floating point.
class FinanceFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewExpenseSendsWhatTheFormHolds_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("day"); // null: as it opened
        QTest::addColumn<Json>("sent"); // null: refused before sending

        // Holds no category key, because a new expense with nothing chosen leaves it out instead
        // of sending it empty.
        auto body = [](Json amount, const QString &day) {
            return Json { { "label", "" }, { "amount", amount }, { "description", "" },
                { "spent_at", day.toStdString() } };
        };
        // An empty amount is not refused; it goes out as 0.0, with the day the form opened on.
        QTest::newRow("nothing typed") << "" << QDate() << body(0.0, today());
        QTest::newRow("grouping commas dropped") << "1,500" << QDate() << body(1500.0, today());
        QTest::newRow("cents kept") << " 1500.50 " << QDate() << body(1500.5, today());
        // The last two characters are capital letters O, not zeros. The null Json tells the test
        // to expect a field error and no request.
        QTest::newRow("letters stop the save") << "15OO" << QDate() << Json();
        QTest::newRow("the last day offered")
            << "" << QDate(2099, 12, 31) << body(0.0, QStringLiteral("2099-12-31"));
    }

    void aNewExpenseSendsWhatTheFormHolds()
    {
        QFETCH(QString, amount);
        QFETCH(QDate, day);
        QFETCH(Json, sent);
        TestApp app;
        serveForm(app);
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(true, std::nullopt);
        shown.navigator.open(form);
        QCOMPARE(form->title(), QStringLiteral("New expense"));
        field(form, "amount")->setText(amount);
        // A null day leaves the date button alone, so the row tests the day the form sets by
        // itself.
        if (day.isValid()) {
            form->dateButton()->setDay(day);
        }
        form->form().submit();
        if (sent.is_null()) {
            // Read straight after submit without retrying, so the form must check the amount
            // before it returns from submit.
            QVERIFY(!field(form, "amount")->error().isEmpty());
            // One turn of the event loop, so that a request sent by mistake could show up in the
            // count.
            QTest::qWait(0);
            QCOMPARE(app.server.requests(QStringLiteral("POST"), kFormExpenses).size(), 0);
            return;
        }
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Recorded.")));
        QCOMPARE(sentBody(app, "POST", kFormExpenses).dump(), sent.dump());
    }

    void anEditSendsBackWhatItRead_data()
    {
        QTest::addColumn<Json>("stored");
        QTest::addColumn<QString>("amountShown");
        QTest::addColumn<QString>("categoryShown");
        QTest::addColumn<Json>("sent");

        const Json base = { { "id", 5 }, { "label", "Taxi" }, { "amount", 1500.75 },
            { "category", "Office" }, { "spent_at", "2024-03-05" } };
        // A null category leaves the key out altogether. The day is a plain string because one row
        // sends back text that is not a date.
        auto sentWith = [](Json category, const char *day) {
            Json body = { { "label", "Taxi" }, { "amount", 1500.75 } };
            if (!category.is_null()) {
                body["category"] = category;
            }
            body["description"] = "";
            body["spent_at"] = day;
            return body;
        };
        QTest::newRow("amount and day unchanged") << base << "1500.75"
                                                  << "Office" << sentWith("Office", "2024-03-05");
        // Text that cannot be read as a day must survive the edit unchanged; replacing it with
        // today would alter a record the user never touched.
        Json unread = base;
        unread["spent_at"] = "last week";
        QTest::newRow("an unreadable day is sent back as it came")
            << unread << "1500.75"
            << "Office" << sentWith("Office", "last week");
        // An empty day has nothing worth keeping, so here, unlike the unreadable one, the form's
        // default of today is sent.
        Json blank = base;
        blank["spent_at"] = "";
        QTest::newRow("no stored day keeps today")
            << blank << "1500.75"
            << "Office" << sentWith("Office", today().toLatin1().constData());
        // "Travel" is missing from the served categories, so the box has to add it; otherwise a
        // plain save would change or drop the category.
        Json unlisted = base;
        unlisted["category"] = "Travel";
        QTest::newRow("a category the server no longer lists is kept")
            << unlisted << "1500.75"
            << "Travel" << sentWith("Travel", "2024-03-05");
        Json none = base;
        none.erase("category");
        QTest::newRow("no category chosen, none sent") << none << "1500.75"
                                                       << "" << sentWith(nullptr, "2024-03-05");
    }

    void anEditSendsBackWhatItRead()
    {
        QFETCH(Json, stored);
        QFETCH(QString, amountShown);
        QFETCH(QString, categoryShown);
        QFETCH(Json, sent);
        TestApp app;
        serveForm(app, stored);
        ShownNavigator shown;
        FinanceEntryForm *form = openEdit(shown);
        QCOMPARE(form->title(), QStringLiteral("Edit expense"));
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Save changes"));
        QVERIFY(!form->receiptField()); // an update carries no file
        QCOMPARE(field(form, "amount")->text(), amountShown);
        // The categories come from a request of their own and may arrive after the record, so the
        // box is read once it has entries.
        QTRY_COMPARE(form->categoryBox()->count() > 0, true);
        QCOMPARE(form->categoryBox()->currentText(), categoryShown);
        // Submitted with no field touched, so a difference in the body would come from the form's
        // own reading and writing back.
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Updated.")));
        QCOMPARE(sentBody(app, "PUT", kFormExpenses + QStringLiteral("/5")).dump(), sent.dump());
    }

    void aDeleteAsksWhyThenCloses()
    {
        TestApp app;
        serveForm(app, Json { { "id", 5 }, { "label", "Taxi" } });
        app.server.on(
            QStringLiteral("DELETE"), kFormExpenses + QStringLiteral("/5"), FakeReply::json({}));
        ShownNavigator shown;
        FinanceEntryForm *form = openEdit(shown);
        form->deleteRecord();
        QTRY_VERIFY(shown.prompt());
        auto *reason = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
        QCOMPARE(reason->textArea()->placeholderText(),
            QStringLiteral("Why are you deleting this? This cannot be undone."));
        reason->setText(QStringLiteral("Typed twice"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Deleted.")));
        QCOMPARE(sentBody(app, "DELETE", kFormExpenses + QStringLiteral("/5")).dump(),
            Json({ { "reason", "Typed twice" } }).dump());
        // The form closes itself after a delete, and its widget may be destroyed a little later,
        // hence the retry.
        QTRY_VERIFY(!shown.navigator.findChild<FinanceEntryForm *>());
    }

    void aFailedReadLeavesNothingToSave()
    {
        TestApp app;
        serveForm(app);
        app.server.on(QStringLiteral("GET"), kFormExpenses + QStringLiteral("/5"),
            FakeReply::json({ { "message", "Finance is locked." } }, 423));
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(true, 5);
        shown.navigator.open(form);
        QTRY_COMPARE(form->recordView()->errorText(), QStringLiteral("Finance is locked."));
        // A failed read leaves the form waiting for good, and that state is what makes submit and
        // deleteRecord below do nothing.
        QVERIFY(form->isWaiting());
        // Asks whether the button would show if the form did, so the answer does not depend on the
        // form being on screen.
        QVERIFY(!form->deleteButton()->isVisibleTo(form));
        form->form().submit();
        form->deleteRecord();
        QTest::qWait(0);
        QCOMPARE(
            app.server.requests(QStringLiteral("PUT"), kFormExpenses + QStringLiteral("/5")).size(),
            0);
        QVERIFY(!shown.prompt());
    }

    void aRefusedSaveKeepsTheInput()
    {
        TestApp app;
        serveForm(app);
        // Takes the place of the 201 that serveForm registered for the same path, so it has to
        // come after that call.
        app.server.on(QStringLiteral("POST"), kFormExpenses,
            FakeReply::json({ { "message", "The amount must be above 0." } }, 422));
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(true, std::nullopt);
        shown.navigator.open(form);
        field(form, "label")->setText(QStringLiteral("Taxi"));
        // Zero passes the form's own check and is sent; the refusal comes from the server.
        field(form, "amount")->setText(QStringLiteral("0"));
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The amount must be above 0.")));
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(field(form, "label")->text(), QStringLiteral("Taxi"));
        QCOMPARE(field(form, "amount")->text(), QStringLiteral("0"));
        QVERIFY(form->isVisible());
    }

    void aReceiptGoesScaledInAForm()
    {
        TestApp app;
        serveForm(app);
        QTemporaryDir dir;
        // At 2000 pixels wide the picture is over the limit, and the uploaded copy is expected at
        // 1600. The height is not checked.
        const QString wide = writeImage(dir, QStringLiteral("till.png"), 2000, 100);
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(true, std::nullopt);
        shown.navigator.open(form);
        // Replaces the file dialog, which would otherwise block the test. The lambda is no
        // coroutine itself; it passes its captured path to one that keeps a copy.
        form->receiptField()->setChooser([wide](QWidget *) { return pictureAt(wide); });
        form->receiptField()->pick();
        QTRY_VERIFY(form->receiptField()->held());
        QCOMPARE(form->receiptField()->button()->text(), QStringLiteral("Replace receipt"));
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Recorded.")));
        const RecordedRequest sent
            = app.server.requests(QStringLiteral("POST"), kFormExpenses).first();
        // With a file the body goes out as form parts instead of JSON, so values are read by part
        // name and the empty amount appears as the text 0.0.
        const RecordedRequest::Part *receipt = sent.part(QStringLiteral("receipt"));
        QVERIFY(receipt);
        QCOMPARE(receipt->fileName, QStringLiteral("till.png"));
        QCOMPARE(QImage::fromData(receipt->content).width(), 1600);
        QCOMPARE(
            QString::fromUtf8(sent.part(QStringLiteral("amount"))->content), QStringLiteral("0.0"));
    }

    void editingCapitalKeepsItsKind()
    {
        TestApp app;
        serveForm(app);
        app.server.on(QStringLiteral("GET"), kFormCapital + QStringLiteral("/5"),
            FakeReply::json({ { "data",
                { { "id", 5 }, { "label", "Bank loan" }, { "amount", 2500000 },
                    { "source", "CRDB" }, { "is_loan", true } } } }));
        app.server.on(
            QStringLiteral("PUT"), kFormCapital + QStringLiteral("/5"), FakeReply::json({}));
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(false, 5);
        shown.navigator.open(form); // the reply comes only once events are handled
        QCOMPARE(form->title(), QStringLiteral("Loading…"));
        QVERIFY(!form->deleteButton()->isVisibleTo(form));
        QTRY_VERIFY(!form->isWaiting());
        QCOMPARE(form->title(), QStringLiteral("Edit capital entry"));
        QVERIFY(form->deleteButton()->isVisibleTo(form));
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Save changes"));
        // Capital has neither a category nor a day, so these are null rather than hidden.
        QVERIFY(!form->categoryBox() && !form->dateButton());
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Updated.")));
        // The whole number 2500000 comes back as 2500000.0, and notes, absent from the record, is
        // sent as an empty string.
        QCOMPARE(sentBody(app, "PUT", kFormCapital + QStringLiteral("/5")).dump(),
            Json({ { "label", "Bank loan" }, { "amount", 2500000.0 }, { "source", "CRDB" },
                     { "is_loan", true }, { "notes", "" } })
                .dump());
        // Both kinds use id 5 here, so the path alone shows that the entry was saved as capital.
        QVERIFY(app.server.requests(QStringLiteral("PUT"), kFormExpenses + QStringLiteral("/5"))
                    .isEmpty());
    }

    void aLoanIsRecordedAsCapital()
    {
        TestApp app;
        serveForm(app);
        ShownNavigator shown;
        auto *form = new FinanceEntryForm(false, std::nullopt);
        shown.navigator.open(form);
        QCOMPARE(form->title(), QStringLiteral("New capital entry"));
        field(form, "label")->setText(QStringLiteral("Bank loan"));
        field(form, "amount")->setText(QStringLiteral("2500000"));
        field(form, "source")->setText(QStringLiteral(" CRDB "));
        // Clicks the inner toggle as a user would, so the signals of a real click are part of what
        // is tested.
        form->findChild<FeaturedSwitch *>(QStringLiteral("isLoan"))->toggle()->click();
        form->form().submit();
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Recorded.")));
        QCOMPARE(sentBody(app, "POST", kFormCapital).dump(),
            Json({ { "label", "Bank loan" }, { "amount", 2500000.0 }, { "source", "CRDB" },
                     { "is_loan", true }, { "notes", "" } })
                .dump());
    }
};

ZELQA_TEST(FinanceFormTest);
#include "finance_form_test.moc"
