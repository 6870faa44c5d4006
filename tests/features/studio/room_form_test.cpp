/*
 * Drives the form for a live class against a fake server, from loading and editing to saving and
 * closing. What a button sends depends on the class's status: new classes are posted, existing
 * ones are put to their own path, and the action decides whether learners are notified. Other
 * tests cover how category and course depend on each other, how a refused load blocks saving, and
 * how the date and time pickers are bounded. Saves run in the background, so the tests wait for
 * the request, the notice or the closed form before they check anything that follows from it.
 */
#include "data/member/studio_repository.h"
#include "features/studio/room_form_screen.h"
#include "features/studio/studio_fixture.h"
#include "features/studio/studio_form_parts.h"
#include "models/member/studio.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <atomic>
#include <chrono>
#include <thread>

namespace room_form_test {

using namespace studio_test;

/// The user picks entry `index`.
void choose(FormChoice *choice, int index)
{
    // Setting the index from code changes the entry without emitting activated, the signal Qt
    // keeps for the user's own choice, so both steps are needed.
    choice->box()->setCurrentIndex(index);
    Q_EMIT choice->box()->activated(index);
}

// Keeps the order of the box, so comparing the result checks the order of the entries as well as
// which ones are there.
QStringList entries(FormChoice *choice)
{
    QStringList labels;
    for (int i = 0; i < choice->box()->count(); ++i) {
        labels << choice->box()->itemText(i);
    }
    return labels;
}

// With no JSON the form starts a new class; with a room it edits the class with id 5, which is why
// the tests serve the paths of room 5.
struct RoomFormHost : FormHost<RoomFormScreen>
{
    RoomFormHost(TestApp &app, const std::optional<Json> &loaded)
        : FormHost(app, QStringLiteral("/studio/rooms/5"), 5, loaded)
    { }
};

class RoomFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachButtonSendsItsAction_data()
    {
        QTest::addColumn<QString>("status"); // empty: a new class
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("action");

        QTest::newRow("new, schedule") << ""
                                       << "primary"
                                       << "Schedule & notify learners"
                                       << "POST"
                                       << "schedule";
        QTest::newRow("new, draft") << ""
                                    << "saveDraft"
                                    << "Schedule & notify learners"
                                    << "POST"
                                    << "draft";
        // The same button sends "draft" for a new class but "save" for one that already exists,
        // whose status it leaves alone.
        QTest::newRow("existing draft, draft saves it") << "draft"
                                                        << "saveDraft"
                                                        << "Schedule & notify learners"
                                                        << "PUT"
                                                        << "save";
        // A cancelled class is offered scheduling again, as a draft is. Of the statuses tried
        // here, "scheduled" is the one that turns the main button into "Save changes".
        QTest::newRow("cancelled, schedule") << "cancelled"
                                             << "primary"
                                             << "Schedule & notify learners"
                                             << "PUT"
                                             << "schedule";
        QTest::newRow("scheduled, save changes") << "scheduled"
                                                 << "primary"
                                                 << "Save changes"
                                                 << "PUT"
                                                 << "save";
    }

    void eachButtonSendsItsAction()
    {
        QFETCH(QString, status);
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, method);
        QFETCH(QString, action);

        TestApp app;
        const bool existing = !status.isEmpty();
        const QString path
            = existing ? QStringLiteral("/studio/rooms/5") : QStringLiteral("/studio/rooms");
        app.server.on(method, path, FakeReply::json(Json::object()));
        RoomFormHost host(app,
            existing ? std::optional<Json>(room({ { "status", status.toStdString() } }))
                     : std::nullopt);
        QCOMPARE(host.primary()->text(), label);
        // A scheduled class has no draft button on show. It is hidden but still there, so the
        // lookup works in every row.
        QCOMPARE(host.find<QuibButton>("saveDraft")->isVisible(), status != u"scheduled");
        host.find<FormField>("title")->setText(QStringLiteral("Abstracts"));

