/*
 * Drives the task list, the form and the detail page by clicks and typed text over a fake server,
 * and compares what is shown with what is sent. The replies a page loads from are registered
 * before the page is made. Since loading is asynchronous, a test first waits for something visible
 * or for a request to arrive, and only then compares bodies and exact counts. Those counts are how
 * a missing or doubled reload is noticed.
 */
#include "data/admin/admin_tasks_repository.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/tasks/admin_task_detail_screen.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "features/admin/tasks/admin_tasks_screen.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/forms/form_field.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace admin_task_screens_test {

// One person has a job title and the other an empty one, which the form shows as `Juma
// (Operations)` and plain `Rehema`. Id 99 is left out on purpose of the list that
// `formSendsEveryKey` checks against.
const Json kPeople = { { "data",
    { { { "id", 8 }, { "name", "Juma" }, { "job_title", "Operations" } },
        { { "id", 13 }, { "name", "Rehema" }, { "job_title", "" } } } } };

// Makes a task with just an id and a title, so `task(5)` is called `Task 5`. Keys in `more` are
// added and replace those of the same name.
Json task(qint64 id, Json more = Json::object())
{
    Json row = { { "id", id }, { "title", "Task " + std::to_string(id) } };
    row.update(more);
    return row;
}

/// The list's replies: two pages of open tasks (rows 1, 2 and 3), one page of done ones (9).
FakeReply listReply(const RecordedRequest &request)
{
    // The status is looked at before the page, so the done list is the same for any page. Its meta
    // has no page numbers, no `can_see_all` and a count for `mine` alone.
    if (request.queryValue(QStringLiteral("status")) == QLatin1String("done")) {
        return FakeReply::json(
            { { "data", { task(9) } }, { "meta", { { "counts", { { "mine", 1 } } } } } });
    }
    // Any page other than `2` gets the first one. The null count for `given` is there to show a
    // chip without a number.
    const bool second = request.queryValue(QStringLiteral("page")) == QLatin1String("2");
    return FakeReply::json({ { "data", second ? Json { task(3) } : Json { task(1), task(2) } },
        { "meta",
            { { "current_page", second ? 2 : 1 }, { "last_page", 2 },
                { "counts", { { "mine", 3 }, { "given", nullptr }, { "all", 9 } } },
                { "can_see_all", true } } } });
}

// Reads the rows in model order, so one comparison catches a wrong order, a duplicate and a row
// left over from an earlier list.
QList<qint64> ids(const AdminTasksScreen &screen)
{
    QList<qint64> shown;
    for (int row = 0; row < screen.model()->rowCount(); ++row) {
        shown << recordAt<AdminTaskRow>(screen.model()->index(row, 0))->id;
    }
    return shown;
}

// Hidden chips are left out. Visibility is asked relative to the bar, so the answer does not
// depend on whether the window itself is on screen.
QStringList labels(const AdminFilterBar *bar)
{
    QStringList texts;
    for (const QAbstractButton *chip : bar->chips()) {
        if (chip->isVisibleTo(bar)) {
            texts << chip->text();
        }
    }
    return texts;
}

// Counts since the start of the test. The cast gives `QCOMPARE` an `int` to set against the plain
// numbers in the tests.
int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

// Shared by the GET that lists tasks and the POST that creates one, so a count has to name the
// method too.
const QString kList = QStringLiteral("/admin/tasks");

/// The list's page 1, loaded again and shown.
void waitForList(TestApp &app, int loads)
{
    // `loads` is a total, not the number since the last call. The request is counted before its
    // reply has been taken in, which is why the provider is waited for as well. A failed wait
    // leaves only this helper; the calling test runs on.
    QTRY_COMPARE(count(app, "GET", kList), loads);
    QTRY_VERIFY(!app.container.read(adminTasksProvider).isLoading());
}

} // namespace admin_task_screens_test

using namespace admin_task_screens_test;

