/*
 * Checks the product form from loading to saving and deleting, with a fake server in place of the
 * real one. A test registers replies, opens the form through openForm or by hand, changes fields
 * through the form's accessors, and then compares the recorded requests, the notices and the
 * navigator's depth. Depth 2 means the form is open, depth 1 that it has closed. Several tests
 * replace the GET reply halfway, so that a reload brings other data than the first load and it
 * shows which parts of the form follow the server and which keep what was typed.
 */
#include "catalogue_fixtures.h"
#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/catalogue/installer_field.h"
#include "features/admin/catalogue/plan_editor.h"
#include "features/admin/catalogue/product_form_screen.h"
#include "features/admin/catalogue/product_plans_section.h"
#include "features/admin/image_upload_field.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/media/network_image.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QTemporaryDir>
#include <QToolButton>

namespace product_form_test {

// Counts what has arrived so far and does not wait. Where a request is still to come, callers wrap
// the call in QTRY_COMPARE, which runs it again until the number fits.
int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

// The keys are the form's own, such as "softwareVersion", and not those of the JSON body, where
// the same value is "software_version".
FormField *field(ProductFormScreen *form, const char *key)
{
    return form->form().field(QLatin1String(key));
}

/// The form of `product` once it has loaded, or a new one for null.
ProductFormScreen *openForm(TestApp &app, ShownNavigator &shown, const Json &product)
{
    // A new product has no record to fetch, so no GET is served and the form is returned without a
    // wait.
    if (product.is_null()) {
        auto *form = new ProductFormScreen(std::nullopt);
        shown.navigator.open(form);
        return form;
    }
    app.server.on(QStringLiteral("GET"), kProductPath, FakeReply::json({ { "data", product } }));
    auto *form = new ProductFormScreen(product["id"].get<qint64>());
    shown.navigator.open(form);
    // The wait sits in a lambda because a failing QTRY_VERIFY returns nothing, which this function
    // may not do. After a timeout the form is still returned, although it has not loaded.
    [&] { QTRY_VERIFY(!form->isWaiting()); }();
    return form;
}

PlanEditor *openedEditor(ShownNavigator &shown)
{
    // Keeps the last result of the repeated lookup; null if no sheet came up, and the caller has
    // to check for that.
    BottomSheet *sheet = nullptr;
    [&] { QTRY_VERIFY((sheet = shown.sheet())); }();
    return sheet ? sheet->findChild<PlanEditor *>() : nullptr;
}

// Stands in for the file dialog by answering at once with a fixed path. The path is taken by value
// so that the coroutine holds its own copy, whatever happens to the caller's string.
QCoro::Task<QString> pictureAt(QString path)
{
    co_return path;
}

} // namespace product_form_test

using namespace product_form_test;

