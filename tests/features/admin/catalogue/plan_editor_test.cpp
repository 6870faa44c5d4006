/*
 * Drives the plan sheet of the product form by clicks and set texts against a fake server, and
 * checks what the sheet sends. A product is served and its form loaded, the sheet is opened from
 * the plans section, and the test then submits it or asks to delete the plan. The outcome is read
 * from the requests the server recorded, the error of the days field, and the sheets and notices
 * on show. A sheet opened by "Add plan" has to POST, one opened from a stored plan has to PUT.
 */
#include "catalogue_fixtures.h"
#include "features/admin/catalogue/plan_editor.h"
#include "features/admin/catalogue/product_form_screen.h"
#include "features/admin/catalogue/product_plans_section.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"

namespace plan_editor_test {

/// The product form with `plans`, and the sheet of its plan `index` (-1: "Add plan").
PlanEditor *openEditor(TestApp &app, ShownNavigator &shown, const Json &plans, int index)
{
    Json product = storedProduct();
    product["plans"] = plans;
    app.server.on(QStringLiteral("GET"), kProductPath, FakeReply::json({ { "data", product } }));
    auto *form = new ProductFormScreen(7);
    shown.navigator.open(form);
    // A failing QTRY_VERIFY leaves its function with a bare `return;`, which does not compile in a
    // function that returns a pointer. The lambda gives it a void function to leave; after a
    // timeout the failure is recorded and the lines below still run.
    [&] { QTRY_VERIFY(!form->isWaiting()); }();
    if (index < 0) {
        QTest::mouseClick(form->plansSection()->findChild<QuibButton *>(QStringLiteral("addPlan")),
            Qt::LeftButton);
    } else {
        QTest::mouseClick(form->plansSection()->cards().at(index), Qt::LeftButton);
    }
    // Stays null if no sheet appears in time. The null is then handed on, so callers have to check
    // the editor before they use it.
    BottomSheet *sheet = nullptr;
    [&] { QTRY_VERIFY((sheet = shown.sheet())); }();
    return sheet ? sheet->findChild<PlanEditor *>() : nullptr;
}

} // namespace plan_editor_test

using namespace plan_editor_test;