        QTest::mouseClick(
            button == u"primary" ? host.primary() : host.find<QuibButton>("saveDraft"),
            Qt::LeftButton);
        QTRY_COMPARE(app.server.requests(method, path).size(), 1);
        const Json body = app.server.requests(method, path).first().json();
        QCOMPARE(QString::fromStdString(body.at("action")), action);
        // Learners are told when a class gets scheduled, including one that had been cancelled;
        // drafts and plain saves send notify as false.
        QCOMPARE(body.at("notify").get<bool>(), action == u"schedule");
        // A reply without words says "Saved.", and the form closes.
        QTRY_VERIFY(!host.form);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Saved."));
    }

    void theCategoryKeepsOnlyItsOwnCourse_data()
    {
        QTest::addColumn<int>("category"); // entry: 0 none, 1 "Data", 2 "Writing"
        QTest::addColumn<QStringList>("courses");
        QTest::addColumn<qint64>("course"); // -1: none

        // With no category every course is on offer, "Open course" among them, which neither of
        // the two categories lists. The held course, 10, is Python, so it survives here and under
        // "Data" but not under "Writing".
        QTest::newRow("none keeps it")
            << 0 << QStringList { "None", "Python", "Thesis", "Open course" } << qint64(10);
        QTest::newRow("its own category keeps it")
            << 1 << QStringList { "None", "Python" } << qint64(10);
        QTest::newRow("another category clears it")
            << 2 << QStringList { "None", "Thesis" } << qint64(-1);
    }

    void theCategoryKeepsOnlyItsOwnCourse()
    {
        QFETCH(int, category);
        QFETCH(QStringList, courses);
        QFETCH(qint64, course);

        TestApp app;
        RoomFormHost host(app, room({ { "learning_course_id", 10 } }));
        auto *courseChoice = host.find<FormChoice>("course");
        QCOMPARE(courseChoice->box()->currentText(), QStringLiteral("Python"));
        choose(host.find<FormChoice>("category"), category);
        QCOMPARE(entries(courseChoice), courses);
        // Having no course is turned into -1 so that it can be compared with the column; the form
        // itself holds an empty optional.
        QCOMPARE(host.form->values().courseId.value_or(-1), course);
        QCOMPARE(courseChoice->box()->currentText(),
            course < 0 ? QStringLiteral("None") : QStringLiteral("Python"));
    }

    void loadsTheClass()
    {
        TestApp app;
        // The values differ in shape from what the form shows: 90.0 must become "90" without a
        // decimal point, and the seconds of "09:05:00" are dropped.
        RoomFormHost host(app,
            room({ { "title", "Abstracts" }, { "duration_minutes", 90.0 }, { "access", "private" },
                { "status", "scheduled" }, { "scheduled_date", "2026-03-04" },
                { "scheduled_time", "09:05:00" }, { "chat_enabled", false },
                { "learning_category_id", 2 } }));
        QCOMPARE(host.find<FormField>("title")->text(), QStringLiteral("Abstracts"));
        QCOMPARE(host.find<FormField>("duration")->text(), QStringLiteral("90"));
        QCOMPARE(
            host.find<FormChoice>("access")->box()->currentText(), QStringLiteral("Invited only"));
        QCOMPARE(
            host.find<FormChoice>("category")->box()->currentText(), QStringLiteral("Writing"));
        QCOMPARE(host.form->dateButton()->text(), QStringLiteral("4 Mar 2026"));
        QCOMPARE(host.form->timeButton()->text(), QStringLiteral("09:05"));
        // A blank form starts with the chat switched on, so finding it off proves that the loaded
        // value was applied.
        QVERIFY(!host.find<QCheckBox>("chat")->isChecked());
        QVERIFY(host.find<QCheckBox>("questions")->isChecked());
        QCOMPARE(host.primary()->text(), QStringLiteral("Save changes"));
        QVERIFY(host.form->form()->error().isEmpty());
    }

    void aFailedLoadKeepsTheStartValuesAndSavesNothingUntilAReload()
    {
        TestApp app;
        // Unreadable time: the whole class is refused, its title and switches included.
        RoomFormHost host(app,
            room({ { "title", "Abstracts" }, { "scheduled_time", "0905" },
                { "chat_enabled", false }, { "status", "scheduled" } }));
        QCOMPARE(host.form->form()->error(), QStringLiteral("Something went wrong. Try again."));
        // Title, chat switch and button label are all still those of a new class. Had part of the
        // refused class been taken over, the label would read "Save changes", since its status is
        // "scheduled".
        QVERIFY(host.find<FormField>("title")->text().isEmpty());
        QVERIFY(host.find<QCheckBox>("chat")->isChecked());
        QCOMPARE(host.primary()->text(), QStringLiteral("Schedule & notify learners"));
        QVERIFY(!host.primary()->isEnabled());
        QVERIFY(!host.find<QuibButton>("saveDraft")->isEnabled());
        // Calling submit goes around the disabled main button, so this checks that the form itself
        // refuses, not just its buttons.
        host.form->form()->submit();
        QTest::mouseClick(host.find<QuibButton>("saveDraft"), Qt::LeftButton);

        // The class reached the form as JSON at first, so the server needs an answer for this path
        // only now that the reload asks for it.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/rooms/5"),
            data(room({ { "title", "Abstracts" }, { "status", "scheduled" } })));
        QuibButton *reload = host.form->reloadButton();
        QVERIFY(reload->isVisible());
        QTest::mouseClick(reload, Qt::LeftButton);
        QTRY_COMPARE(host.find<FormField>("title")->text(), QStringLiteral("Abstracts"));
        QVERIFY(host.primary()->isEnabled());
        QVERIFY(!reload->isVisible());
        QVERIFY(host.form->form()->error().isEmpty());
        // Counted at the end, after a full round trip to the server, so that a save wrongly
        // started by the two attempts above has had time to show up.
        QCOMPARE(
            app.server.requests(QStringLiteral("PUT"), QStringLiteral("/studio/rooms/5")).size(),
            0);
    }

    void aLengthThatIsNotWholeMinutesIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent"); // 0: refused

        // A fraction is refused outright; it is not cut down to 9 minutes.
        QTest::newRow("fraction") << "9.5" << 0;
        QTest::newRow("letters") << "1h" << 0;
        // A lone blank counts as empty, and an empty length is sent as 60.
        QTest::newRow("empty: the usual hour") << " " << 60;
        QTest::newRow("blanks around") << " 90 " << 90;
    }

    void aLengthThatIsNotWholeMinutesIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, sent);
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms"),
            FakeReply::json({ { "message", "Draft saved." } }));
        RoomFormHost host(app, std::nullopt);
        FormField *duration = host.find<FormField>("duration");
        duration->setText(typed);
        QTest::mouseClick(host.find<QuibButton>("saveDraft"), Qt::LeftButton);
        // The refusal comes from the form, at once and on the field itself, so there is nothing to
        // wait for and the server must have seen no request of any kind.
        if (sent == 0) {
            QCOMPARE(duration->error(), QStringLiteral("Enter the length in whole minutes."));
            QCOMPARE(app.server.requestCount(), 0);
            return;
        }
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().json().at("duration_minutes").get<int>(), sent);
        QTRY_COMPARE(notice(&host.navigator), QStringLiteral("Draft saved."));
    }

    // Gone back while the save runs: it still lands, tells the main window and has the
    // studio home read again; a refusal shows there too.
    void aSaveOutlivesTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("saved") << 201 << "Class scheduled." << true;
        // The notice shows the message of the refused field, not the general "The given data was
        // invalid." that comes with it. Nothing was saved, so the studio home is not read again.
        QTest::newRow("refused") << 422 << "The title is required." << false;
    }

    void aSaveOutlivesTheForm()
    {
        QFETCH(int, status);
        QFETCH(QString, told);
        QFETCH(bool, reloads);
        TestApp app;
        // Set once the form is gone, which lets the handler answer. Being atomic, it can be polled
        // by the handler while the test thread changes it, and the loop gives up after about 5
        // seconds.
        std::atomic<bool> released = false;
        const FakeReply reply = status == 201
            ? FakeReply::json({ { "message", "Class scheduled." } }, 201)
            : FakeReply::json({ { "message", "The given data was invalid." },
                                  { "errors", { { "title", { "The title is required." } } } } },
                status);
        // The reply is copied into the handler, which then shares nothing but the flag with the
        // test.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms"),
            [&released, reply](const RecordedRequest &) {
                for (int i = 0; i < 500 && !released; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return reply;
            });
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio"), data(home()));
        int loads = 0;
        const ProviderSubscription watch
            = app.container.listen(studioHomeProvider, [&] { ++loads; });
        QTRY_VERIFY(app.container.read(studioHomeProvider).hasValue());
        // Loading the home for the first time has called the listener already; without the reset
        // the refused row would count that as a reload.
        loads = 0;
        RoomFormHost host(app, std::nullopt);
        host.press("primary");
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/rooms")).size(), 1);
        // The request has arrived but its answer is held back, so the form closes while the save
        // is still running.
        host.navigator.pop();
        QTRY_VERIFY(!host.form);
        released = true;

        QTRY_COMPARE(notice(&host.navigator), told);
        // Read once, without polling, so the home must already have been marked for reading again
        // by the time the notice appears.
        QCOMPARE(loads > 0, reloads);
    }

    void aRefusedSaveShowsTheFieldErrorAndKeepsTheForm()
    {
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms"),
            invalid(QStringLiteral("The given data was invalid."),
                { { "duration_minutes",
                    Json::array({ "The duration must be between 5 and 1440 minutes." }) } }));
        RoomFormHost host(app, std::nullopt);
        // 5000 is a whole number of minutes, so it passes the form's own check and the range is
        // left for the server to refuse.
        host.find<FormField>("duration")->setText(QStringLiteral("5000"));
        QTest::mouseClick(host.primary(), Qt::LeftButton);
        // The field's message takes the place of the general one as the form's error. The form
        // stays open, no longer busy and with the typed value in place, so the user can correct it
        // and try again.
        QTRY_COMPARE(host.form->form()->error(),
            QStringLiteral("The duration must be between 5 and 1440 minutes."));
        QVERIFY(host.form);
        QVERIFY(!host.form->form()->isBusy());
        QCOMPARE(host.find<FormField>("duration")->text(), QStringLiteral("5000"));
    }

    void thePickersOpenOnTheHeldValuesWithinRange()
    {
        TestApp app;
        // Dated before yesterday: the calendar opens on the first day it allows.
        RoomFormHost host(app, room({ { "scheduled_date", "2020-01-06" } }));
        const QDate today = QDate::currentDate();

        QTest::mouseClick(host.form->dateButton(), Qt::LeftButton);
        QDate opened;
        QVERIFY(host.answerPicker<QCalendarWidget>("classDate", [&](QCalendarWidget *calendar) {
            // The selected day is carried out of the callback because it is needed twice: here it
            // must be yesterday, and later it must be the date the form holds.
            opened = calendar->selectedDate();
            QCOMPARE(calendar->minimumDate(), today.addDays(-1));
            QCOMPARE(calendar->maximumDate(), today.addDays(365));
        }));
        QCOMPARE(opened, today.addDays(-1));

        QTest::mouseClick(host.form->timeButton(), Qt::LeftButton);
        QVERIFY(host.answerPicker<QTimeEdit>("classTime", [](QTimeEdit *edit) {
            QCOMPARE(edit->time(), QTime(10, 0));
            edit->setTime(QTime(9, 5));
        }));
        QTRY_COMPARE(host.form->timeButton()->text(), QStringLiteral("09:05"));
        // Accepting the calendar untouched replaces the old date of 2020 with the day it opened
        // on, and choosing a time afterwards leaves that date alone.
        QCOMPARE(host.form->values().date.value_or(QDate()), opened);

        // Dismissed, the picker changes nothing.
        QTest::mouseClick(host.form->timeButton(), Qt::LeftButton);
        // An empty callback dismisses the picker. The wait for it to disappear has to come before
        // the last check, or the time could be read while the picker is still closing.
        QVERIFY(host.answerPicker<QTimeEdit>("classTime", {}));
        QTRY_VERIFY(!host.navigator.window()->findChild<QTimeEdit *>(QStringLiteral("classTime")));
        QCOMPARE(host.form->values().time.value_or(QTime()), QTime(9, 5));
    }

    void pickerDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDate>>("held");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("opens");

        // A fixed moment keeps the rows the same on any day the tests run. From 4 March 2026 the
        // range goes back one day, to 3 March, and forward 365 days, to 4 March 2027.
        const QDateTime now(QDate(2026, 3, 4), QTime(0, 30));
        QTest::newRow("nothing held") << now << std::optional<QDate>() << QDate(2026, 3, 3)
                                      << QDate(2027, 3, 4) << QDate(2026, 3, 4);
        QTest::newRow("held in range")
            << now << std::optional<QDate>(QDate(2026, 5, 1)) << QDate(2026, 3, 3)
            << QDate(2027, 3, 4) << QDate(2026, 5, 1);
        // A held day before the range is moved to its first day, 3 March, whereas holding nothing
        // opens the calendar on today, 4 March.
        QTest::newRow("held before") << now << std::optional<QDate>(QDate(2025, 1, 1))
                                     << QDate(2026, 3, 3) << QDate(2027, 3, 4) << QDate(2026, 3, 3);
    }

    void pickerDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDate>, held);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, opens);

        const studio_form::DateRange range = studio_form::classDates(now);
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        QCOMPARE(studio_form::pickerStart(held, range, now.date()), opens);
    }
};

} // namespace room_form_test

using room_form_test::RoomFormTest;
ZELQA_TEST(RoomFormTest);
#include "room_form_test.moc"
