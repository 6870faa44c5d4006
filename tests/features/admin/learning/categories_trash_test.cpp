/*
 * Drives the admin tabs for learning categories and for trashed items against a fake server,
 * checking both what the user sees and which requests go out. A test that opens a tab first lets
 * serveLearning prepare the server, then opens the tab in a navigator and waits for its list or
 * button before acting, because everything loads asynchronously. Outcomes are read from the
 * server's recorded requests, where a second GET of a list shows that a change made it load again.
 * Two smaller tests check line formatting alone and need no app.
 */
#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/learning/category_sheet.h"
#include "features/admin/learning/learning_categories_tab.h"
#include "features/admin/learning/learning_trash_tab.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace categories_trash_test {

using namespace learning_fixtures;

/// The open category sheet, once it shows.
CategorySheet *openSheet(ShownNavigator &shown)
{
    CategorySheet *sheet = nullptr;
    // QTRY_VERIFY leaves the enclosing function with a bare return when it times out, which a
    // function returning a pointer can't compile. The lambda gives it a void function to leave;
    // after a timeout the failure is recorded and the caller gets null.
    [&] { QTRY_VERIFY((sheet = shown.navigator.findChild<CategorySheet *>())); }();
    return sheet;
}

/// The category sheet that is open and not closing, or null.
CategorySheet *liveSheet(ShownNavigator &shown)
{
    // A sheet that is closing can still be a child of the navigator, so finding one is not enough.
    // Its holder has to exist and not be closing, which lets tests wait for a sheet to go without
    // waiting for its deletion.
    for (CategorySheet *sheet : shown.navigator.findChildren<CategorySheet *>()) {
        if (BottomSheet *holder = BottomSheet::of(sheet); holder && !holder->isClosing()) {
            return sheet;
        }
    }
    return nullptr;
}

/// Types `reason` into the open prompt.
void typeReason(ShownNavigator &shown, const QString &reason)
{
    // A failed check here returns from this helper only; the calling test goes on to its next line
    // with the failure recorded.
    QTRY_VERIFY(shown.prompt());
    auto *field = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
    QVERIFY(field);
    field->setText(reason);
}

/// Clicks button `button` at the end of row `row` of `tab`.
template <typename Tab> void clickRowButton(Tab *tab, int row, int button)
{
    const QList<QRect> boxes = tab->rowLayout(row).buttons;
    // Keeps the index below the number of buttons before it is used, since a row may have no
    // buttons at all, as for a user who may only read.
    QVERIFY(button < boxes.size());
    // The button is reached by position: the centre of its rectangle is passed on as the point to
    // click within the list.
    clickRow(tab->list(), row, boxes[button].center());
}

} // namespace categories_trash_test

using namespace categories_trash_test;