// Each test makes its own `TestApp`, so no request count carries over. It is declared before the
// window or page, and so is destroyed after them, while they may still use its server and
// container.
class AdminTaskScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listPagesAndFilters()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kList, listReply);
        auto *screen = new AdminTasksScreen;
        window.navigator.open(screen);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        QCOMPARE(
            labels(screen->viewBar()), (QStringList { "Given to me 3", "I gave", "Everyone 9" }));
        QVERIFY(screen->viewBar()->chips()[0]->isChecked());

        // Page 2 is appended to the rows already there, and as it is also the last page the button
        // goes away.
        screen->loadMore();
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2, 3 }));
        QVERIFY(!screen->loadMoreButton()->isVisibleTo(screen));

        QTest::mouseClick(screen->statusBar()->chips()[1], Qt::LeftButton); // "Done"
        QTRY_COMPARE(ids(*screen), QList<qint64> { 9 }); // the appended rows went too
        QCOMPARE(app.server.lastRequest().rawQuery, QStringLiteral("view=mine&status=done&page=1"));
        // The done reply does not say `can_see_all`, so the "Everyone" chip is hidden and missing
        // from the labels.
        QCOMPARE(labels(screen->viewBar()), (QStringList { "Given to me 1", "I gave" }));

        // The chosen view is kept in a provider, and it is checked there before the search builds
        // on it.
        QTest::mouseClick(screen->viewBar()->chips()[1], Qt::LeftButton); // "I gave"
        QTRY_COMPARE(app.container.read(adminTaskViewProvider), QStringLiteral("given"));
        screen->searchField()->setText(QStringLiteral("  bank "));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        // The search is trimmed to `bank`, the view and status picked before stay in force, and
        // the page is 1.
        QTRY_VERIFY(
            app.server.receivedQuery(QStringLiteral("view=given&status=done&q=bank&page=1")));
    }

    void emptyListOffersNoMore()
    {
        TestApp app;
        // The reply claims three pages but holds no rows, so the page numbers alone would offer
        // more. The button must depend on there being rows too.
        app.server.on(QStringLiteral("GET"), kList,
            FakeReply::json({ { "data", Json::array() },
                { "meta", { { "current_page", 1 }, { "last_page", 3 } } } }));
        AdminTasksScreen screen;
        screen.show();
        // Finds the text among the labels of the screen. It must also be visible, since a label
        // can exist while it is hidden.
        auto emptyShown = [&screen] {
            const auto texts = screen.findChildren<QLabel *>();
            return std::any_of(texts.begin(), texts.end(), [](QLabel *label) {
                return label->text() == QLatin1String("No tasks here.") && label->isVisible();
            });
        };
        QTRY_VERIFY(emptyShown());
        QVERIFY(!screen.loadMoreButton()->isVisibleTo(&screen));
    }

    void returningReloadsTheListOnce_data()
    {
        QTest::addColumn<QString>("route"); // how the opened page ends
        QTest::newRow("detail closed") << "detail";
        QTest::newRow("created: its page replaces the form") << "created";
        QTest::newRow("created without an id: the form closes") << "created, no id";
    }

    void returningReloadsTheListOnce()
    {
        QFETCH(QString, route);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kList, listReply);
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/tasks/people"), FakeReply::json(kPeople));
        // The pattern takes digits only, so `/admin/tasks/people` keeps its own reply. It answers
        // with task 5 whatever id is asked for, so the ids checked below come from the page and
        // not from the reply.
        app.server.onMatch(QStringLiteral("GET"), QStringLiteral("/admin/tasks/\\d+"),
            [](const RecordedRequest &) {
                return FakeReply::json({ { "data", task(5) } });
            });
        // With a record in the answer the new task's page can be opened; with only a message there
        // is no id, and the form just closes.
        app.server.on(QStringLiteral("POST"), kList,
            FakeReply::json(route == QLatin1String("created")
                    ? Json { { "data", task(5) } }
                    : Json { { "message", "Task created." } },
                201));
        auto *screen = new AdminTasksScreen;
        window.navigator.open(screen);
        QTRY_COMPARE(ids(*screen), (QList<qint64> { 1, 2 }));
        // Loads page 2 so that a reload has something to drop: afterwards the list must be 1, 2
        // and not 1, 2, 3. The two loads so far are the base for the counts below.
        screen->loadMore();
        QTRY_COMPARE(ids(*screen).size(), 3);
        waitForList(app, 2);

        if (route == QLatin1String("detail")) {
            CardListView *list = screen->list();
            // Item views take mouse events on their viewport, so the click goes to the middle of
            // the row's rectangle there. Index 1 is the task with id 2.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                list->visualRect(screen->model()->index(1, 0)).center());
            auto *detail = qobject_cast<AdminTaskDetailScreen *>(window.navigator.top());
            QVERIFY(detail);
            QCOMPARE(detail->taskId(), 2);
            QTRY_COMPARE(detail->view().shown(), AsyncValueViewBase::Shown::data);
            // Opening a task must not reload the list; the third load belongs to the return.
            QCOMPARE(count(app, "GET", kList), 2);
            window.navigator.pop();
        } else {
            QTest::mouseClick(screen->giveButton(), Qt::LeftButton);
            auto *form = qobject_cast<AdminTaskFormScreen *>(window.navigator.top());
            QVERIFY(form);
            form->titleField()->setText(QStringLiteral("Call the bank"));
            QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
            QTRY_VERIFY(window.noticeShown(QStringLiteral("Task created.")));
            if (route == QLatin1String("created")) {
                auto *detail = qobject_cast<AdminTaskDetailScreen *>(window.navigator.top());
                QVERIFY(detail);
                QCOMPARE(detail->taskId(), 5);
                waitForList(app, 3); // when the form's page ended
                // The list was already loaded again when the form gave way to this page, so
                // closing it must not add a fourth load.
                window.navigator.pop();
            }
        }
        QCOMPARE(window.navigator.top(), screen);
        // The total is 3 for every route: page 1, page 2 and one reload.
        waitForList(app, 3);
        QCOMPARE(ids(*screen), (QList<qint64> { 1, 2 })); // from page 1 again
        QCOMPARE(app.server.lastRequest().method, QStringLiteral("GET"));
        // Counted again after the rows were compared, since `waitForList` is content as soon as
        // the third load is in.
        QCOMPARE(count(app, "GET", kList), 3);
    }

    void formSendsEveryKey_data()
    {
        QTest::addColumn<Json>("task"); // null: a new task
        QTest::addColumn<bool>("clear"); // empties the details and removes the due date
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<QString>("dueButton");
        QTest::addColumn<Json>("sent");

        // The due date goes back as `2026-05-01`, the day as written. Three hours ahead of UTC
        // this moment is already 2 May, so converting the zone would move the date on each save.
        const Json given = task(7,
            { { "description", "Two pages" }, { "priority", "high" },
                { "due_at", "2026-05-01T22:00:00Z" }, { "assigned_to", 13 } });
        // A due date the client cannot read is shown and sent back as it came, so that saving
        // another field does not lose it.
        Json unreadable = given;
        unreadable["due_at"] = "next Friday";
        Json gone = given;
        // Id 99 is not among the people offered. The form takes the name from the task itself and
        // sends 99 back, so an edit does not quietly unassign it.
        gone["assigned_to"] = 99;
        gone["assignee_name"] = "Baraka";
        QTest::newRow("new task") << Json() << false << "Nobody yet"
                                  << "No due date"
                                  << Json { { "title", "Call the bank" },
                                         { "description", nullptr }, { "priority", "normal" },
                                         { "due_at", nullptr }, { "assigned_to", nullptr } };
        QTest::newRow("edit unchanged")
            << given << false << "Rehema"
            << "Due 1 May 2026"
            << Json { { "title", "Task 7" }, { "description", "Two pages" }, { "priority", "high" },
                   { "due_at", "2026-05-01" }, { "assigned_to", 13 } };
        QTest::newRow("unreadable due date sent back")
            << unreadable << false << "Rehema"
            << "Due next Friday"
            << Json { { "title", "Task 7" }, { "description", "Two pages" }, { "priority", "high" },
                   { "due_at", "next Friday" }, { "assigned_to", 13 } };
        // Starts from the unreadable date to show that it can be removed too. Details made of
        // blanks are sent as null, not as an empty text.
        QTest::newRow("cleared") << unreadable << true << "Rehema"
                                 << "No due date"
                                 << Json { { "title", "Task 7" }, { "description", nullptr },
                                        { "priority", "high" }, { "due_at", nullptr },
                                        { "assigned_to", 13 } };
        QTest::newRow("assignee no longer offered")
            << gone << false << "Baraka"
            << "Due 1 May 2026"
            << Json { { "title", "Task 7" }, { "description", "Two pages" }, { "priority", "high" },
                   { "due_at", "2026-05-01" }, { "assigned_to", 99 } };
    }

    void formSendsEveryKey()
    {
        // This local hides the helper `task` inside the function.
        QFETCH(Json, task);
        QFETCH(bool, clear);
        QFETCH(QString, assignee);
        QFETCH(QString, dueButton);
        QFETCH(Json, sent);

        TestApp app;
        AppWindow window;
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/tasks/people"), FakeReply::json(kPeople));
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/tasks/7"),
            FakeReply::json({ { "message", "Task updated." } }));
        // A null `task` means a new one. This one flag decides the title, the button text, the
        // method and the path expected below.
        const bool editing = !task.is_null();
        auto *form = new AdminTaskFormScreen(
            editing ? std::optional(AdminTaskRow::fromJson(task)) : std::nullopt);
        window.navigator.open(form);
        QCOMPARE(
            form->title(), editing ? QStringLiteral("Edit task") : QStringLiteral("Give a task"));
        QCOMPARE(form->form().submitButton()->text(),
            editing ? QStringLiteral("Save changes") : QStringLiteral("Give task"));
        // The box becomes visible when the people are there; before that its entries could not be
        // compared.
        QTRY_VERIFY(form->assigneeBox()->isVisible());
        QCOMPARE(form->assigneeBox()->currentText(), assignee);
        if (!editing) {
            QStringList items;
            for (int i = 0; i < form->assigneeBox()->count(); ++i) {
                items << form->assigneeBox()->itemText(i);
            }
            QCOMPARE(items, (QStringList { "Nobody yet", "Juma (Operations)", "Rehema" }));
            // Typed key by key into the inner input. The outer blanks must be gone from the body,
            // which holds `Call the bank`.
            QTest::keyClicks(form->titleField()->input(), QStringLiteral("  Call the bank "));
        }
        if (clear) {
            form->detailsField()->setText(QStringLiteral("   "));
            // The button to remove the date shows only while there is one, so it disappears with
            // its own click.
            QVERIFY(form->clearDueButton()->isVisible());
            QTest::mouseClick(form->clearDueButton(), Qt::LeftButton);
            QVERIFY(!form->clearDueButton()->isVisible());
        }
        QCOMPARE(form->dueButton()->text(), dueButton);

        // Needed before the click on submit, and used by the new task alone; the other rows send a
        // PUT.
        app.server.on(
            QStringLiteral("POST"), kList, FakeReply::json({ { "data", { { "id", 41 } } } }, 201));
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        const QString method = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
        const QString path = editing ? QStringLiteral("/admin/tasks/7") : kList;
        // Waiting for the count also makes `first()` below valid, as it may not be called on an
        // empty list.
        QTRY_COMPARE(count(app, qPrintable(method), path), 1);
        QCOMPARE(app.server.requests(method, path).first().json(), sent);
        // Where a new task leads is left to `returningReloadsTheListOnce`; here only an edit is
        // followed to its end.
        if (editing) {
            QTRY_VERIFY(window.noticeShown(QStringLiteral("Task updated.")));
            QTRY_VERIFY(window.navigator.top() != form);
        }
    }

    void formRefusesAnEmptyTitle()
    {
        TestApp app;
        AppWindow window;
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/tasks/people"), FakeReply::json(kPeople));
        auto *form = new AdminTaskFormScreen(std::nullopt);
        window.navigator.open(form);
        form->titleField()->setText(QStringLiteral("   "));
        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        // No waiting here: the title is checked before anything is sent, so the notice is there as
        // soon as the click returns.
        QVERIFY(window.noticeShown(QStringLiteral("Give the task a title.")));
        QCOMPARE(form->titleField()->error(), QString()); // said in the notice only
        QCOMPARE(count(app, "POST", kList), 0);
        QCOMPARE(form->titleField()->input()->maxLength(), 200);
        // The counter takes the text as typed, so three blanks count as 3 although the title
        // counts as empty.
        QCOMPARE(form->titleField()->helpLabel()->text(), QStringLiteral("3/200"));
    }

    void formSaysWhyThePeopleDidNotLoad()
    {
        TestApp app;
        // The server's own message ends up as the second half of the line shown in the form.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/tasks/people"),
            FakeReply::json({ { "message", "The team is not set up." } }, 422));
        AdminTaskFormScreen form(std::nullopt);
        form.show();
        QTRY_VERIFY(form.peopleError()->isVisible());
        QCOMPARE(form.peopleError()->text(),
            QStringLiteral("Could not load the team: The team is not set up."));
    }

    void formPicksTheDueDateInRange()
    {
        TestApp app;
        AppWindow window;
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/admin/tasks/people"), FakeReply::json(kPeople));
        auto *form = new AdminTaskFormScreen(std::nullopt);
        window.navigator.open(form);
        QTest::mouseClick(form->dueButton(), Qt::LeftButton);
        AdminDateDialog *dialog = nullptr;
        // The lookup is repeated until the dialog exists. The inner parentheses mark the
        // assignment as intended and not a mistyped comparison.
        QTRY_VERIFY((dialog = window.navigator.window()->findChild<AdminDateDialog *>()));
        const int year = QDate::currentDate().year();
        // The range runs from 1 January of last year to 1 January five years on; in 2026 that is
        // 2025-01-01 to 2031-01-01.
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(year - 1, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(year + 5, 1, 1));
        // A day in the coming year lies inside the range whenever the test runs. `QCalendarWidget`
        // would move a date outside it to the nearest limit.
        dialog->calendar()->setSelectedDate(QDate(year + 1, 2, 3));
        dialog->accept();
        QTRY_COMPARE(form->draft().dueAt, QDate(year + 1, 2, 3).toString(Qt::ISODate));
        QCOMPARE(form->dueButton()->text(), QStringLiteral("Due 3 Feb %1").arg(year + 1));
    }

    void statusChipsMoveTheTask()
    {
        TestApp app;
        AppWindow window;
        // The task may be moved but says nothing of `can_edit`: the chips appear while the edit
        // button stays hidden, so the two rights are separate.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/tasks/5"),
            FakeReply::json(
                { { "data", task(5, { { "status", "todo" }, { "can_move", true } }) } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/tasks/5/status"),
            FakeReply::json({ { "message", "Task updated." } }));
        auto *detail = new AdminTaskDetailScreen(5);
        window.navigator.open(detail);
        // The chips are null until the task is loaded, so the pointer itself is what is waited
        // for.
        QTRY_VERIFY(detail->statusChips());
        QVERIFY(!detail->editButton()->isVisible()); // not the task's owner
        QVERIFY(detail->statusChips()->chips()[0]->isChecked());
        QTest::mouseClick(detail->statusChips()->chips()[1], Qt::LeftButton);
        // The notice uses the client's own words for the new status, not the "Task updated." of
        // the reply.
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Task marked as in progress.")));
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/tasks/5/status"))
                .first()
                .json(),
            Json({ { "status", "in_progress" } }));
        // The first load opened the page; the second fetches the task again after the move.
        QTRY_COMPARE(count(app, "GET", QStringLiteral("/admin/tasks/5")), 2);
    }

    void commentsSendAndKeepTheTextOnFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("more"); // typed while the comment is on its way
        QTest::addColumn<QString>("left"); // in the field afterwards
        QTest::addColumn<int>("loads");
        QTest::newRow("sent") << 201 << ""
                              << "" << 2;
        // The field keeps its text while sending, so the new words land behind it. The comment
        // went out, but because the text has changed since, the field is not emptied.
        QTest::newRow("sent, more typed meanwhile") << 201 << "and tested"
                                                    << " Done today and tested" << 2;
        // After a refusal the text stays with its blanks, and the task is not loaded again, hence
        // one load.
        QTest::newRow("refused") << 422 << ""
                                 << " Done today " << 1;
    }

    void commentsSendAndKeepTheTextOnFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, more);
        QFETCH(QString, left);
        QFETCH(int, loads);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/tasks/5"),
            FakeReply::json({ { "data", task(5) } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/tasks/5/comments"),
            FakeReply::json({ { "message", "Comments are closed." } }, status));
        auto *detail = new AdminTaskDetailScreen(5);
        window.navigator.open(detail);
        QTRY_VERIFY(detail->composer()->isVisible());
        detail->composer()->setText(QStringLiteral(" Done today "));
        QTest::mouseClick(detail->composer()->sendButton(), Qt::LeftButton);
        // Checked without waiting, as the composer is marked as sending during the click. The next
        // line has to type before the reply is handled.
        QVERIFY(detail->composer()->isSending());
        detail->composer()->field()->insertPlainText(more);
        QTRY_VERIFY(!detail->composer()->isSending());
        // The body is trimmed to `Done today`, though the field may still hold the blanks, and it
        // has nothing of what was typed later.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/tasks/5/comments"))
                .first()
                .json(),
            Json({ { "body", "Done today" } }));
        QCOMPARE(detail->composer()->text(), left);
        if (status != 201) {
            QVERIFY(window.noticeShown(QStringLiteral("Comments are closed.")));
        }
        QTRY_COMPARE(count(app, "GET", QStringLiteral("/admin/tasks/5")), loads);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The values are the names of the prompt's buttons, passed to `press` as they are.
        QTest::newRow("declined") << QByteArray("promptCancel");
        QTest::newRow("confirmed") << QByteArray("promptConfirm");
    }

    void deleteAsksFirst()
    {
        QFETCH(QByteArray, answer);
        TestApp app;
        AppWindow window;
        // `can_edit` brings out both the edit and the delete button.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/tasks/5"),
            FakeReply::json({ { "data", task(5, { { "can_edit", true } }) } }));
        app.server.on(QStringLiteral("DELETE"), QStringLiteral("/admin/tasks/5"),
            FakeReply::json({ { "message", "Deleted." } }));
        auto *detail = new AdminTaskDetailScreen(5);
        window.navigator.open(detail);
        QTRY_VERIFY(detail->deleteButton()->isVisible());
        QVERIFY(detail->editButton()->isVisible());
        QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(window.sheet());
        window.press(answer.constData());
        // Declining closes the prompt, keeps the page on top and sends nothing.
        if (answer == "promptCancel") {
            QTRY_VERIFY(!window.sheet());
            QCOMPARE(window.navigator.top(), detail);
            QCOMPARE(count(app, "DELETE", QStringLiteral("/admin/tasks/5")), 0);
            return;
        }
        // The page says "Task deleted." in its own words, not the reply's "Deleted.". Once it is
        // shown, the request has been answered and the count and the top page can be compared.
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Task deleted.")));
        QCOMPARE(count(app, "DELETE", QStringLiteral("/admin/tasks/5")), 1);
        QVERIFY(window.navigator.top() != detail);
    }
};

ZELQA_TEST(AdminTaskScreensTest);
#include "admin_task_screens_test.moc"
