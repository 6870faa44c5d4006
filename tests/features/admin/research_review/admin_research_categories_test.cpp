/*
 * Drives the research categories screen through real clicks and keys against a fake server, then
 * checks the requests that were recorded. A typical test registers its reply, opens the screen,
 * waits for the single row to load, acts on the form or the delete prompt, and compares method,
 * path, body and number of requests. Loading and saving finish later through the event loop, so
 * results are awaited with the QTRY macros before anything that depends on them is read. One
 * data-driven test needs no screen and checks the wording alone.
 */
#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/research_review/admin_research_categories_screen.h"
#include "features/admin/research_review/research_category_sheet.h"
#include "features/admin/research_review/research_review_texts.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_button.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace admin_research_categories_test {

const QString kList = QStringLiteral("/admin/research-categories");

// The expected values below come from this record: id 3 gives the path ending in /3, position 2
// shows up in the form as "2", and a count of 1 selects the singular delete message.
const Json kHealth = { { "id", 3 }, { "name", "Health" }, { "slug", "health" }, { "position", 2 },
    { "researches_count", 1 }, { "description", "Care" } };

AdminResearchCategoriesScreen *openCategories(TestApp &app, AppWindow &window)
{
    // The reply is registered before the screen opens, so the first load already finds its one
    // category.
    app.server.on(QStringLiteral("GET"), kList, FakeReply::json({ { "data", { kHealth } } }));
    auto *screen = new AdminResearchCategoriesScreen;
    window.navigator.open(screen);
    return screen;
}

// Waits until a sheet is open and holds the category form. Returns null if that does not happen in
// time, for example when the open sheet is the delete prompt.
ResearchCategorySheet *openSheet(AppWindow &window)
{
    ResearchCategorySheet *sheet = nullptr;
    // On failure QTRY_VERIFY runs a plain return, which would not compile in a function that
    // returns a pointer. The void lambda takes that return, and the outer function then hands back
    // the null pointer.
    [&] {
        QTRY_VERIFY(
            window.sheet() && (sheet = window.sheet()->findChild<ResearchCategorySheet *>()));
    }();
    return sheet;
}

/// Fills the open form as typed and presses "Save".
void save(AppWindow &window, const QString &name, const QString &description, const QString &order)
{
    // A failed check in here leaves only this helper; the calling test carries on to its own next
    // check.
    ResearchCategorySheet *sheet = openSheet(window);
    QVERIFY(sheet);
    sheet->nameField()->setText(name);
    sheet->descriptionField()->setText(description);
    sheet->orderField()->setText(order);
    QTest::mouseClick(sheet->form().submitButton(), Qt::LeftButton);
}

// Counts requests of any method but GET on any path, so a write sent to the wrong address is
// noticed too.
int writes(const TestApp &app)
{
    int count = 0;
    for (const RecordedRequest &request : app.server.requests()) {
        count += request.method == QLatin1String("GET") ? 0 : 1;
    }
    return count;
}

// The point is in viewport coordinates, so clicks must go to the list's viewport and not to the
// list. The row has to be loaded first, since an empty model has no rectangle to aim at.
QPoint rowCentre(const AdminResearchCategoriesScreen &screen)
{
    return screen.list()->visualRect(screen.model()->index(0, 0)).center();
}

} // namespace admin_research_categories_test

using namespace admin_research_categories_test;

class AdminResearchCategoriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // Zero, one and many each take a different delete message, while the word "research" in
        // the row line stays the same. An empty slug still leaves its slash.
        QTest::newRow("0") << qint64(0) << ""
                           << "0 research · /"
                           << "This category is not used.";
        QTest::newRow("1") << qint64(1) << "health"
                           << "1 research · /health"
                           << "1 research paper will have no category.";
        QTest::newRow("12") << qint64(12) << "health"
                            << "12 research · /health"
                            << "12 research papers will have no category.";
    }

    void texts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, slug);
        QFETCH(QString, line);
        QFETCH(QString, message);
        admin_research::ResearchCategoryRow row;
        row.slug = slug;
        row.researchesCount = count;
        QCOMPARE(research_review::categoryLine(row), line);
        QCOMPARE(research_review::deleteCategoryMessage(count), message);
    }

    void orderIsSentOnlyWhole_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("body");
        // Text that is not a whole number drops the position key altogether: "7a" is not cut down
        // to 7, nor is "7.5" rounded, and no null is sent.
        QTest::newRow("letters") << "7a"
                                 << R"({"name":"Energy","description":null})";
        QTest::newRow("a point") << "7.5"
                                 << R"({"name":"Energy","description":null})";
        // Blanks around the digits are accepted, and the value goes out as the number 12, not as a
        // string.
        QTest::newRow("blanks around") << " 12 "
                                       << R"({"name":"Energy","description":null,"position":12})";
    }

    void orderIsSentOnlyWhole()
    {
        QFETCH(QString, order);
        QFETCH(QString, body);
        // The window is declared after the app and is therefore destroyed before it.
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("POST"), kList, FakeReply::json({ { "data", kHealth } }));
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        ResearchCategorySheet *sheet = openSheet(window);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("categoryHeading"))->text(),
            QStringLiteral("New category"));
        // Opening the form must put the keyboard in the name field without a click.
        QTRY_COMPARE(window.navigator.focusWidget(), sheet->nameField()->input());
        // The name is sent trimmed, as "Energy", and a description of blanks alone becomes null.
        save(window, QStringLiteral(" Energy "), QStringLiteral("  "), order);
        QTRY_COMPARE(app.server.requests(QStringLiteral("POST"), kList).size(), 1);
        // The body is compared as raw text, so the order of the keys and the lack of spaces count
        // as well as the values.
        QCOMPARE(QString::fromUtf8(app.server.requests(QStringLiteral("POST"), kList).first().body),
            body);
        // The first GET came from opening the screen; the second is the reload after a successful
        // save.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kList).size(), 2);
    }

    void editingFillsTheFormAndClearsTheDescription()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("PUT"), kList + QStringLiteral("/3"),
            FakeReply::json({ { "data", kHealth } }));
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rowCentre(*screen));
        ResearchCategorySheet *sheet = openSheet(window);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("categoryHeading"))->text(),
            QStringLiteral("Edit category"));
        // The typed values come in the order name, description, order, all as text.
        QCOMPARE(sheet->typed().toList(), (QStringList { "Health", "Care", "2" }));
        // Emptying "Care" must send an explicit null. Leaving the key out would not tell the
        // server to clear the old text.
        save(window, QStringLiteral("Health"), QString(), QStringLiteral("2"));
        // Counting all writes shows that the edit sent one request and no POST beside it.
        QTRY_COMPARE(writes(app), 1);
        QCOMPARE(QString::fromUtf8(
                     app.server.requests(QStringLiteral("PUT"), kList + QStringLiteral("/3"))
                         .first()
                         .body),
            QStringLiteral(R"({"name":"Health","description":null,"position":2})"));
    }

    void aBlankNameSendsNothing()
    {
        TestApp app;
        AppWindow window;
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        save(window, QStringLiteral("   "), QStringLiteral("Power"), QStringLiteral("3"));
        // Waiting for the sheet to close comes first, because a count of zero would also hold
        // before the form had been handled.
        QTRY_VERIFY(!window.sheet());
        QCOMPARE(writes(app), 0);
    }

    void aRefusedSaveReopensTheForm()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("POST"), kList,
            FakeReply::json({ { "message", "The name has already been taken." } }, 422));
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        // "7a" is chosen because it never reaches the request body, so the reopened form can only
        // show it if the raw input was kept.
        save(window, QStringLiteral("Health"), QStringLiteral("Care"), QStringLiteral("7a"));
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The name has already been taken.")));
        ResearchCategorySheet *again = openSheet(window);
        QVERIFY(again);
        QCOMPARE(again->typed().toList(), (QStringList { "Health", "Care", "7a" }));
        // A refused save does not reload the list, so the GET from opening stays the only one.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kList).size(), 1);
    }

    void theDeleteIconAsksAndDeletes()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("DELETE"), kList + QStringLiteral("/3"),
            FakeReply::json({ { "message", "Category deleted." } }));
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        const QModelIndex index = screen->model()->index(0, 0);
        // The icon's place is worked out by asking the delegate for the layout of this row within
        // the rectangle the view gives it. The click then lands on the icon, not on the rest of
        // the row, which would open the form.
        const QRect icon = screen->delegate()
                               ->layoutAt(*recordAt<admin_research::ResearchCategoryRow>(index),
                                   screen->list()->visualRect(index), index)
                               .buttons.constFirst();
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, icon.center());
        QTRY_VERIFY(window.sheet());
        QVERIFY(!window.sheet()->findChild<ResearchCategorySheet *>()); // not the form
        // Title and message are built from the clicked row: its name, and its count of 1.
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Delete \"Health\"?"));
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptMessage"))->text(),
            QStringLiteral("1 research paper will have no category."));
        window.press("promptConfirm");
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("DELETE"), kList + QStringLiteral("/3")).size(), 1);
        // The path alone names the category to delete.
        QVERIFY(app.server.requests(QStringLiteral("DELETE"), kList + QStringLiteral("/3"))
                    .first()
                    .body.isEmpty());
        // As after a save, a second GET shows that the list was loaded again.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kList).size(), 2);
    }

    void theDeleteButtonIsReachedAndPressedByKeyboard()
    {
        TestApp app;
        AppWindow window;
        AdminResearchCategoriesScreen *screen = openCategories(app, window);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        CardListView *list = screen->list();
        // The arrow keys act on the current row, so one is set before any key is sent.
        list->setCurrentIndex(screen->model()->index(0, 0));

        // Screen readers find the button inside the row, by its name.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list)->child(0);
        QCOMPARE(row->childCount(), 1);
        QCOMPARE(row->child(0)->role(), QAccessible::Button);
        QCOMPARE(row->child(0)->text(QAccessible::Name), QStringLiteral("Delete"));

        QTest::keyClick(list, Qt::Key_Right);
        // Index 0 is the first button in the row, and -1 means that the row itself has the
        // keyboard.
        QCOMPARE(list->focusedButton(), 0);
        QTest::keyClick(list, Qt::Key_Right); // the last button keeps the keyboard
        QCOMPARE(list->focusedButton(), 0);
        QTest::keyClick(list, Qt::Key_Left); // back to the row
        QCOMPARE(list->focusedButton(), -1);
        // The Left key above went back to the row, so the button must be reached again before
        // Space can press it.
        QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY(window.sheet());
        QVERIFY(!window.sheet()->findChild<ResearchCategorySheet *>()); // the row did not open
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Delete \"Health\"?"));
    }
};

ZELQA_TEST(AdminResearchCategoriesTest);
#include "admin_research_categories_test.moc"
