/*
 * Checks the scholarship form, above all how it treats the deadline: read from the server, shown
 * on a button, changed in a date dialog and sent back as a plain date. serveScholarship registers
 * replies for every request a test needs and must run before the form opens. The form is then
 * changed through its widgets, and savedBody submits it and returns the JSON that arrived. Other
 * tests cover a new record, a picture upload that must not disturb unsaved changes, and the
 * notices and list reload that follow a save or delete.
 */
#include "core/json.h"
#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/catalogue/scholarship_form_screen.h"
#include "features/admin/image_upload_field.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace scholarship_form_test {

const QString kScholarshipList = QStringLiteral("/admin/catalogue/scholarships");
const QString kScholarshipItem = QStringLiteral("/admin/catalogue/scholarships/9");

// Has no deadline key, which is how a record without a deadline is served. serveScholarship adds
// the key when a test asks for one.
const Json kScholarship = { { "id", 9 }, { "title", "Nordic Master" }, { "country", "Norway" },
    { "description", "Two years" }, { "apply_url", "https://apply.example/nm" },
    { "status", "published" }, { "is_featured", true } };

/// One stored scholarship, `deadline` as stored (null: none), with every write answered.
void serveScholarship(FakeServer &server, const Json &deadline)
{
    Json record = kScholarship;
    if (!deadline.is_null()) {
        record["deadline"] = deadline;
    }
    // The list is served as well, because some tests listen to it and count how often it is
    // fetched.
    server.on(
        QStringLiteral("GET"), kScholarshipList, FakeReply::json({ { "data", Json::array() } }));
    server.on(QStringLiteral("GET"), kScholarshipItem, FakeReply::json({ { "data", record } }));
    server.on(QStringLiteral("POST"), kScholarshipList,
        FakeReply::json({ { "data", { { "id", 10 } } } }, 201));
    server.on(QStringLiteral("PUT"), kScholarshipItem, FakeReply::json({ { "message", "Saved" } }));
    server.on(
        QStringLiteral("DELETE"), kScholarshipItem, FakeReply::json({ { "message", "Deleted" } }));
    server.on(QStringLiteral("POST"), kScholarshipItem + QStringLiteral("/image"),
        FakeReply::json({ { "message", "Uploaded" } }));
}

ScholarshipFormScreen *openScholarshipForm(ShownNavigator &shown, std::optional<qint64> id)
{
    // An id makes the form load that record, nullopt makes a new one. The wait below covers both
    // cases, so a new form has to report that it is not waiting either.
    auto *form = new ScholarshipFormScreen(id);
    shown.navigator.open(form);
    [&] { QTRY_VERIFY(!form->isWaiting()); }();
    return form;
}

/// Saves and gives the body sent.
Json savedBody(
    FakeServer &server, ScholarshipFormScreen *form, const char *method, const QString &path)
{
    QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
    // Counts all such requests since the test began and the first one is returned, so this works
    // once per method and path in a test. After a second save it would fail or give the old body
    // again.
    [&] { QTRY_COMPARE(server.requests(QLatin1String(method), path).size(), 1); }();
    return server.requests(QLatin1String(method), path).first().json();
}

AdminDateDialog *openedDeadlinePicker(QWidget *over)
{
    // Searches all descendants of `over` and stays null if no dialog opens in time, so the caller
    // checks the result.
    AdminDateDialog *dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = over->findChild<AdminDateDialog *>())); }();
    return dialog;
}

QString deadlineText(const ScholarshipFormScreen *form)
{
    return form->deadlineButton()->button()->text();
}

} // namespace scholarship_form_test

using namespace scholarship_form_test;