// The slots share no members: each one builds its own TestApp and ShownNavigator, so requests
// counted in one test or row are not seen in the next.
class ProductFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsWhatTheFormHolds_data()
    {
        QTest::addColumn<Json>("stored"); // null: a new product
        QTest::addColumn<QString>("price"); // null: as it opened
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("type"); // empty: as it opened
        QTest::addColumn<Json>("sent"); // null: refused before sending

        // Texts left empty are sent as "" and the empty feature list as [], not left out. The
        // software keys are missing because a new product starts as a subscription.
        const Json untouched
            = { { "name", "" }, { "description", "" }, { "price", 0.0 }, { "type", "subscription" },
                  { "status", "draft" }, { "is_featured", false }, { "features", Json::array() } };
        QTest::newRow("untouched new product")
            << Json() << QString() << QString() << QString() << untouched;
        Json spaced = untouched;
        spaced["price"] = 1500.0;
        QTest::newRow("price with blanks")
            << Json() << QStringLiteral(" 1500 ") << QString() << QString() << spaced;
        // A comma is refused rather than read as a thousands or decimal mark, so "1,000" can be
        // saved neither as 1000 nor as 1.
        QTest::newRow("grouped price refused")
            << Json() << QStringLiteral("1,000") << QString() << QString() << Json();
        QTest::newRow("letters refused")
            << Json() << QStringLiteral("free") << QString() << QString() << Json();
        Json lines = untouched;
        // A braced list becomes a JSON object only if each element is itself a pair that starts
        // with a string. These are two plain strings, so the result is the array
        // ["Fast","Private"]. The text in the row below has to give the same: one feature a line,
        // blanks trimmed, the empty line dropped.
        lines["features"] = { "Fast", "Private" };
        QTest::newRow("feature lines trimmed")
            << Json() << QString() << QStringLiteral("Fast\n\n  Private  ") << QString() << lines;
        const Json stored = storedProduct();
        const Json asStored = { { "name", "Writer Pro" }, { "description", "Drafts" },
            { "price", 15000.0 }, { "type", "software" }, { "status", "published" },
            { "is_featured", true }, { "features", { "Fast", "Private" } },
            { "software_version", "2.1" }, { "software_key", "KEY-1" } };
        QTest::newRow("stored, untouched")
            << stored << QString() << QString() << QString() << asStored;
        // The stored version and key must not be sent with another type, so the expected body
        // lacks both keys altogether instead of holding empty ones.
        Json switched = asStored;
        switched["type"] = "subscription";
        switched.erase("software_version");
        switched.erase("software_key");
        QTest::newRow("switched away from software")
            << stored << QString() << QString() << QStringLiteral("subscription") << switched;
        // A type or status the form does not know must survive a save, or opening and saving such
        // a product would change it unasked. The software keys are absent here too, since "bundle"
        // is not "software".
        Json odd = stored;
        odd["type"] = "bundle";
        odd["status"] = "paused";
        Json oddSent = switched;
        oddSent["type"] = "bundle";
        oddSent["status"] = "paused";
        QTest::newRow("unknown type and status sent back")
            << odd << QString() << QString() << QString() << oddSent;
    }
    void sendsWhatTheFormHolds()
    {
        QFETCH(Json, stored);
        QFETCH(QString, price);
        QFETCH(QString, features);
        QFETCH(QString, type);
        QFETCH(Json, sent);
        TestApp app;
        ShownNavigator shown;
        app.server.on(
            QStringLiteral("POST"), kProducts, FakeReply::json({ { "data", { { "id", 41 } } } }));
        app.server.on(QStringLiteral("PUT"), kProductPath, written());
        ProductFormScreen *form = openForm(app, shown, stored);
        if (!price.isNull()) {
            form->priceField()->setText(price);
        }
        if (!features.isNull()) {
            field(form, "features")->setText(features);
        }
        // An empty type means no choice is made, so the box keeps the type the form opened with,
        // even one it does not know.
        if (!type.isEmpty()) {
            choose(form->typeBox(), type);
        }
        form->form().submit();

        const QString method = stored.is_null() ? QStringLiteral("POST") : QStringLiteral("PUT");
        const QString path = stored.is_null() ? kProducts : kProductPath;
        if (sent.is_null()) {
            // Both refused rows have a bad price, so the error is looked for on that field.
            QVERIFY(!form->priceField()->error().isEmpty());
            // Lets queued events run once; without it a request that was merely delayed would
            // escape the count below.
            QTest::qWait(0);
            QCOMPARE(app.server.requests(method, path).size(), 0);
            QVERIFY(!form->isBusy());
            return;
        }
        QTRY_COMPARE(app.server.requests(method, path).size(), 1);
        const Json body = app.server.requests(method, path).first().json();
        // Compared as text, since JSON values treat 1500 and 1500.0 as equal and a price sent as
        // an integer would pass.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(sent.dump()));
        QVERIFY(body["price"].is_number_float());
        QTRY_VERIFY(shown.noticeShown(stored.is_null() ? QStringLiteral("Product created.")
                                                       : QStringLiteral("Product saved.")));
        // Success closes the form, for a new product as well as for a stored one.
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }

    // Switching away hides the software fields without clearing them, so a wrong choice of type
    // can be taken back without loss.
    void switchingTypeKeepsTheSoftwareFields()
    {
        TestApp app;
        ShownNavigator shown;
        ProductFormScreen *form = openForm(app, shown, storedProduct());
        choose(form->typeBox(), QStringLiteral("subscription"));
        // isHidden tells whether the field itself was hidden. isVisible would also depend on
        // whether its parents are on screen.
        QVERIFY(field(form, "softwareVersion")->isHidden());
        choose(form->typeBox(), QStringLiteral("software"));
        QVERIFY(!field(form, "softwareVersion")->isHidden());
        QCOMPARE(field(form, "softwareVersion")->text(), QStringLiteral("2.1"));
        QCOMPARE(field(form, "softwareKey")->text(), QStringLiteral("KEY-1"));
    }

    // The installer row depends on the type the server has stored as well as on the one chosen in
    // the form. A stored subscription switched to software but not yet saved still has no row.
    void installerRowNeedsBothTypesSoftware_data()
    {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("chosenType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("both software") << "software"
                                       << "software" << true;
        QTest::newRow("chosen subscription") << "software"
                                             << "subscription" << false;
        QTest::newRow("stored subscription") << "subscription"
                                             << "software" << false;
    }
    void installerRowNeedsBothTypesSoftware()
    {
        QFETCH(QString, storedType);
        QFETCH(QString, chosenType);
        QFETCH(bool, shown);
        TestApp app;
        ShownNavigator navigator;
        Json product = storedProduct();
        product["type"] = storedType.toStdString();
        ProductFormScreen *form = openForm(app, navigator, product);
        choose(form->typeBox(), chosenType);
        QCOMPARE(!form->installerField()->isHidden(), shown);
        // The installer's name is known in all three rows, even where the row is hidden.
        QCOMPARE(
            form->installerField()->installerName(), std::optional(QStringLiteral("writer.zip")));
    }

    // After a failed load the form still counts as waiting and stays locked. Saving at that point
    // would overwrite the product with the form's empty defaults.
    void waitsForTheProductBeforeItCanBeSaved()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kProductPath,
            FakeReply::json({ { "message", "Server error" } }, 500));
        auto *form = new ProductFormScreen(7);
        shown.navigator.open(form);
        QTRY_COMPARE(form->recordView()->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(form->isWaiting() && form->form().isLocked());
        QVERIFY(!form->deleteButton()->isEnabled());
        // Both are called directly, past the locked form and the disabled button, so the methods
        // themselves have to refuse: no prompt opens and no PUT is sent.
        form->form().submit();
        form->deleteRecord();
        QTest::qWait(0);
        QVERIFY(!shown.sheet());
        QCOMPARE(count(app, "PUT", kProductPath), 0);

        // Takes the place of the 500 reply for the same path. It has to be registered before
        // refresh(), which asks the server again.
        app.server.on(
            QStringLiteral("GET"), kProductPath, FakeReply::json({ { "data", storedProduct() } }));
        form->recordView()->refresh();
        QTRY_VERIFY(!form->isWaiting());
        QVERIFY(!form->form().isLocked() && form->deleteButton()->isEnabled());
        // A whole price is shown without decimals, although it is sent as 15000.0.
        QCOMPARE(form->priceField()->text(), QStringLiteral("15000"));
        QCOMPARE(form->plansSection()->cards().size(), 1);
    }

    void submitSitsBetweenTheCardAndPlans()
    {
        TestApp app;
        ShownNavigator shown;
        ProductFormScreen *form = openForm(app, shown, storedProduct());
        QWidget *submit = form->form().submitButton();
        // Positions are worth comparing only once the widgets are on show and laid out, hence the
        // wait.
        QTRY_VERIFY(submit->isVisible() && form->plansSection()->isVisible());
        // Maps each widget's top edge into the form's coordinates. The y() of a widget is relative
        // to its own parent, so the raw values could not be compared.
        const auto top = [form](QWidget *widget) { return widget->mapTo(form, QPoint()).y(); };
        QVERIFY(top(submit) > top(form->imageField()) + form->imageField()->height());
        QVERIFY(top(form->plansSection()) > top(submit) + submit->height());
    }

    // The three events that make the form fetch its product again while it holds unsaved changes.
    // Dismissing the plan sheet counts too, although nothing was saved in it.
    void refetchKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("plan saved") << "plan saved";
        QTest::newRow("plan sheet dismissed") << "plan sheet dismissed";
        QTest::newRow("image uploaded") << "image uploaded";
    }
    void refetchKeepsWhatWasTyped()
    {
        QFETCH(QString, how);
        TestApp app;
        ShownNavigator shown;
        // Deletes its folder when the test ends, so it has to live as long as the picture may be
        // read.
        QTemporaryDir dir;
        // The plan is saved under a path of its own, so its PUT is not mixed up with those of the
        // product, which must stay at 0 until the form is submitted.
        app.server.on(
            QStringLiteral("PUT"), QStringLiteral("/admin/catalogue/plans/31"), written());
        app.server.on(QStringLiteral("POST"), kProductPath + QStringLiteral("/image"), written());
        ProductFormScreen *form = openForm(app, shown, storedProduct());
        field(form, "name")->setText(QStringLiteral("Typed name"));
        choose(form->typeBox(), QStringLiteral("subscription"));

        // Differs from the first reply in name, image and number of plans. It is registered after
        // the form has loaded, so only the second GET can bring these values.
        Json reloaded = storedProduct();
        reloaded["name"] = "Server name";
        reloaded["image_url"] = app.server.url(QStringLiteral("/media/writer.png")).toStdString();
        reloaded["plans"].push_back({ { "id", 32 }, { "name", "Yearly" } });
        app.server.on(
            QStringLiteral("GET"), kProductPath, FakeReply::json({ { "data", reloaded } }));

        if (how == QStringLiteral("image uploaded")) {
            // The picture is written once, when the lambda is created; each call of the chooser
            // just hands out its path.
            form->imageField()->setChooser([path = writeImage(dir, QStringLiteral("p.png"), 60,
                                                40)](QWidget *) { return pictureAt(path); });
            form->imageField()->pick();
        } else {
            QTest::mouseClick(form->plansSection()->cards().first(), Qt::LeftButton);
            PlanEditor *editor = openedEditor(shown);
            QVERIFY(editor);
            if (how == QStringLiteral("plan saved")) {
                editor->form().submit();
            } else {
                QTest::keyClick(shown.sheet(), Qt::Key_Escape);
            }
            QTRY_VERIFY(!shown.sheet());
        }
        // One GET from opening the form and one from the refetch. The second card then shows that
        // the new reply has been applied, so the checks after it see the form as the refetch left
        // it.
        QTRY_COMPARE(count(app, "GET", kProductPath), 2);
        QTRY_COMPARE(form->plansSection()->cards().size(), 2);
        QCOMPARE(field(form, "name")->text(), QStringLiteral("Typed name"));
        QCOMPARE(form->typeBox()->value(), QStringLiteral("subscription"));
        QCOMPARE(form->findChild<NetworkImage *>(QStringLiteral("currentImage"))->url(),
            QString::fromStdString(reloaded["image_url"].get<std::string>()));
        QCOMPARE(count(app, "PUT", kProductPath), 0); // nothing of the form was saved

        // The typed name has to be in the form's data as well as on screen: the body must carry
        // "Typed name" and not "Server name".
        form->form().submit();
        QTRY_COMPARE(count(app, "PUT", kProductPath), 1);
        QCOMPARE(app.server.requests(QStringLiteral("PUT"), kProductPath).first().json()["name"],
            Json("Typed name"));
    }

    // Goes through the prompt twice: cancelling sends nothing and leaves the form open, confirming
    // sends the reason and closes it.
    void deleteAsksForAReason()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("DELETE"), kProductPath, written());
        ProductFormScreen *form = openForm(app, shown, storedProduct());
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        shown.answer("promptCancel");
        QTest::qWait(0);
        QCOMPARE(count(app, "DELETE", kProductPath), 0);
        QCOMPARE(shown.navigator.depth(), 2);

        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.sheet());
        // The field belongs to the prompt's sheet, which is why the test waits for the sheet
        // first.
        auto *reason = shown.sheet()->findChild<FormField *>(QStringLiteral("promptField"));
        reason->setText(QStringLiteral("  duplicate  "));
        shown.answer("promptConfirm");
        QTRY_COMPARE(count(app, "DELETE", kProductPath), 1);
        // The reason is trimmed before it is sent, from "  duplicate  " to "duplicate", and it is
        // the whole body.
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kProductPath).first().json(),
            Json({ { "reason", "duplicate" } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Product deleted.")));
        QTRY_COMPARE(shown.navigator.depth(), 1);
    }
};

ZELQA_TEST(ProductFormTest);
#include "product_form_test.moc"