// Covers creating, editing and trashing categories, and the tab as seen without the right to
// manage. Row 0 is the stored category 1, named "Data", which the edit and trash tests act on.
class LearningCategoriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs typed text with the exact body expected. Outer spaces are cut, so " Stats "
    // is sent as "Stats", and a description with nothing left is sent as null, not as an empty
    // string.
    void theSheetSendsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<Json>("sent"); // null: nothing

        QTest::newRow("new") << false << " Stats "
                             << " Numbers "
                             << Json({ { "name", "Stats" }, { "description", "Numbers" } });
        QTest::newRow("new without description")
            << false << "Stats"
            << "  " << Json({ { "name", "Stats" }, { "description", nullptr } });
        // Three spaces leave no name after trimming, so nothing may be sent even though the
        // description holds text.
        QTest::newRow("blank name") << false << "   "
                                    << "x" << Json();
        // Position 4 is never typed by the test: an edit has to send back the stored position
        // along with the new texts, while a new category sends none.
        QTest::newRow("edit clearing the description")
            << true << "Data"
            << "" << Json({ { "name", "Data" }, { "description", nullptr }, { "position", 4 } });
    }

    void theSheetSendsWhatWasTyped()
    {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(Json, sent);
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        auto *tab = new LearningCategoriesTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        // The list can be there while the button is still hidden, so both are waited for before
        // the sheet is opened.
        QTRY_VERIFY(tab->newButton()->isVisible());
        if (editing) {
            clickRow(tab->list(), 0);
        } else {
            tab->newButton()->click();
        }
        CategorySheet *sheet = openSheet(shown);
        QCOMPARE(sheet->nameField()->text(), editing ? QStringLiteral("Data") : QString());
        // Focus arrives some time after the sheet, hence the retry. It sits on the field's inner
        // input, not on the field widget itself.
        QTRY_COMPARE(QApplication::focusWidget(), sheet->nameField()->input());
        sheet->nameField()->setText(name);
        sheet->descriptionField()->setText(description);
        QTest::mouseClick(sheet->form().submitButton(), Qt::LeftButton);
        // The sheet is expected to close for a blank name too, so closing says nothing about
        // whether a request was sent; the checks below decide that.
        QTRY_VERIFY(!liveSheet(shown));

        const QString method = editing ? kPut : kPost;
        const QString path = editing ? kCategories + QStringLiteral("/1") : kCategories;
        if (sent.is_null()) {
            // Runs the event loop once, so that a request queued by the click would be recorded
            // before the count.
            QTest::qWait(0);
            // Takes the expected loads away from all requests, whatever their method or path. With
            // one GET of each list, 2 - 1 - 1 = 0; a stray POST would leave 1.
            QCOMPARE(app.server.requests().size() - app.server.requests(kGet, kCategories).size()
                    - app.server.requests(kGet, kOverview).size(),
                0);
            return;
        }
        QTRY_COMPARE(count(app.server, method, path), 1);
        QCOMPARE(lastBody(app.server, method, path).dump(), sent.dump());
        // The first GET came from opening the tab, the second from the reload after the save.
        QTRY_COMPARE(count(app.server, kGet, kCategories), 2);
    }

    // A refusal by the server must not cost the user the typed text. The sheet closes on submit,
    // the refusal shows as a notice, and a sheet with the same name and description opens again.
    void aRefusedSaveOpensTheSheetAgainHoldingTheText()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        // The answer carries a general message and one for the name; the notice awaited below must
        // show the name's own message.
        app.server.on(kPost, kCategories,
            FakeReply::json(
                { { "message", "Invalid." },
                    { "errors", { { "name", { "The name has already been taken." } } } } },
                422));
        auto *tab = new LearningCategoriesTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->newButton()->isVisible());
        tab->newButton()->click();
        CategorySheet *sheet = openSheet(shown);
        sheet->nameField()->setText(QStringLiteral("Data"));
        sheet->descriptionField()->setText(QStringLiteral("Kept"));
        QTest::mouseClick(sheet->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The name has already been taken.")));
        // The sheet is looked up again because the one submitted from has closed and its pointer
        // may no longer be valid.
        QTRY_VERIFY((sheet = liveSheet(shown)));
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Data"));
        QCOMPARE(sheet->descriptionField()->text(), QStringLiteral("Kept"));
        // Closing without a result must count as giving up: the number of POSTs stays at the
        // single refused one.
        BottomSheet::of(sheet)->closeWith();
        QTRY_VERIFY(!liveSheet(shown));
        QCOMPARE(count(app.server, kPost, kCategories), 1);
    }

    void withoutTheRightTheListIsOnlyToRead()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, { .manage = false });
        auto *tab = new LearningCategoriesTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        // Checking for a hidden button or a missing sheet means little until the overview has
        // arrived, so the test waits for it first.
        QTRY_VERIFY(app.container.read(adminLearningOverviewProvider).hasValue());
        QVERIFY(!tab->newButton()->isVisible());
        clickRow(tab->list(), 0);
        QVERIFY(tab->rowLayout(0).buttons.isEmpty());
        // Gives a sheet wrongly opened by the click the chance to appear before its absence is
        // checked.
        QTest::qWait(0);
        QVERIFY(!liveSheet(shown));
    }

    void trashingAsksForAReason()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        auto *tab = new LearningCategoriesTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        QTRY_VERIFY(tab->newButton()->isVisible());
        // A category row's first button is the one that moves it to trash.
        clickRowButton(tab, 0, 0);
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Move \"Data\" to trash"));
        typeReason(shown, QStringLiteral("Merged"));
        shown.answer("promptConfirm");
        const QString path = kCategories + QStringLiteral("/1");
        QTRY_COMPARE(count(app.server, kDelete, path), 1);
        QCOMPARE(lastBody(app.server, kDelete, path), Json({ { "reason", "Merged" } }));
        QTRY_COMPARE(count(app.server, kGet, kCategories), 2);
    }

    // With each count at 1 the line still reads "courses", "lessons" and "classes"; no singular is
    // chosen.
    void theCardLineKeepsThePlural()
    {
        AdminLearningCategory category { .coursesCount = 1, .videosCount = 1, .roomsCount = 1 };
        QCOMPARE(categoryCardLine(category), QStringLiteral("1 courses · 1 lessons · 1 classes"));
    }
};