// Holds no state between tests: each slot has its own app, server and navigator.
class ScholarshipFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The server gets empty texts as "", while a missing deadline is left out of the body. The
    // whole object is compared, so an extra key such as a null deadline would fail the test.
    void untouchedNewScholarshipSendsEmptyTextsAndNoDeadline()
    {
        TestApp app;
        ShownNavigator shown;
        // nullptr converts to a JSON null, which stands for "no deadline" here.
        serveScholarship(app.server, nullptr);
        ScholarshipFormScreen *form = openScholarshipForm(shown, std::nullopt);
        QCOMPARE(form->title(), QStringLiteral("New scholarship"));
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Create scholarship"));
        QCOMPARE(deadlineText(form), QStringLiteral("No deadline"));
        // A picture or a delete needs a stored record, so a new form has neither widget and both
        // accessors give null.
        QVERIFY(!form->imageField());
        QVERIFY(!form->deleteButton());

        QCOMPARE(savedBody(app.server, form, "POST", kScholarshipList),
            Json({ { "title", "" }, { "country", "" }, { "description", "" }, { "apply_url", "" },
                { "status", "draft" }, { "is_featured", false } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Scholarship created.")));
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }

    // The day is taken as written, whatever time or zone follows it, and it is sent back as a bare
    // date.
    void storedDeadlineReadsAsTheDateWritten_data()
    {
        QTest::addColumn<Json>("stored"); // null: none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Json>("sent"); // null: the key is left out

        QTest::newRow("a date") << Json("2026-03-05") << "2026-03-05" << Json("2026-03-05");
        // Turned into local time, 22:30 UTC would already be 6 March in a zone two hours ahead.
        QTest::newRow("a Z date-time")
            << Json("2026-03-05T22:30:00Z") << "2026-03-05" << Json("2026-03-05");
        QTest::newRow("a zone-less date-time")
            << Json("2026-03-05 23:30:00") << "2026-03-05" << Json("2026-03-05");
        // In UTC this moment is 21:30 on 4 March, so any conversion to UTC would move the deadline
        // back by a day.
        QTest::newRow("an offset, never moved to another day")
            << Json("2026-03-05T00:30:00+03:00") << "2026-03-05" << Json("2026-03-05");
        // Text that is no date reads as no deadline, and a save then leaves the key out instead of
        // sending the text back.
        QTest::newRow("garbage is no deadline") << Json("soon") << "No deadline" << Json();
        QTest::newRow("none") << Json() << "No deadline" << Json();
    }

    void storedDeadlineReadsAsTheDateWritten()
    {
        QFETCH(Json, stored);
        QFETCH(QString, shown);
        QFETCH(Json, sent);

        TestApp app;
        ShownNavigator navigator;
        serveScholarship(app.server, stored);
        ScholarshipFormScreen *form = openScholarshipForm(navigator, 9);
        QCOMPARE(deadlineText(form), shown);
        const Json body = savedBody(app.server, form, "PUT", kScholarshipItem);
        // Checks that the key is there before its value is read: a row without a deadline expects
        // no key at all, not a null.
        QCOMPARE(body.contains("deadline"), !sent.is_null());
        if (!sent.is_null()) {
            QCOMPARE(body["deadline"], sent);
        }
        QCOMPARE(body["title"], Json("Nordic Master"));
        QCOMPARE(body["is_featured"], Json(true));
    }

    // The dialog covers 1 January 2020 to 1 January 2100. A stored day outside that range moves
    // just the day the dialog opens on; the deadline itself changes when a day is accepted.
    void pickerStaysInItsRange_data()
    {
        QTest::addColumn<Json>("stored"); // null: none
        QTest::addColumn<QDate>("picked"); // invalid: cancelled
        QTest::addColumn<QDate>("opensOn");
        QTest::addColumn<QString>("shown"); // also what is sent

        // A default QDate is invalid, which the test takes as the sign to reject the dialog.
        const QDate cancel;
        QTest::newRow("none: opens today, the day picked is sent")
            << Json() << QDate(2026, 3, 5) << QDate::currentDate() << "2026-03-05";
        QTest::newRow("a picked day replaces the stored one")
            << Json("2027-01-10") << QDate(2026, 3, 5) << QDate(2027, 1, 10) << "2026-03-05";
        QTest::newRow("cancelled keeps the deadline")
            << Json("2027-01-10") << cancel << QDate(2027, 1, 10) << "2027-01-10";
        // The dialog opens on 2020-01-01, yet after cancelling the button still shows 2019-06-01
        // and that is what gets saved.
        QTest::newRow("before the range: opens on its first day")
            << Json("2019-06-01") << cancel << QDate(2020, 1, 1) << "2019-06-01";
        QTest::newRow("after the range: opens on its last day")
            << Json("2150-01-01") << cancel << QDate(2100, 1, 1) << "2150-01-01";
    }

    void pickerStaysInItsRange()
    {
        QFETCH(Json, stored);
        QFETCH(QDate, picked);
        QFETCH(QDate, opensOn);
        QFETCH(QString, shown);

        TestApp app;
        ShownNavigator navigator;
        serveScholarship(app.server, stored);
        ScholarshipFormScreen *form = openScholarshipForm(navigator, 9);
        QTest::mouseClick(form->deadlineButton()->button(), Qt::LeftButton);
        AdminDateDialog *dialog = openedDeadlinePicker(&navigator.navigator);
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedDate(), opensOn);
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
        // Accepting passes on the day selected in the calendar, so the selection has to be set
        // first.
        if (picked.isValid()) {
            dialog->calendar()->setSelectedDate(picked);
            dialog->accept();
        } else {
            dialog->reject();
        }
        // The old dialog has to be gone and the button's text settled before the form is saved, or
        // the body could still hold the earlier day.
        QTRY_VERIFY(!navigator.navigator.findChild<AdminDateDialog *>());
        QTRY_COMPARE(deadlineText(form), shown);
        QCOMPARE(savedBody(app.server, form, "PUT", kScholarshipItem)["deadline"],
            Json(shown.toStdString()));
    }

    // Changes three fields without saving, uploads a picture and expects the reload to leave all
    // three as they were.
    void pictureUploadReloadsOnlyThePicture()
    {
        TestApp app;
        ShownNavigator navigator;
        serveScholarship(app.server, "2026-03-05");
        ScholarshipFormScreen *form = openScholarshipForm(navigator, 9);
        form->form().field(QStringLiteral("title"))->setText(QStringLiteral("Nordic PhD"));
        form->deadlineButton()->setDay(QDate(2027, 2, 1));
        // The stored record is featured, so one click turns the switch off. The reloaded record
        // still says true, which would show if the reload overwrote it.
        form->featuredSwitch()->toggle()->click();

        Json reloaded = kScholarship;
        reloaded["deadline"] = "2026-03-05";
        reloaded["image_url"] = app.server.url(QStringLiteral("/media/s.png")).toStdString();
        app.server.on(
            QStringLiteral("GET"), kScholarshipItem, FakeReply::json({ { "data", reloaded } }));
        QTemporaryDir dir;
        const QString picture = writeImage(dir, QStringLiteral("s.png"), 40, 30);
        form->imageField()->setChooser(
            [picture](QWidget *) -> QCoro::Task<QString> { co_return picture; });
        const int listBefore
            = int(app.server.requests(QStringLiteral("GET"), kScholarshipList).size());
        const ProviderSubscription list = app.container.listen(adminCatScholarshipsProvider, [] {});
        form->imageField()->pick();
        // The first GET loaded the form and the second follows the upload.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kScholarshipItem).size(), 2);
        QTRY_VERIFY(
            app.server.requests(QStringLiteral("GET"), kScholarshipList).size() > listBefore);
        // Waits for the image field to finish, so that the draft is read after the upload and not
        // in the middle of it.
        QTRY_VERIFY(!form->imageField()->isBusy());

        // The draft is read straight from the form, so nothing has to be saved. Title, deadline
        // and featured must be the edited values, and the untouched status must still be the
        // stored one.
        const ScholarshipDraft draft = form->draft();
        QCOMPARE(draft.title, QStringLiteral("Nordic PhD"));
        QCOMPARE(draft.deadline, std::optional(QDate(2027, 2, 1)));
        QCOMPARE(draft.isFeatured, false);
        QCOMPARE(draft.status, QStringLiteral("published"));
    }

    void saveAndDeleteSayWhatTheyDid_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("notice");

        QTest::newRow("save") << false << "Scholarship saved.";
        QTest::newRow("delete") << true << "Scholarship deleted.";
    }

    void saveAndDeleteSayWhatTheyDid()
    {
        QFETCH(bool, remove);
        QFETCH(QString, notice);

        TestApp app;
        ShownNavigator navigator;
        serveScholarship(app.server, nullptr);
        // Loads the list before the form opens, which accounts for its first GET. The subscription
        // is held to the end of the test, so the list still has a listener when the write is done.
        const ProviderSubscription list = app.container.listen(adminCatScholarshipsProvider, [] {});
        QTRY_VERIFY(app.container.read(adminCatScholarshipsProvider).hasValue());
        ScholarshipFormScreen *form = openScholarshipForm(navigator, 9);
        QCOMPARE(form->title(), QStringLiteral("Edit scholarship"));
        if (remove) {
            QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
            // The prompt opens some time after the click, and its title and reason field can be
            // looked up only once it is there.
            QTRY_VERIFY(navigator.prompt());
            QCOMPARE(navigator.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
                QStringLiteral("Delete scholarship"));
            navigator.prompt()
                ->findChild<FormField *>(QStringLiteral("promptField"))
                ->setText(QStringLiteral("Ended"));
            navigator.answer("promptConfirm");
            QTRY_COMPARE(app.server.requests(QStringLiteral("DELETE"), kScholarshipItem).size(), 1);
        } else {
            QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(navigator.noticeShown(notice));
        // Both a save and a delete close the form.
        QTRY_COMPARE(navigator.navigator.depth(), 1);
        // One GET from the listener above and one after the write. Exactly 2 means that the list
        // was fetched again, and just once.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kScholarshipList).size(), 2);
    }
};

ZELQA_TEST(ScholarshipFormTest);
#include "scholarship_form_test.moc"
