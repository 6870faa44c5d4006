/*
 * Exercises the course form from opening to closing: what it sends for new and stored courses,
 * what it hides, and what loads again afterwards. Tests have serveLearning prepare a fake server,
 * open the form directly or from the course list, change its fields and then count the recorded
 * requests. A creation or a move to trash closes the form, while an edit, an enrolment or its
 * removal fetches course 9 a second time. The first loads must be over before a test acts, or such
 * a second request could not be told from a late first one.
 */
#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/learning/admin_course_screen.h"
#include "features/admin/learning/course_enrolments.h"
#include "features/admin/learning/learning_courses_tab.h"
#include "features/kit/member_picker_sheet.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/lists/card_list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace course_form_test {

using namespace learning_fixtures;

/// Opens the form of course 9 (none: a new one) with its choices loaded.
AdminCourseScreen *openCourse(TestApp &app, ShownNavigator &shown, std::optional<qint64> id)
{
    auto *form = new AdminCourseScreen(id);
    shown.navigator.open(form);
    // The lambda gives the retry macros a void function to return from. The record, the categories
    // and the overview load separately, so all are awaited; in a choice still without entries,
    // pick would find nothing.
    [&] {
        QTRY_VERIFY(!form->isWaiting());
        QTRY_VERIFY(app.container.read(adminLearningCategoriesProvider).hasValue());
        QTRY_VERIFY(app.container.read(adminLearningOverviewProvider).hasValue());
    }();
    return form;
}

/// Picks the entry of `choice` holding `value`, as a click would.
void pick(FormChoice *choice, const QVariant &value)
{
    const int index = choice->box()->findData(value);
    // findData gives -1 for a value that is not listed. Stopping here names the missing value,
    // where going on would call setCurrentIndex(-1) and clear the selection.
    QVERIFY2(index >= 0, qPrintable(value.toString()));
    choice->box()->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which a combo box sends only for a
    // user's choice, so it is emitted by hand.
    Q_EMIT choice->box()->activated(index);
}

void save(AdminCourseScreen *form)
{
    QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
}

// How a row fills in the new course form. With none the title is only spaces though a category is
// picked; titleOnly leaves out the category; the others have both, and the last two add further
// choices or publish.
enum class Edit { none, titleOnly, category, categoryAndChoices, published };

} // namespace course_form_test

using namespace course_form_test;
// Lets Edit travel through a QVariant as a column of test data. The macro has to stand outside the
// namespace, hence the qualified name.
Q_DECLARE_METATYPE(course_form_test::Edit)

class CourseFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected bodies are compared as dumped text, so a row fixes which keys are present as well
    // as their values.
    void sendsWhatTheFormHolds_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Json>("sent"); // null: nothing is sent

        // The texts are typed with extra spaces: "  AI  " becomes "AI" and " Short " becomes
        // "Short", but the description keeps its leading spaces and newline. Level and instructor
        // are missing altogether, not null, because nobody chose them.
        const Json base { { "learning_category_id", 1 }, { "title", "AI" }, { "summary", "Short" },
            { "description", "  # Intro\n" }, { "access", "open" }, { "status", "draft" },
            { "notify", false } };
        QTest::newRow("no category") << Edit::titleOnly << Json();
        QTest::newRow("blank title") << Edit::none << Json();
        QTest::newRow("level and instructor only when chosen") << Edit::category << base;
        Json chosen = base;
        // These keys are removed and added again so that they follow level and instructor_id. The
        // comparison is of dumped text, in which the order of keys can count.
        chosen.erase("access");
        chosen.erase("status");
        chosen.erase("notify");
        chosen["level"] = "advanced";
        chosen["instructor_id"] = 41;
        chosen["access"] = "enrolled";
        chosen["status"] = "draft";
        chosen["notify"] = false;
        QTest::newRow("chosen level, instructor and access") << Edit::categoryAndChoices << chosen;
        // Notify becomes true only by ticking its box; publishing alone does not set it.
        Json told = base;
        told["status"] = "published";
        told["notify"] = true;
        QTest::newRow("published and told") << Edit::published << told;
    }

    void sendsWhatTheFormHolds()
    {
        QFETCH(Edit, edit);
        QFETCH(Json, sent);
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        AdminCourseScreen *form = openCourse(app, shown, std::nullopt);
        QCOMPARE(form->title(), QStringLiteral("New course"));
        QCOMPARE(form->form().submitButton()->text(), QStringLiteral("Create course"));
        // A course that is not stored yet has nobody to enrol, so the form has no enrolment
        // section.
        QVERIFY(!form->enrolments());

        form->titleField()->setText(
            edit == Edit::none ? QStringLiteral("   ") : QStringLiteral("  AI  "));
        form->form().field(QStringLiteral("summary"))->setText(QStringLiteral(" Short "));
        form->form().field(QStringLiteral("description"))->setText(QStringLiteral("  # Intro\n"));
        if (edit != Edit::titleOnly) {
            pick(form->categoryChoice(), QVariant::fromValue(qint64(1)));
        }
        if (edit == Edit::categoryAndChoices) {
            pick(form->levelChoice(), QStringLiteral("advanced"));
            pick(form->instructorChoice(), QVariant::fromValue(qint64(41)));
            pick(form->accessChoice(), QStringLiteral("enrolled"));
        }
        if (edit == Edit::published) {
            form->publishedSwitch()->setValue(true);
            // Changing the value from code is not a click, so the signal is sent by hand; the
            // notify box is then expected to appear.
            Q_EMIT form->publishedSwitch()->toggle()->clicked(true);
            QTRY_VERIFY(form->notifyBox()->isVisible());
            form->notifyBox()->setChecked(true);
        }
        save(form);
        if (sent.is_null()) {
            // One notice covers both a missing category and a blank title. Waiting for it shows
            // that the attempt to save is over before the requests are counted.
            QTRY_VERIFY(shown.noticeShown(QStringLiteral("Choose a category and enter a title.")));
            QCOMPARE(count(app.server, kPost, kCourses), 0);
            return;
        }
        QTRY_COMPARE(count(app.server, kPost, kCourses), 1);
        QCOMPARE(lastBody(app.server, kPost, kCourses).dump(), sent.dump());
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Done.")));
        QTRY_VERIFY(shown.navigator.top() != form); // a new course closes once created
    }

    // A stored course may hold values that the choices don't list. The form must show them as
    // extra entries and send them back as they were; otherwise saving an unrelated change would
    // silently alter the course.
    void unlistedStoredValuesShowAndGoBackUnchanged()
    {
        TestApp app;
        ShownNavigator shown;
        Json course = storedCourse();
        course["learning_category_id"] = 77;
        // The extra category entry takes its text from this name, while an unlisted level or
        // access shows the stored value itself.
        course["category"] = "Gone";
        course["instructor_id"] = 99;
        course.erase("instructor"); // the extra entry then reads "—"
        course["level"] = "expert";
        course["access"] = "paid";
        serveLearning(app.server, {}, course);
        AdminCourseScreen *form = openCourse(app, shown, 9);

        QCOMPARE(form->categoryChoice()->box()->currentText(), QStringLiteral("Gone"));
        QCOMPARE(form->instructorChoice()->box()->currentText(), QStringLiteral("—"));
        QCOMPARE(form->levelChoice()->box()->currentText(), QStringLiteral("expert"));
        QCOMPARE(form->accessChoice()->box()->currentText(), QStringLiteral("paid"));
        save(form);
        // An edit goes out as a POST to the course's own path; only a creation posts to the path
        // of the list.
        QTRY_COMPARE(count(app.server, kPost, kCourse), 1);
        const Json body = lastBody(app.server, kPost, kCourse);
        QCOMPARE(body["learning_category_id"], Json(77));
        QCOMPARE(body["instructor_id"], Json(99));
        QCOMPARE(body["level"], Json("expert"));
        QCOMPARE(body["access"], Json("paid"));
        QTRY_COMPARE(count(app.server, kGet, kCourse), 2); // an edit reloads the course
        QCOMPARE(shown.navigator.top(), form);
    }

    // What counts is the stored status, not the switch: a course already published offers no
    // notice to members, even after being switched off and on again.
    void tellingMembersIsOfferedOnlyForANewPublication_data()
    {
        QTest::addColumn<QString>("stored"); // empty: a new course
        QTest::addColumn<bool>("shownAtFirst");
        QTest::addColumn<bool>("shownWhenPublished");
        QTest::newRow("new draft") << QString() << false << true;
        QTest::newRow("stored draft") << QStringLiteral("draft") << false << true;
        QTest::newRow("stored published") << QStringLiteral("published") << false << false;
    }

    void tellingMembersIsOfferedOnlyForANewPublication()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shownAtFirst);
        QFETCH(bool, shownWhenPublished);
        TestApp app;
        ShownNavigator shown;
        Json course = storedCourse();
        // An empty value stands for a new course; the form is then opened without an id and the
        // stored record is left as it is.
        if (!stored.isEmpty()) {
            course["status"] = stored.toStdString();
        }
        serveLearning(app.server, {}, course);
        AdminCourseScreen *form
            = openCourse(app, shown, stored.isEmpty() ? std::nullopt : std::optional<qint64>(9));
        QCheckBox *notify = form->notifyBox();
        QCOMPARE(notify->text(), QStringLiteral("Tell members about the new course"));
        const bool published = stored == QLatin1String("published");
        QCOMPARE(notify->isVisible(), shownAtFirst || published ? shownAtFirst : false);
        QCheckBox *toggle = form->publishedSwitch()->toggle();
        // A published course starts with the switch on, so it is turned off first. The click after
        // this block then turns the switch on in each of the three rows.
        if (published) {
            toggle->click(); // off
            QVERIFY(!notify->isVisible());
        }
        toggle->click(); // on
        QCOMPARE(notify->isVisible(), shownWhenPublished);
        // Offering the box must not tick it: telling members stays a separate decision.
        QVERIFY(!notify->isChecked());
    }

    // Without the right to manage, the form still shows the course and its enrolments, but its
    // fields are disabled and nothing can be sent.
    void withoutTheRightTheFormIsOnlyToLookAt()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, { .manage = false });
        AdminCourseScreen *form = openCourse(app, shown, 9);
        QCOMPARE(form->titleField()->text(), QStringLiteral("AI Basics"));
        QVERIFY(!form->titleField()->isEnabled());
        QVERIFY(!form->categoryChoice()->isEnabled());
        QVERIFY(!form->form().submitButton()->isVisible());
        QVERIFY(!form->deleteButton()->isVisible());
        // findChild also finds hidden widgets, so null means that these buttons were not created
        // at all, unlike the submit and delete buttons, which exist but are hidden.
        QVERIFY(!form->findChild<QToolButton *>(QStringLiteral("enrolMember")));
        QVERIFY(!form->findChild<QToolButton *>(QStringLiteral("removeEnrolment")));
        QVERIFY(form->findChild<QWidget *>(QStringLiteral("enrolmentRow")));
        // Even a click aimed at the hidden submit button must send nothing; the short wait lets a
        // wrong request show up.
        save(form);
        QTest::qWait(0);
        QCOMPARE(count(app.server, kPost, kCourse), 0);
    }

    void aCreationReloadsTheListOnce()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        auto *tab = new LearningCoursesTab;
        shown.navigator.open(tab);
        QTRY_COMPARE(count(app.server, kGet, kCourses), 1);
        // Opens the form on top of the tab, so the list stays behind it and can be seen to load
        // again.
        LearningCoursesTab::open(std::nullopt);
        auto *form = qobject_cast<AdminCourseScreen *>(shown.navigator.top());
        QVERIFY(form);
        // A new course has no record to wait for, but pick needs the categories in the choice.
        QTRY_VERIFY(app.container.read(adminLearningCategoriesProvider).hasValue());
        form->titleField()->setText(QStringLiteral("AI"));
        pick(form->categoryChoice(), QVariant::fromValue(qint64(1)));
        save(form);
        QTRY_COMPARE(shown.navigator.top(), tab);
        // Overview and courses each reach 2: one load when the tab opened and one after the
        // creation.
        QTRY_COMPARE(count(app.server, kGet, kOverview), 2);
        QTRY_COMPARE(count(app.server, kGet, kCourses), 2);
        QCOMPARE(count(app.server, kPost, kCourses), 1);
    }

    // Goes through both prompts of a stored course, trashing it and removing enrolment 7, and
    // cancels each.
    void cancelledPromptsSendNothing()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        AdminCourseScreen *form = openCourse(app, shown, 9);
        QCOMPARE(form->deleteButton()->toolTip(), QStringLiteral("Move to trash"));
        form->deleteButton()->click();
        shown.answer("promptCancel");
        auto *remove = form->findChild<QToolButton *>(QStringLiteral("removeEnrolment"));
        QVERIFY(remove);
        QCOMPARE(remove->toolTip(), QStringLiteral("Remove"));
        remove->click();
        shown.answer("promptCancel");
        QTest::qWait(0);
        // Adds up the deletions on both paths, so a request from either prompt would make the sum
        // differ from 0.
        QCOMPARE(app.server.requests(kDelete, kCourse).size()
                + app.server.requests(kDelete, kCourse + QStringLiteral("/enrolments/7")).size(),
            0);
        QCOMPARE(shown.navigator.top(), form);
    }

    // Both rows run through the same prompt for a reason; they differ in path, body and what
    // happens to the form afterwards.
    void confirmedRemovalsSendTheReason_data()
    {
        QTest::addColumn<bool>("trash"); // else the enrolment's removal
        QTest::newRow("move to trash") << true;
        QTest::newRow("unenrol") << false;
    }
    void confirmedRemovalsSendTheReason()
    {
        QFETCH(bool, trash);
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        const QString path = trash ? kCourse : kCourse + QStringLiteral("/enrolments/7");
        app.server.on(kDelete, path, FakeReply::json({ { "message", "Gone." } }));
        auto *tab = new LearningCoursesTab;
        shown.navigator.open(tab);
        // Waits for the list's first load, so that the 2 expected after trashing means a reload.
        QTRY_COMPARE(count(app.server, kGet, kCourses), 1);
        LearningCoursesTab::open(9);
        auto *form = qobject_cast<AdminCourseScreen *>(shown.navigator.top());
        QVERIFY(form);
        QTRY_VERIFY(!form->isWaiting());
        // The button may show later than the record, so it gets a wait of its own.
        QTRY_VERIFY(form->deleteButton()->isVisible());
        if (trash) {
            form->deleteButton()->click();
        } else {
            form->findChild<QToolButton *>(QStringLiteral("removeEnrolment"))->click();
        }
        QTRY_VERIFY(shown.prompt());
        auto *field = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
        // The reason is trimmed before it is sent: " Outdated " arrives as "Outdated".
        field->setText(QStringLiteral(" Outdated "));
        shown.answer("promptConfirm");

        QTRY_COMPARE(count(app.server, kDelete, path), 1);
        // Only trashing a course says what happens to its videos, and with nothing chosen in the
        // prompt the value is false. Removing an enrolment sends the reason alone.
        const Json sent = trash ? Json({ { "reason", "Outdated" }, { "with_videos", false } })
                                : Json({ { "reason", "Outdated" } });
        QCOMPARE(lastBody(app.server, kDelete, path).dump(), sent.dump());
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Gone.")));
        if (trash) {
            // The form closes; the list and the overview behind it load again.
            QTRY_COMPARE(shown.navigator.top(), tab);
            QTRY_COMPARE(count(app.server, kGet, kCourses), 2);
            QTRY_COMPARE(count(app.server, kGet, kOverview), 2);
        } else {
            // Removing an enrolment leaves the form open, so the course itself is fetched again to
            // bring its enrolments up to date.
            QTRY_COMPARE(count(app.server, kGet, kCourse), 2);
            QCOMPARE(shown.navigator.top(), form);
        }
    }

    // With a 404 the form shows the server's own message and has no retry button.
    void aFailedLoadOffersNoRetry()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        app.server.on(kGet, kCourse, FakeReply::json({ { "message", "Try later." } }, 404));
        auto *form = new AdminCourseScreen(9);
        shown.navigator.open(form);
        QTRY_COMPARE(form->recordView()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(form->recordView()->errorText(), QStringLiteral("Try later."));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("retry")));
    }

    void aPickedMemberIsEnrolled()
    {
        TestApp app;
        ShownNavigator shown;
        serveLearning(app.server, {});
        // The search answers with one member, id 12, so the picker's list has a single row to
        // click.
        app.server.on(kGet, QStringLiteral("/studio/users/search"),
            FakeReply::json(Json::array({ { { "id", 12 }, { "name", "Baraka" } } })));
        AdminCourseScreen *form = openCourse(app, shown, 9);
        QVERIFY(form->findChild<QLabel *>()); // the section shows
        auto *enrol = form->findChild<QToolButton *>(QStringLiteral("enrolMember"));
        QVERIFY(enrol);
        enrol->click();
        MemberPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = shown.navigator.findChild<MemberPickerSheet *>()));
        picker->searchField()->setText(QStringLiteral("ba"));
        // The hits arrive only after the search has been answered; clicking earlier would find no
        // row.
        QTRY_COMPARE(picker->hitList()->model()->rowCount(), 1);
        clickRow(picker->hitList(), 0);
        const QString path = kCourse + QStringLiteral("/enrolments");
        QTRY_COMPARE(count(app.server, kPost, path), 1);
        // A click on the hit is enough to enrol, with no further confirmation. The ids are sent as
        // an array even for one member, here [12].
        QCOMPARE(lastBody(app.server, kPost, path), Json({ { "user_ids", { 12 } } }));
        QTRY_COMPARE(count(app.server, kGet, kCourse), 2);
    }
};

// The moc file included below is needed because the Q_OBJECT class is declared in this .cpp file.
ZELQA_TEST(CourseFormTest);
#include "course_form_test.moc"
