/*
 * Opens the tool form on a navigator over a fake server and checks what saving, deleting,
 * uploading and removing do to requests, notices and pages. A test first calls serveTool to
 * register the answers, then openToolForm, which returns once the screen has stopped waiting, and
 * then works the form through its widgets. Expected bodies are built from kTool or a blank record
 * with toolWithKey. Outcomes are read back from the server's recorded requests through
 * toolRequests, so a test counts traffic instead of looking inside the screen.
 */
#include "core/json.h"
#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/catalogue/installer_field.h"
#include "features/admin/catalogue/tool_form_screen.h"
#include "features/admin/image_upload_field.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tool_form_test {

// The answers and the request counts both go by these two paths, so the id 5 here has to stay the
// id in kTool and the id the tests open.
const QString kToolList = QStringLiteral("/admin/catalogue/tools");
const QString kToolItem = QStringLiteral("/admin/catalogue/tools/5");

// The price is stored as a real, and the form shows 15000.0 as "15000". The nested file name is
// what the installer field reports as its installer.
const Json kTool = { { "id", 5 }, { "name", "Stata Lite" }, { "description", "Statistics" },
    { "version", "2.1" }, { "license_key", "AB-12" }, { "price", 15000.0 },
    { "status", "published" }, { "is_featured", true }, { "image_url", nullptr },
    { "file", { { "has_file", true }, { "name", "stata.zip" } } } };

// Takes the record by value, so the shared constant it starts from stays as it is. A key already
// there is replaced, a new one is added.
Json toolWithKey(Json record, const char *key, Json value)
{
    record[key] = std::move(value);
    return record;
}

/// The demo of one stored tool and its list, with every write answered.
void serveTool(FakeServer &server, const Json &tool = kTool)
{
    // The list carries the id and name alone; the form's other values come from the item request
    // below.
    server.on(QStringLiteral("GET"), kToolList,
        FakeReply::json({ { "data", { { { "id", 5 }, { "name", "Stata Lite" } } } } }));
    server.on(QStringLiteral("GET"), kToolItem, FakeReply::json({ { "data", tool } }));
    // The new tool gets id 41, not 5, so creating one gives no reason to read the stored tool
    // again.
    server.on(
        QStringLiteral("POST"), kToolList, FakeReply::json({ { "data", { { "id", 41 } } } }, 201));
    server.on(QStringLiteral("PUT"), kToolItem, FakeReply::json({ { "message", "Saved" } }));
    server.on(QStringLiteral("DELETE"), kToolItem, FakeReply::json({ { "message", "Deleted" } }));
    // The picture and the installer have paths of their own below the tool, apart from the PUT
    // that saves the fields.
    server.on(QStringLiteral("POST"), kToolItem + QStringLiteral("/image"),
        FakeReply::json({ { "message", "Uploaded" } }));
    server.on(QStringLiteral("DELETE"), kToolItem + QStringLiteral("/file"), FakeReply::empty());
}

/// Opens the form; an edited tool's once it has loaded.
ToolFormScreen *openToolForm(ShownNavigator &shown, std::optional<qint64> id)
{
    auto *form = new ToolFormScreen(id);
    shown.navigator.open(form);
    // QTRY_VERIFY returns without a value when it fails, which would not compile in a function
    // that returns a pointer, so it runs inside a void lambda. After a timeout the failure is
    // recorded, but the form is still returned and the calling test goes on.
    [&] { QTRY_VERIFY(!form->isWaiting()); }();
    return form;
}

// Gives an int because the counts are compared with int columns and literals, while size() has a
// wider type.
int toolRequests(const FakeServer &server, const char *method, const QString &path)
{
    return int(server.requests(QLatin1String(method), path).size());
}

// Picks the branch of the switch in eachActionReloadsWhatItChanged; a new value needs a case there
// and a data row.
enum class Action { create, save, remove, image, installer };

} // namespace tool_form_test

using namespace tool_form_test;
// QTest can carry the enum in a data column only with this declaration, which has to stand outside
// any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(tool_form_test::Action)

class ToolFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesWhatTheFieldsHold_data()
    {
        QTest::addColumn<Json>("stored"); // null: a new tool
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("typedPrice"); // null: left as it is
        QTest::addColumn<Json>("sent"); // null: the save is refused

        // A default-constructed QString is null, while a typed "" is empty but not null. The test
        // tells "leave the field alone" from "clear the field" by that difference.
        const QString asIs;
        // What a new tool sends when nothing is typed: empty texts, price 0.0, status draft, not
        // featured. The id, picture and file are no part of the body.
        const Json blank
            = { { "name", "" }, { "description", "" }, { "version", "" }, { "license_key", "" },
                  { "price", 0.0 }, { "status", "draft" }, { "is_featured", false } };
        QTest::newRow("untouched new tool") << Json() << "0" << asIs << blank;
        // " 15000 " loses its spaces and goes out as the number 15000.0.
        QTest::newRow("price trimmed") << Json() << "0"
                                       << " 15000 " << toolWithKey(blank, "price", 15000.0);
        // Clearing the price gives the same body as leaving its "0" in place: both send 0.0.
        QTest::newRow("empty price is free") << Json() << "0"
                                             << "" << blank;
        QTest::newRow("thousands separator refused") << Json() << "0"
                                                     << "1,000" << Json();
        QTest::newRow("letters refused") << Json() << "0"
                                         << "12k" << Json();
        // "retired" is no status the form knows, yet it must go back unchanged; otherwise saving
        // another field would silently alter the status. The price makes a full round: 15000.0
        // stored, "15000" shown, 15000.0 sent.
        QTest::newRow("stored price and unknown status go back")
            << toolWithKey(kTool, "status", "retired") << "15000" << asIs
            << Json { { "name", "Stata Lite" }, { "description", "Statistics" },
                   { "version", "2.1" }, { "license_key", "AB-12" }, { "price", 15000.0 },
                   { "status", "retired" }, { "is_featured", true } };
    }

    // One body covers creating and editing: a null stored record opens an empty form that posts to
    // the list, any other opens tool 5 and puts to its own path.
    void savesWhatTheFieldsHold()
    {
        QFETCH(Json, stored);
        QFETCH(QString, shownPrice);
        QFETCH(QString, typedPrice);
        QFETCH(Json, sent);

        TestApp app;
        ShownNavigator shown;
        // A new tool's form gets the plain kTool answer registered as well; its fields are still
        // expected to start blank.
        serveTool(app.server, stored.is_null() ? kTool : stored);
        const bool editing = !stored.is_null();
        ToolFormScreen *form
            = openToolForm(shown, editing ? std::optional<qint64>(5) : std::nullopt);
        FormField *price = form->form().field(QStringLiteral("price"));
        // Checked before anything is typed, so it proves what the load put in the field.
        QCOMPARE(price->text(), shownPrice);
        if (!typedPrice.isNull()) {
            price->setText(typedPrice);
        }
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);

        const char *method = editing ? "PUT" : "POST";
        const QString path = editing ? kToolItem : kToolList;
        if (sent.is_null()) {
            QVERIFY(!price->error().isEmpty());
            // One turn of the event loop lets a request sent by mistake reach the server before
            // the count of 0 is taken.
            QTest::qWait(0);
            QCOMPARE(toolRequests(app.server, method, path), 0);
            QCOMPARE(shown.navigator.top(), form);
            return;
        }
        // The request leaves asynchronously after the click, so the count is polled; the body may
        // be read only once it is there.
        QTRY_COMPARE(toolRequests(app.server, method, path), 1);
        const Json body = app.server.requests(QLatin1String(method), path).first().json();
        QCOMPARE(body, sent);
        // JSON numbers compare by value, so 15000 equals 15000.0 and the comparison above would
        // let an integer through. The type therefore needs a check of its own.
        QVERIFY(body["price"].is_number_float());
    }

    // The two read columns are the extra GETs an action causes, not totals. Deleting re-reads the
    // list but not the tool that is gone; removing the installer re-reads the tool alone, as the
    // list does not change.
    void eachActionReloadsWhatItChanged_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("notice"); // empty: none
        QTest::addColumn<int>("listReads");
        QTest::addColumn<int>("toolReads");
        QTest::addColumn<bool>("closes");

        QTest::newRow("create") << Action::create << "Tool created." << 1 << 0 << true;
        QTest::newRow("save") << Action::save << "Tool saved." << 1 << 1 << true;
        QTest::newRow("delete") << Action::remove << "Tool deleted." << 1 << 0 << true;
        QTest::newRow("image") << Action::image << "" << 1 << 1 << false;
        QTest::newRow("installer removed")
            << Action::installer << "Installer removed." << 0 << 1 << false;
    }

    // Counts the GETs before and after one action and compares the difference with the row.
    void eachActionReloadsWhatItChanged()
    {
        QFETCH(Action, action);
        QFETCH(QString, notice);
        QFETCH(int, listReads);
        QFETCH(int, toolReads);
        QFETCH(bool, closes);

        TestApp app;
        ShownNavigator shown;
        serveTool(app.server);
        // What the catalogue and the form watch, kept alive to see what reloads.
        const ProviderSubscription list = app.container.listen(adminCatToolsProvider, [] {});
        // Held in a variable for the same reason as the list's: the subscription has to last until
        // the final counts.
        const ProviderSubscription tool = app.container.listen(adminCatToolProvider(5), [] {});
        // Both first loads have to be finished here, or one arriving later would be counted as a
        // reload.
        QTRY_VERIFY(app.container.read(adminCatToolProvider(5)).hasValue());
        QTRY_VERIFY(app.container.read(adminCatToolsProvider).hasValue());

        ToolFormScreen *form = openToolForm(
            shown, action == Action::create ? std::nullopt : std::optional<qint64>(5));
        // Taken after the form has opened, so requests made while opening it belong to the
        // starting count.
        const int listBefore = toolRequests(app.server, "GET", kToolList);
        const int toolBefore = toolRequests(app.server, "GET", kToolItem);
        // Lives outside the switch because its destructor deletes the directory, and the upload
        // may still need the picture after pick() returns.
        QTemporaryDir dir;
        switch (action) {
        case Action::create:
        case Action::save:
            QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
            break;
        case Action::remove:
            QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
            // The prompt appears some time after the click. The reason typed into it is compared
            // with the body of the DELETE at the end.
            QTRY_VERIFY(shown.prompt());
            shown.prompt()
                ->findChild<FormField *>(QStringLiteral("promptField"))
                ->setText(QStringLiteral("Duplicate"));
            shown.answer("promptConfirm");
            break;
        case Action::image: {
            const QString picture = writeImage(dir, QStringLiteral("tool.png"), 40, 30);
            // The replaced chooser hands over the picture's path at once, so pick() opens no file
            // dialog that would wait for a user.
            form->imageField()->setChooser(
                [picture](QWidget *) -> QCoro::Task<QString> { co_return picture; });
            form->imageField()->pick();
            break;
        }
        case Action::installer:
            form->installerField()->remove();
            break;
        }
        // The picture upload expects no notice, so its row goes straight to polling the counts.
        if (!notice.isEmpty()) {
            QTRY_VERIFY(shown.noticeShown(notice));
        }
        QTRY_COMPARE(toolRequests(app.server, "GET", kToolList), listBefore + listReads);
        QTRY_COMPARE(toolRequests(app.server, "GET", kToolItem), toolBefore + toolReads);
        // The form lies on top of one other page: depth 2 while it is open, 1 once it has closed
        // itself.
        QTRY_COMPARE(shown.navigator.depth(), closes ? 1 : 2);
        if (action == Action::remove) {
            QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kToolItem).first().json(),
                Json({ { "reason", "Duplicate" } }));
        }
    }

    // Two ways a delete can come to nothing: the admin cancels the prompt, or the server answers
    // 422. The notice is looked for in the second case only.
    void deleteThatDoesNotGoThroughKeepsTheForm_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("notice");

        QTest::newRow("reason cancelled") << false << "";
        QTest::newRow("refused") << true << "This tool has orders.";
    }

    void deleteThatDoesNotGoThroughKeepsTheForm()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, notice);

        TestApp app;
        ShownNavigator shown;
        serveTool(app.server);
        // Registered after serveTool, so this refusal takes the place of the "Deleted" answer for
        // the same method and path.
        app.server.on(QStringLiteral("DELETE"), kToolItem,
            FakeReply::json({ { "message", "This tool has orders." } }, 422));
        ToolFormScreen *form = openToolForm(shown, 5);
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Delete tool"));
        if (confirmed) {
            // The pointer turns null when the first prompt is destroyed, which is how the wait
            // below tells the second prompt from the first.
            const QPointer<FormField> refused
                = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
            refused->setText(QStringLiteral("Old"));
            QTest::mouseClick(
                shown.prompt()->findChild<QuibButton *>(QStringLiteral("promptConfirm")),
                Qt::LeftButton);
            // Asked again, holding the reason as typed.
            QTRY_VERIFY(!refused && shown.prompt());
            QTRY_VERIFY(shown.noticeShown(notice));
            QCOMPARE(shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->text(),
                QStringLiteral("Old"));
            // Cancelling the second prompt sends nothing more, so the count below stays at the one
            // refused request.
            shown.answer("promptCancel");
        } else {
            shown.answer("promptCancel");
            // Gives a request sent by mistake a turn of the event loop to show up before the
            // count.
            QTest::qWait(0);
        }
        QCOMPARE(toolRequests(app.server, "DELETE", kToolItem), confirmed ? 1 : 0);
        // The form has to be usable again: on top, not busy, its delete button enabled and its
        // loaded name still in the field.
        QCOMPARE(shown.navigator.top(), form);
        QVERIFY(!form->isBusy());
        QVERIFY(form->deleteButton()->isEnabled());
        QCOMPARE(form->form().field(QStringLiteral("name"))->text(), QStringLiteral("Stata Lite"));
    }

    // Uploads and file removal go to paths that contain the tool's id, which a new tool does not
    // have yet. Its form therefore returns null for those fields and for the delete button.
    void fileAndPictureOnlyForAStoredTool()
    {
        TestApp app;
        ShownNavigator shown;
        serveTool(app.server);
        ToolFormScreen *created = openToolForm(shown, std::nullopt);
        QCOMPARE(created->title(), QStringLiteral("New tool"));
        QCOMPARE(created->form().submitButton()->text(), QStringLiteral("Create tool"));
        QVERIFY(!created->installerField());
        QVERIFY(!created->imageField());
        QVERIFY(!created->deleteButton());

        // Opens above the first form on the same navigator; the two do not share a record.
        ToolFormScreen *edited = openToolForm(shown, 5);
        QCOMPARE(edited->title(), QStringLiteral("Edit tool"));
        QCOMPARE(edited->form().submitButton()->text(), QStringLiteral("Save changes"));
        QVERIFY(edited->installerField());
        QCOMPARE(edited->installerField()->installerName(), std::optional<QString>("stata.zip"));
        QVERIFY(edited->imageField());
    }

    // An upload reloads the tool while the form holds unsaved edits. The reload may refresh
    // picture and installer but must not overwrite the fields.
    void typedTextSurvivesAPictureUpload()
    {
        TestApp app;
        ShownNavigator shown;
        serveTool(app.server);
        ToolFormScreen *form = openToolForm(shown, 5);
        form->form().field(QStringLiteral("name"))->setText(QStringLiteral("Stata Pro"));
        form->form().field(QStringLiteral("price"))->setText(QStringLiteral("9000"));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is emitted by hand on the next line.
        form->statusBox()->setCurrentIndex(form->statusBox()->findText(QStringLiteral("Archived")));
        Q_EMIT form->statusBox()->activated(form->statusBox()->currentIndex());
        // The stored tool is featured, so a single click switches it off.
        form->featuredSwitch()->toggle()->click();

        // The reload brings the new picture and no file.
        Json reloaded = toolWithKey(
            kTool, "image_url", app.server.url(QStringLiteral("/media/t.png")).toStdString());
        // Dropping the file gives the reload a visible effect: the installer name disappears, and
        // the wait below uses that as the sign that the new record has reached the form.
        reloaded.erase("file");
        // Put in place after the first load, so only later reads of the tool get this record.
        app.server.on(QStringLiteral("GET"), kToolItem, FakeReply::json({ { "data", reloaded } }));
        QTemporaryDir dir;
        const QString picture = writeImage(dir, QStringLiteral("tool.png"), 40, 30);
        form->imageField()->setChooser(
            [picture](QWidget *) -> QCoro::Task<QString> { co_return picture; });
        form->imageField()->pick();
        QTRY_VERIFY(!form->installerField()->installerName());

        QCOMPARE(form->form().field(QStringLiteral("name"))->text(), QStringLiteral("Stata Pro"));
        // The draft holds the edits in the form they are sent: "9000" as 9000.0 and "Archived" as
        // "archived". The version, never touched, keeps its loaded value.
        QCOMPARE(form->draft().price, 9000.0);
        QCOMPARE(form->draft().status, QStringLiteral("archived"));
        QCOMPARE(form->draft().isFeatured, false);
        QCOMPARE(form->draft().version, QStringLiteral("2.1"));
    }
};

// The class is declared in a source file, so its moc output has to be included below it.
ZELQA_TEST(ToolFormTest);
#include "tool_form_test.moc"