// Qt Test runs the private slots as tests. The slot ending in _data fills a table, and its
// namesake runs once for each row of it.
class PlanEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsWhatTheSheetHolds_data()
    {
        QTest::addColumn<Json>("plan"); // null: "Add plan"
        QTest::addColumn<QString>("days"); // null: as it opened
        QTest::addColumn<QString>("duration"); // empty: as it opened
        QTest::addColumn<Json>("sent"); // null: refused before sending

        const Json untouched = { { "name", "" }, { "description", "" }, { "duration_type", "days" },
            { "duration_days", 30 }, { "price", 0.0 }, { "status", "active" } };
        QTest::newRow("untouched") << Json() << QString() << QString() << untouched;
        // The blanks around the number are dropped and it is sent as a JSON number: " 45 " becomes
        // 45.
        Json days45 = untouched;
        days45["duration_days"] = 45;
        QTest::newRow("45 days") << Json() << QStringLiteral(" 45 ") << QString() << days45;
        // This text is empty but not null, so it does reach the field, unlike QString() in the
        // rows above. A cleared field is sent as 30 days, the same as an untouched one.
        QTest::newRow("empty days") << Json() << QStringLiteral("") << QString() << untouched;
        QTest::newRow("fraction of days refused")
            << Json() << QStringLiteral("4.5") << QString() << Json();
        // The stored plan has neither a description nor a day count. The sheet sends the missing
        // description as "", but leaves duration_days out as long as the plan is a lifetime one.
        const Json lifetime = { { "id", 31 }, { "name", "Forever" },
            { "duration_type", "lifetime" }, { "price", 99.5 }, { "status", "inactive" } };
        QTest::newRow("lifetime plan")
            << lifetime << QString() << QString()
            << Json { { "name", "Forever" }, { "description", "" }, { "duration_type", "lifetime" },
                   { "price", 99.5 }, { "status", "inactive" } };
        // The stored plan brings no day count, so the 30 that the field opened with is sent once
        // the duration is switched to days.
        Json toDays = { { "name", "Forever" }, { "description", "" }, { "duration_type", "days" },
            { "duration_days", 30 }, { "price", 99.5 }, { "status", "inactive" } };
        QTest::newRow("lifetime switched to days")
            << lifetime << QString() << QStringLiteral("days") << toDays;
        // The "4.5" that is refused for a plan in days passes here: the duration stays lifetime,
        // so the text is neither checked nor sent.
        QTest::newRow("hidden days are not checked")
            << lifetime << QStringLiteral("4.5") << QString()
            << Json { { "name", "Forever" }, { "description", "" }, { "duration_type", "lifetime" },
                   { "price", 99.5 }, { "status", "inactive" } };
    }
    void sendsWhatTheSheetHolds()
    {
        QFETCH(Json, plan);
        QFETCH(QString, days);
        QFETCH(QString, duration);
        QFETCH(Json, sent);
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), kNewPlanPath, written());
        app.server.on(QStringLiteral("PUT"), kPlanPath, written());
        PlanEditor *editor = openEditor(app, shown,
            plan.is_null() ? Json::array() : Json::array({ plan }), plan.is_null() ? -1 : 0);
        QVERIFY(editor);
        QCOMPARE(editor->daysField()->text(), QStringLiteral("30"));
        if (!duration.isEmpty()) {
            choose(editor->durationBox(), duration);
        }
        // isNull rather than isEmpty, or the "empty days" row would leave the field as it opened.
        if (!days.isNull()) {
            editor->daysField()->setText(days);
        }
        editor->form().submit();

        const QString method = plan.is_null() ? QStringLiteral("POST") : QStringLiteral("PUT");
        const QString path = plan.is_null() ? kNewPlanPath : kPlanPath;
        if (sent.is_null()) {
            QVERIFY(!editor->daysField()->error().isEmpty());
            // One pass of the event loop, so that a request queued by submit() would be recorded
            // before the count is taken.
            QTest::qWait(0);
            QCOMPARE(app.server.requests(method, path).size(), 0);
            QVERIFY(shown.sheet());
            return;
        }
        QTRY_COMPARE(app.server.requests(method, path).size(), 1);
        const Json body = app.server.requests(method, path).first().json();
        // The dumps are compared because JSON values count 0 and 0.0 as equal, while their texts
        // differ. Strings also show both bodies in the message when they don't match.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(sent.dump()));
        QVERIFY(body["price"].is_number_float());
        QTRY_VERIFY(!shown.sheet()); // closed without a word
    }

    void refusalKeepsTheSheetOpenAndNotBusy()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("PUT"), kPlanPath,
            FakeReply::json({ { "message", "The name field is required." } }, 422));
        PlanEditor *editor = openEditor(app, shown, storedProduct()["plans"], 0);
        QVERIFY(editor);
        // The sheet lets an empty name through, as the "untouched" row shows, so the refusal here
        // comes from the server's 422.
        editor->form().field(QStringLiteral("name"))->setText(QString());
        editor->form().submit();
        // The notice shows that the reply has been handled. The two checks after it don't wait, so
        // they would prove nothing if they came first.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The name field is required.")));
        QVERIFY(!editor->form().isBusy());
        QVERIFY(shown.sheet());
    }

    // Cancels the reason prompt and expects no DELETE, with the plan sheet still open and ready
    // for use.
    void deleteNeedsAReason()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("DELETE"), kPlanPath, written());
        PlanEditor *editor = openEditor(app, shown, storedProduct()["plans"], 0);
        QVERIFY(editor && editor->deleteButton());
        QTest::mouseClick(editor->deleteButton(), Qt::LeftButton);
        // The prompt's sheet is the newest one.
        QTRY_VERIFY(shown.navigator.findChildren<BottomSheet *>().size() == 2);
        BottomSheet *prompt = nullptr;
        // Two sheets are open now, the plan's and the prompt's. The prompt is told apart by its
        // confirm button, which does not depend on the order findChildren gives.
        for (BottomSheet *sheet : shown.navigator.findChildren<BottomSheet *>()) {
            if (sheet->findChild<QuibButton *>(QStringLiteral("promptConfirm"))) {
                prompt = sheet;
            }
        }
        QVERIFY(prompt);
        QTest::mouseClick(
            prompt->findChild<QuibButton *>(QStringLiteral("promptCancel")), Qt::LeftButton);
        // The count falling from 2 to 1 means that the prompt has gone and the plan sheet has
        // stayed.
        QTRY_COMPARE(shown.navigator.findChildren<BottomSheet *>().size(), 1);
        QTest::qWait(0);
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kPlanPath).size(), 0);
        QVERIFY(!editor->form().isBusy());
    }
};

ZELQA_TEST(PlanEditorTest);
#include "plan_editor_test.moc"