// Covers the trash tab. The served trash holds one course, id 5 with the label "Old course", and
// no categories.
class LearningTrashTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheServersTypeAndRetention()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, { .trash = true });
        auto *tab = new LearningTrashTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        // The first request names no type. The server's answer decides which one is shown, and the
        // bar then marks "course" as selected.
        QVERIFY(app.server.requests(kGet, kTrash).first().query.isEmpty());
        QTRY_COMPARE(tab->typeBar()->chips().size(), 2);
        QCOMPARE(tab->typeBar()->chips()[0]->text(), QStringLiteral("Courses (1)"));
        QCOMPARE(tab->typeBar()->chips()[1]->text(), QStringLiteral("category (0)"));
        QCOMPARE(tab->typeBar()->selected(), AdminFilterKey(QStringLiteral("course")));
        // A retention of 0 days is printed like any other number, not left out.
        QCOMPARE(tab->retentionLine()->text(),
            QStringLiteral("Items are deleted for good after 0 days."));

        // Choosing another type asks the server again with that type in the query; the tab does
        // not filter what it already has.
        tab->typeBar()->chips()[1]->click();
        QTRY_COMPARE(count(app.server, kGet, kTrash), 2);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("type")),
            QStringLiteral("category"));
    }

    // A missing date and text that is no date both give an empty line. A readable one gives day,
    // short month and year; at noon, a time zone shift of under twelve hours would still leave it
    // on 5 March.
    void anItemWithoutADateShowsOnlyItsLabel_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("line");
        QTest::newRow("no date") << QByteArray(R"({"id": 1, "label": "Old"})") << QString();
        QTest::newRow("unreadable date")
            << QByteArray(R"({"id": 1, "label": "Old", "deleted_at": "soon"})") << QString();
        QTest::newRow("a date") << QByteArray(
            R"({"id": 1, "label": "Old", "deleted_at": "2026-03-05T12:00:00"})")
                                << QStringLiteral("Deleted 5 Mar 2026");
    }

    void anItemWithoutADateShowsOnlyItsLabel()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, line);
        // Starts from raw JSON text, so reading the item's fields is tested together with the
        // formatting.
        QCOMPARE(trashItemLine(TrashItem::fromJson(json::parse(item))), line);
    }

    void restoreActsAtOnceAndReloadsTheLists()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, { .trash = true });
        // Lists that a restore must bring back, watched meanwhile.
        auto courses = app.container.listen(adminCoursesProvider(QString()), [] {});
        auto categories = app.container.listen(adminLearningCategoriesProvider, [] {});
        auto *tab = new LearningTrashTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        // The first loads must be finished before the restore, so that a count of 2 later can only
        // mean a reload.
        QTRY_COMPARE(count(app.server, kGet, kCourses), 1);
        QTRY_COMPARE(count(app.server, kGet, kCategories), 1);
        // The keyboard and screen readers reach the icon buttons by their tooltips' words.
        const QModelIndex first = tab->list()->model()->index(0, 0);
        QStringList reached;
        // Names come in the order of the buttons: Restore is index 0 and Delete for good index 1,
        // the indexes clickRowButton uses in these tests.
        for (const card_buttons::Placed &button :
            static_cast<CardDelegate *>(tab->list()->itemDelegate())
                ->pressableButtons(first, tab->list()->visualRect(first))) {
            reached.append(button.name);
        }
        QCOMPARE(
            reached, QStringList({ QStringLiteral("Restore"), QStringLiteral("Delete for good") }));
        QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Old course"));

        clickRowButton(tab, 0, 0);
        const QString path = kTrash + QStringLiteral("/course/5/restore");
        QTRY_COMPARE(count(app.server, kPost, path), 1);
        // Once the request has gone out, no prompt may be open: restoring needs neither a
        // confirmation nor a reason.
        QVERIFY(!shown.prompt());
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Done.")));
        QTRY_COMPARE(count(app.server, kGet, kTrash), 2);
        QTRY_COMPARE(count(app.server, kGet, kCourses), 2);
        QTRY_COMPARE(count(app.server, kGet, kCategories), 2);
    }

    void deletingForGoodAsksFirst()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, { .trash = true });
        auto *tab = new LearningTrashTab;
        shown.navigator.open(tab);
        QTRY_VERIFY(tab->list());
        // The item's path contains its type, so the test waits until the server's type is selected
        // before pressing a button.
        QTRY_VERIFY(tab->typeBar()->selected());
        const QString path = kTrash + QStringLiteral("/course/5");

        clickRowButton(tab, 0, 1);
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Delete \"Old course\" for good?"));
        shown.answer("promptCancel");
        // Lets a request that slipped past the cancelled prompt be recorded, so that the zero
        // below means something. The later count of 1 then belongs to the confirmed prompt alone.
        QTest::qWait(0);
        QCOMPARE(count(app.server, kDelete, path), 0);

        clickRowButton(tab, 0, 1);
        typeReason(shown, QStringLiteral("Spam"));
        shown.answer("promptConfirm");
        QTRY_COMPARE(count(app.server, kDelete, path), 1);
        QCOMPARE(lastBody(app.server, kDelete, path), Json({ { "reason", "Spam" } }));
    }
};

// The two classes share one source file, so each is registered separately. Including the moc file
// at the end is needed because Q_OBJECT classes are declared in a .cpp file.
ZELQA_TEST(LearningCategoriesTest);
ZELQA_TEST(LearningTrashTest);
#include "categories_trash_test.moc"
