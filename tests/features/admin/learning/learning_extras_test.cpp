/*
 * Tests the topics and instructors tabs of the admin learning screen, with the number, duration
 * and time helpers behind them. The serve functions install a list and its write replies on the
 * fake server, and a tab is then opened in a navigator and waited for until its list settles. From
 * there the tests click painted row buttons, fill in sheets and prompts, and compare the request
 * bodies and queries. A successful write is expected to reload the list, which shows as one more
 * GET; a refused or abandoned one leaves the count unchanged.
 */
#include "features/admin/admin_search_field.h"
#include "features/admin/learning/admin_learning_screen.h"
#include "features/admin/learning/learning_instructors_tab.h"
#include "features/admin/learning/learning_texts.h"
#include "features/admin/learning/learning_topics_tab.h"
#include "features/admin/learning/topic_sheet.h"
#include "features/kit/person_search_sheet.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeZone>
#include <QToolButton>
#include <limits>

namespace learning_extras_test {

using namespace learning_fixtures;

const QString kTopics = QStringLiteral("/admin/learning/topics");
const QString kInstructors = QStringLiteral("/admin/learning/instructors");
// This path lies below the instructors path but is counted separately, so a search for candidates
// does not disturb the counts of list loads.
const QString kCandidates = QStringLiteral("/admin/learning/instructors/candidates");

// The id 5 matches the "/5" paths that serveTopics answers for saving and deleting. Tests that
// need another row change a copy of this one.
Json topicRow(Json impact = Json::array())
{
    return { { "id", 5 }, { "position", 2 }, { "title", "Basics" }, { "course_title", "AI Basics" },
        { "lessons", 4 }, { "description", "Start here" }, { "delete_impact", std::move(impact) } };
}

/// One page of topics of two courses; `manage` is the admin's right.
void serveTopics(FakeServer &server, bool manage, Json row = topicRow())
{
    // The order here fixes the indexes of the course choice: 0 is "All courses", 1 is course 3 and
    // 2 is course 4.
    const Json courses = Json::array(
        { { { "id", 3 }, { "title", "AI Basics" } }, { { "id", 4 }, { "title", "Thesis" } } });
    server.on(kGet, kTopics,
        FakeReply::json({ { "data", Json::array({ row }) },
            { "meta", { { "courses", courses }, { "can_manage", manage }, { "total", 1 } } } }));
    server.on(kPost, kTopics, FakeReply::json({ { "message", "Topic added." } }));
    server.on(
        kPut, kTopics + QStringLiteral("/5"), FakeReply::json({ { "message", "Topic saved." } }));
    server.on(kDelete, kTopics + QStringLiteral("/5"), FakeReply::json({ { "message", "Gone." } }));
}

/// One page of one instructor.
void serveInstructors(FakeServer &server, bool manage = true)
{
    // The id 41 has to match the "/41" path answered for removal below.
    const Json row = { { "id", 41 }, { "name", "Neema" }, { "email", "neema@example.com" },
        { "rooms", 1 }, { "lessons", 12 }, { "courses", 2 } };
    server.on(kGet, kInstructors,
        FakeReply::json(
            { { "data", Json::array({ row }) }, { "meta", { { "can_manage", manage } } } }));
    server.on(kPost, kInstructors, FakeReply::json({ { "message", "Granted." } }));
    server.on(kDelete, kInstructors + QStringLiteral("/41"),
        FakeReply::json({ { "message", "Removed." } }));
}

/// The shown widget of that name under `root`, or null.
template <typename T> T *extrasShown(QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>(name)) {
        // isVisibleTo asks whether the widget would show if its window did, so a widget hidden by
        // itself or by a parent is skipped even when it comes first.
        if (child->isVisibleTo(root->window())) {
            return child;
        }
    }
    return nullptr;
}

/// The sheet of type T that is open and not closing, or null.
template <typename T> T *extrasLiveSheet(ShownNavigator &shown)
{
    for (T *sheet : shown.navigator.findChildren<T *>()) {
        // A sheet that is closing can still be among the navigator's children. Skipping it lets a
        // test wait for null as the sign that a sheet was dismissed.
        if (BottomSheet *holder = BottomSheet::of(sheet); holder && !holder->isClosing()) {
            return sheet;
        }
    }
    return nullptr;
}

// Opens a new tab and returns once its first list has settled, so callers can count requests from
// a known start of one GET.
template <typename Tab> Tab *extrasOpenTab(ShownNavigator &shown)
{
    auto *tab = new Tab;
    shown.navigator.open(tab);
    // On failure QTRY_VERIFY returns without a value, which a function returning a pointer cannot
    // do, so it runs inside a lambda. A timeout leaves only the lambda, and the tab is still
    // returned.
    [&] { QTRY_VERIFY(listSettled(tab)); }();
    return tab;
}

/// Clicks button `button` ("Edit", "Delete") on the first topic, once it is painted.
void clickTopicButton(LearningTopicsTab *tab, int button)
{
    // The button rectangles come from the row's layout, which may not be there at once. Button 1
    // needs a list of at least two, hence the comparison with the index and not a mere check for
    // emptiness.
    QTRY_VERIFY(tab->rowLayout(0).buttons.size() > button);
    clickRow(tab->list(), 0, tab->rowLayout(0).buttons.at(button).center());
}

// Waits for the prompt and then fills in its field. It has to run before the two helpers below,
// which use the prompt without waiting for it.
void extrasTypeReason(ShownNavigator &shown, const QString &reason)
{
    QTRY_VERIFY(shown.prompt());
    auto *field = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
    QVERIFY(field);
    field->setText(reason);
}

/// Presses the prompt's confirm button: a reason that is too short leaves it open holding the
/// reason.
void extrasConfirmKeepsThePrompt(ShownNavigator &shown, const QString &reason)
{
    QTest::mouseClick(
        shown.prompt()->findChild<QuibButton *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
    // Lets pending events run, so a prompt that reacted to the click has had the chance to close
    // before the check.
    QTest::qWait(0);
    QVERIFY(shown.prompt());
    QCOMPARE(shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->text(), reason);
}

// Reads the placeholder from whichever editor the field holds: the text area if there is one, else
// the single-line input. The prompt must already be open.
QString extrasPromptHint(ShownNavigator &shown)
{
    auto *field = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
    return field->textArea() ? field->textArea()->placeholderText()
                             : field->input()->placeholderText();
}

} // namespace learning_extras_test

using namespace learning_extras_test;

// Checks reading and formatting alone, with no app, server or widget.
class LearningExtrasKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void durations_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << Json() << "0s";
        QTest::newRow("59.9") << Json(59.9) << "59s";
        QTest::newRow("60") << Json(60) << "1m";
        // One second short of an hour: the 59 left-over seconds are dropped, not rounded up.
        QTest::newRow("3599") << Json(3599) << "59m";
        QTest::newRow("3600") << Json(3600) << "1h 0m";
        // 7322 is 2 × 3600 + 2 × 60 + 2. From an hour on, hours and minutes are shown and the last
        // 2 seconds are lost.
        QTest::newRow("7322") << Json(7322) << "2h 2m";
        QTest::newRow("negative") << Json(-5) << "-5s";
    }
    void durations()
    {
        QFETCH(Json, value);
        QFETCH(QString, text);
        Json row = Json::object();
        // A null value in the table stands for a missing key, so the key is left out altogether;
        // the missing number then becomes 0 and reads "0s".
        if (!value.is_null()) {
            row["seconds"] = value;
        }
        QCOMPARE(learning_texts::duration(extrasWholeNumber(row, "seconds").value_or(0)), text);
    }

    // A real the server sends where a whole number belongs is truncated when a 64-bit integer
    // holds it, and read as no number otherwise; never cast beyond its range.
    void wholeNumbers_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<std::optional<qint64>>("number");
        QTest::addColumn<QString>("duration");
        const std::optional<qint64> none;
        QTest::newRow("integer") << Json(7322) << std::optional<qint64>(7322) << "2h 2m";
        QTest::newRow("real") << Json(59.9) << std::optional<qint64>(59) << "59s";
        QTest::newRow("negative real") << Json(-3.7) << std::optional<qint64>(-3) << "-3s";
        // 9.2e18 is still below the 64-bit limit of about 9.22e18. Divided by 3600 it gives
        // 2555555555555555 hours with 2000 seconds over, which is 33 whole minutes.
        QTest::newRow("just inside")
            << Json(9.2e18) << std::optional<qint64>(qint64(9200000000000000000))
            << "2555555555555555h 33m";
        QTest::newRow("just beyond") << Json(9.3e18) << none << "0s";
        QTest::newRow("huge") << Json(1e300) << none << "0s";
        QTest::newRow("huge negative") << Json(-1e300) << none << "0s";
        QTest::newRow("infinity") << Json(std::numeric_limits<double>::infinity()) << none << "0s";
        QTest::newRow("not a number")
            << Json(std::numeric_limits<double>::quiet_NaN()) << none << "0s";
        // This is a whole number, but one beyond the signed 64-bit range, so it must be rejected
        // like the reals that are too large.
        QTest::newRow("unsigned beyond")
            << Json(std::numeric_limits<quint64>::max()) << none << "0s";
        // Digits inside a string are not parsed; the value has to be a JSON number.
        QTest::newRow("text") << Json("12") << none << "0s";
    }
    void wholeNumbers()
    {
        QFETCH(Json, value);
        QFETCH(std::optional<qint64>, number);
        QFETCH(QString, duration);
        // The same value goes under three keys, so the topic id, the attendance room and the
        // duration are all held to one rule for reading numbers.
        const Json row = { { "id", value }, { "room_id", value }, { "seconds", value } };
        QCOMPARE(extrasWholeNumber(row, "id"), number);
        QCOMPARE(LearningTopic::fromJson(row).id, number);
        QCOMPARE(AttendanceSession::fromJson(row).openableRoom(), number);
        QCOMPARE(learning_texts::duration(extrasWholeNumber(row, "seconds").value_or(0)), duration);
        const InstructorsPage page = InstructorsPage::fromJson(
            Json { { "data", Json::array() }, { "meta", { { "last_page", value } } } });
        // An unreadable last page counts as 1, so the list then claims no further pages.
        QCOMPARE(page.lastPage, number.value_or(1));
    }

    void times_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        const QDateTime at(QDate(2026, 3, 5), QTime(14, 7), Qt::UTC);
        QTest::newRow("absent") << Json() << "—";
        QTest::newRow("not a date") << Json("soon") << "—";
        QTest::newRow("a number") << Json(5) << "—";
        // The expected text is worked out through local time, so the row holds in whichever time
        // zone the test runs.
        QTest::newRow("5 March 2026 14:07 UTC")
            << Json("2026-03-05T14:07:00Z") << at.toLocalTime().toString(u"d MMM yyyy HH:mm");
    }
    void times()
    {
        QFETCH(Json, value);
        QFETCH(QString, text);
        Json row = Json::object();
        if (!value.is_null()) {
            row["at"] = value;
        }
        QCOMPARE(learning_texts::when(json::lenientDateTime(row, "at")), text);
    }
};

// Covers the topics tab: its header, the sheet for adding and editing, deletion with a reason, and
// paging.
class LearningTopicsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHeaderFollowsTheFirstPage_data()
    {
        QTest::addColumn<bool>("manage");
        QTest::newRow("may manage") << true;
        QTest::newRow("may not") << false;
    }
    void theHeaderFollowsTheFirstPage()
    {
        QFETCH(bool, manage);
        TestApp app;
        ShownNavigator shown;
        serveTopics(app.server, manage);
        // Built but not yet opened, so the header can be examined as it is before a page has been
        // loaded.
        auto *tab = new LearningTopicsTab;
        // Before the first page: only "All courses", no add button.
        auto *before = tab->findChild<FormChoice *>(QStringLiteral("topicsCourse"));
        QVERIFY(before);
        QCOMPARE(before->box()->count(), 1);
        QCOMPARE(before->box()->itemText(0), QStringLiteral("All courses"));
        QVERIFY(!tab->addButton()->isVisibleTo(tab));
        shown.navigator.open(tab);
        QTRY_VERIFY(listSettled(tab));

        // Looked up again instead of reusing the earlier pointer, so the test does not rely on the
        // header keeping the same widget.
        auto *choice = extrasShown<FormChoice>(tab, QStringLiteral("topicsCourse"));
        QVERIFY(choice);
        // "All courses" plus the two courses sent in the first page's meta.
        QCOMPARE(choice->box()->count(), 3);
        QCOMPARE(bool(extrasShown<QToolButton>(tab, QStringLiteral("addTopic"))), manage);
        // "Edit" and "Delete" on the row.
        QCOMPARE(tab->rowLayout(0).buttons.size(), manage ? 2 : 0);
        // The number in front is the topic's position, 2, and not its place in the list, which is
        // first.
        QCOMPARE(rowTexts(tab->list()),
            QStringList { QStringLiteral("2. Basics, AI Basics · 4 lessons") });
    }

    void aCourseIsAskedForFromPageOne()
    {
        TestApp app;
        ShownNavigator shown;
        serveTopics(app.server, true);
        auto *tab = extrasOpenTab<LearningTopicsTab>(shown);
        auto *choice = extrasShown<FormChoice>(tab, QStringLiteral("topicsCourse"));
        choice->box()->setCurrentIndex(2);
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. Without it the tab would not be told of a user's choice.
        Q_EMIT choice->box()->activated(2);
        QTRY_COMPARE(count(app.server, kGet, kTopics), 2);
        // Compared as raw text, so the order of the parameters counts. Index 2 is the second
        // course, whose id is 4.
        QCOMPARE(
            app.server.requests(kGet, kTopics).last().rawQuery, QStringLiteral("course=4&page=1"));
        QCOMPARE(tab->course(), std::optional<qint64>(4));
        QTRY_VERIFY(listSettled(tab));
        // The header holds the course chosen; "All courses" asks without one.
        QCOMPARE(choice->value(), QVariant(qint64(4)));
        choice->box()->setCurrentIndex(0);
        Q_EMIT choice->box()->activated(0);
        QTRY_COMPARE(count(app.server, kGet, kTopics), 3);
        QCOMPARE(app.server.requests(kGet, kTopics).last().rawQuery, QStringLiteral("page=1"));
    }

    // The rows cover what the sheet refuses (no course, a blank title) and how it cleans up what
    // it sends. A refused row has null as its expected body.
    void theSheetSendsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("courseIndex"); // in the sheet's choice; 0 is none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("position");
        QTest::addColumn<Json>("sent"); // null: nothing

        QTest::newRow("no course") << false << 0 << "Intro"
                                   << ""
                                   << "" << Json();
        QTest::newRow("blank title") << false << 1 << "   "
                                     << ""
                                     << "" << Json();
        // The spaces around all three texts are trimmed, and the position goes out as the number
        // 7, not as text.
        QTest::newRow("position 7") << false << 1 << " Intro "
                                    << " About "
                                    << " 7 "
                                    << Json({ { "learning_course_id", 3 }, { "title", "Intro" },
                                           { "description", "About" }, { "position", 7 } });
        // A position that is not a whole number does not block saving; it is sent as null, just
        // like an empty one.
        QTest::newRow("position 7a") << false << 2 << "Intro"
                                     << ""
                                     << "7a"
                                     << Json({ { "learning_course_id", 4 }, { "title", "Intro" },
                                            { "description", nullptr }, { "position", nullptr } });
        QTest::newRow("empty position, description of spaces")
            << false << 1 << "Intro"
            << "   "
            << ""
            << Json({ { "learning_course_id", 3 }, { "title", "Intro" }, { "description", nullptr },
                   { "position", nullptr } });
        // The expected body has no course id, because an existing topic's sheet offers no course
        // choice. The index -1 is therefore unused.
        QTest::newRow("edit") << true << -1 << "Basics 2"
                              << "Start here"
                              << "2"
                              << Json({ { "title", "Basics 2" }, { "description", "Start here" },
                                     { "position", 2 } });
    }
    void theSheetSendsWhatWasTyped()
    {
        QFETCH(bool, editing);
        QFETCH(int, courseIndex);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, position);
        QFETCH(Json, sent);
        TestApp app;
        ShownNavigator shown;
        serveTopics(app.server, true);
        auto *tab = extrasOpenTab<LearningTopicsTab>(shown);
        if (editing) {
            clickTopicButton(tab, 0);
        } else {
            extrasShown<QToolButton>(tab, QStringLiteral("addTopic"))->click();
        }
        TopicSheet *sheet = nullptr;
        // The assignment sits inside the macro so that the lookup is repeated until a sheet is
        // open. The pointer is then ready for the lines that follow.
        QTRY_VERIFY((sheet = extrasLiveSheet<TopicSheet>(shown)));
        QPlainTextEdit *area = sheet->descriptionField()->textArea();
        // The description has to offer room for at least three lines of text.
        QVERIFY(area->height() >= 3 * area->fontMetrics().lineSpacing());
        if (editing) {
            QVERIFY(!sheet->courseChoice());
            QCOMPARE(sheet->titleField()->text(), QStringLiteral("Basics"));
            QCOMPARE(sheet->positionField()->text(), QStringLiteral("2"));
        } else {
            QVERIFY(!sheet->courseChoice()->value().isValid()); // the tab shows all courses
            sheet->courseChoice()->box()->setCurrentIndex(courseIndex);
        }
        sheet->titleField()->setText(title);
        sheet->descriptionField()->setText(description);
        sheet->positionField()->setText(position);
        QTest::mouseClick(sheet->form().submitButton(), Qt::LeftButton);

        const QString method = editing ? kPut : kPost;
        const QString path = editing ? kTopics + QStringLiteral("/5") : kTopics;
        if (sent.is_null()) {
            // Gives the event loop one turn, so a request wrongly sent by the click would have a
            // chance to be counted before the check for none.
            QTest::qWait(0);
            QCOMPARE(count(app.server, method, path), 0);
            QVERIFY(extrasLiveSheet<TopicSheet>(shown));
            return;
        }
        QTRY_COMPARE(count(app.server, method, path), 1);
        // Compared as serialised text, which tells the number 7 from the string "7" and null from
        // an empty string.
        QCOMPARE(lastBody(app.server, method, path).dump(), sent.dump());
        QTRY_VERIFY(!extrasLiveSheet<TopicSheet>(shown));
        QTRY_VERIFY(shown.noticeShown(
            editing ? QStringLiteral("Topic saved.") : QStringLiteral("Topic added.")));
        // One load from opening the tab and one from the save.
        QTRY_COMPARE(count(app.server, kGet, kTopics), 2);
    }

    void aRefusedSaveKeepsTheSheet()
    {
        TestApp app;
        ShownNavigator shown;
        serveTopics(app.server, true);
        // Set after serveTopics so that it replaces the successful reply to the same request.
        app.server.on(kPost, kTopics,
            FakeReply::json({ { "message", "Invalid." },
                                { "errors", { { "title", { "The title is taken." } } } } },
                422));
        auto *tab = extrasOpenTab<LearningTopicsTab>(shown);
        extrasShown<QToolButton>(tab, QStringLiteral("addTopic"))->click();
        TopicSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = extrasLiveSheet<TopicSheet>(shown)));
        sheet->courseChoice()->box()->setCurrentIndex(1);
        sheet->titleField()->setText(QStringLiteral("Intro"));
        QTest::mouseClick(sheet->form().submitButton(), Qt::LeftButton);
        // The message for the field is shown, not the general "Invalid." that came with it.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The title is taken.")));
        // The form is busy while the save runs. Waiting for its end makes sure the sheet is
        // checked after the refusal was handled, when an unwanted close would already have begun.
        QTRY_VERIFY(!sheet->form().isBusy());
        QCOMPARE(extrasLiveSheet<TopicSheet>(shown), sheet);
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Intro"));
        QCOMPARE(count(app.server, kGet, kTopics), 1);
    }

    // The reason needs three letters after trimming: " ab " has four characters but counts as two
    // and is refused, while "abc" is just enough.
    void deleteAsksWhyWithTheImpact_data()
    {
        QTest::addColumn<Json>("impact");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two letters") << Json::array() << " ab "
                                     << "Why? " << false;
        QTest::newRow("three letters") << Json::array() << "abc"
                                       << "Why? " << true;
        // The lines of the impact follow the question in the field's placeholder, one per line and
        // in the order the server sent them.
        QTest::newRow("with impact")
            << Json::array({ "4 lessons lose their topic.", "1 quiz moves." }) << "Merged"
            << "Why? \n4 lessons lose their topic.\n1 quiz moves." << true;
    }
    void deleteAsksWhyWithTheImpact()
    {
        QFETCH(Json, impact);
        QFETCH(QString, reason);
        QFETCH(QString, hint);
        QFETCH(bool, sent);
        TestApp app;
        ShownNavigator shown;
        serveTopics(app.server, true, topicRow(impact));
        auto *tab = extrasOpenTab<LearningTopicsTab>(shown);
        // Button 1 is "Delete"; button 0 is "Edit".
        clickTopicButton(tab, 1);
        extrasTypeReason(shown, reason);
        QCOMPARE(extrasPromptHint(shown), hint);
        const QString path = kTopics + QStringLiteral("/5");
        if (!sent) {
            extrasConfirmKeepsThePrompt(shown, reason);
            QCOMPARE(count(app.server, kDelete, path), 0);
            return;
        }
        shown.answer("promptConfirm");
        QTRY_COMPARE(count(app.server, kDelete, path), 1);
        QCOMPARE(lastBody(app.server, kDelete, path),
            Json({ { "reason", reason.trimmed().toStdString() } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Gone.")));
        QTRY_COMPARE(count(app.server, kGet, kTopics), 2);
    }

    // Three pages; each page's own total differs, so a total taken from a later page shows.
    void loadMoreAndATabSwitchKeepThePages()
    {
        TestApp app;
        serveLearning(app.server, {});
        // The reply is worked out from the page asked for. The id differs per page, so the three
        // rows are distinct topics, and the totals run 41, 42, 43.
        app.server.on(kGet, kTopics, [](const RecordedRequest &request) {
            const int page = request.queryValue(QStringLiteral("page")).toInt();
            Json row = topicRow();
            row["id"] = page;
            row["title"] = "Topic " + std::to_string(page);
            return FakeReply::json({ { "data", Json::array({ row }) },
                { "meta",
                    { { "current_page", page }, { "last_page", 3 }, { "total", 40 + page } } } });
        });
        AdminLearningScreen screen;
        screen.show();
        screen.showTab(2);
        LearningTopicsTab *tab = nullptr;
        // The cast gives null while the page is missing or of another type, so the wait covers
        // both.
        QTRY_VERIFY((tab = qobject_cast<LearningTopicsTab *>(screen.tabPage(2))));
        QTRY_VERIFY(listSettled(tab));
        // With one row per page, the counter is both the page being fetched and the number of rows
        // expected afterwards. The button must be visible before each step, and it goes once page
        // 3 of 3 is in.
        for (int more = 2; more <= 3; ++more) {
            QTRY_VERIFY(tab->loadMoreButton()->isVisibleTo(tab));
            tab->loadMore();
            QTRY_COMPARE(tab->model()->rowCount(), more);
        }
        QTRY_VERIFY(!tab->loadMoreButton()->isVisibleTo(tab));
        // 41 is the first page's total; 42 or 43 would mean that a later page had overwritten it.
        QCOMPARE(tab->totalLine()->text(), QStringLiteral("41 total"));

        screen.showTab(0);
        screen.showTab(2);
        // The same widget must come back with its three rows, and the request count of 3 shows
        // that returning loaded nothing again.
        QCOMPARE(screen.tabPage(2), tab);
        QCOMPARE(tab->model()->rowCount(), 3);
        QCOMPARE(tab->totalLine()->text(), QStringLiteral("41 total"));
        QCOMPARE(count(app.server, kGet, kTopics), 3);
    }

    void aRowWithoutAnIdOffersNoAction()
    {
        TestApp app;
        ShownNavigator shown;
        Json row = topicRow();
        // An edit or delete needs the id for its path, so a row without one must offer neither.
        row.erase("id");
        serveTopics(app.server, true, row);
        auto *tab = extrasOpenTab<LearningTopicsTab>(shown);
        // The add button proves that the right to manage was granted, so the missing row buttons
        // can be put down to the missing id.
        QVERIFY(extrasShown<QToolButton>(tab, QStringLiteral("addTopic")));
        QVERIFY(tab->rowLayout(0).buttons.isEmpty());
    }
};

// Covers the instructors tab: the rights it follows, the search for candidates, granting and
// removal.
class LearningInstructorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noRightNoButtons()
    {
        TestApp app;
        ShownNavigator shown;
        serveInstructors(app.server, false);
        auto *tab = extrasOpenTab<LearningInstructorsTab>(shown);
        QVERIFY(!extrasShown<QuibButton>(tab, QStringLiteral("grantInstructor")));
        QVERIFY(tab->rowLayout(0).buttons.isEmpty());
        QCOMPARE(rowTexts(tab->list()),
            QStringList {
                QStringLiteral("Neema, neema@example.com, 1 rooms · 12 lessons · 2 courses") });
    }

    void thePickerSearchesOnlyWithTwoLetters()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kCandidates, FakeReply::json({ { "data", Json::array() } }));
        // The picker comes from a static function, so the search can be tested without opening the
        // tab or serving its list.
        PersonSearchSheet *picker = LearningInstructorsTab::candidatePicker();
        auto picking = PersonSearchSheet::pick(&shown.navigator, picker);
        QTRY_VERIFY(picker->isVisible());
        // One letter once trimmed. Both a direct call and the Return key are tried, and neither
        // may send a request. The "nobody found" line stays hidden too, since no search has taken
        // place.
        picker->searchField()->setText(QStringLiteral(" a "));
        picker->search();
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QTest::qWait(0);
        QCOMPARE(count(app.server, kGet, kCandidates), 0);
        QVERIFY(!picker->nobodyLine()->isVisibleTo(picker));

        picker->searchField()->setText(QStringLiteral(" am "));
        QTest::qWait(0);
        QCOMPARE(count(app.server, kGet, kCandidates), 0); // typing alone does not search
        // The field's search action is a further way to start the search besides Return. The two
        // letters are sent trimmed, as "q=am".
        picker->findChild<QAction *>(QStringLiteral("personSearchRun"))->trigger();
        QTRY_COMPARE(count(app.server, kGet, kCandidates), 1);
        QCOMPARE(app.server.requests(kGet, kCandidates).last().rawQuery, QStringLiteral("q=am"));
        // The line for an empty result may be judged only once the search has ended.
        QTRY_VERIFY(!picker->isSearching());
        QVERIFY(picker->nobodyLine()->isVisibleTo(picker));
        QCOMPARE(picker->nobodyLine()->text(),
            QStringLiteral("No active member found (instructors are not listed)."));
        // Closes the sheet with nobody chosen, while the navigator that shows it still exists.
        BottomSheet::of(picker)->closeWith();
    }

    void aRefusedSearchShowsWhy()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kCandidates,
            FakeReply::json(
                { { "message", "Bad." }, { "errors", { { "q", { "Too short." } } } } }, 422));
        PersonSearchSheet *picker = LearningInstructorsTab::candidatePicker();
        auto picking = PersonSearchSheet::pick(&shown.navigator, picker);
        picker->searchField()->setText(QStringLiteral("am"));
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        // The picker shows the error given for "q" in preference to the general message.
        QTRY_COMPARE(picker->errorText(), QStringLiteral("Too short."));
        BottomSheet::of(picker)->closeWith();
    }

    // Three ways through: the picker is closed without a choice, a person is chosen but the prompt
    // is cancelled, or both steps are carried out. Only the last may send a grant.
    void theGrantAsksFirst_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("dismissed") << false << false;
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("given") << true << true;
    }
    void theGrantAsksFirst()
    {
        QFETCH(bool, choose);
        QFETCH(bool, confirm);
        TestApp app;
        ShownNavigator shown;
        serveInstructors(app.server);
        app.server.on(kGet, kCandidates,
            FakeReply::json({ { "data",
                Json::array({ { { "id", 12 }, { "name", "Amina" },
                    { "email", "amina@example.com" } } }) } }));
        auto *tab = extrasOpenTab<LearningInstructorsTab>(shown);
        // Narrows the list before granting, so the reload afterwards can be seen to keep the
        // search.
        tab->searchField()->setText(QStringLiteral(" nee "));
        QTest::keyClick(tab->searchField(), Qt::Key_Return);
        QTRY_COMPARE(count(app.server, kGet, kInstructors), 2);
        QTRY_VERIFY(listSettled(tab));
        extrasShown<QuibButton>(tab, QStringLiteral("grantInstructor"))->click();
        PersonSearchSheet *picker = nullptr;
        QTRY_VERIFY((picker = extrasLiveSheet<PersonSearchSheet>(shown)));
        if (!choose) {
            BottomSheet::of(picker)->closeWith();
        } else {
            picker->searchField()->setText(QStringLiteral("am"));
            QTest::keyClick(picker->searchField(), Qt::Key_Return);
            QTRY_COMPARE(picker->hitList()->model()->rowCount(), 1);
            // A QPointer turns null when its object is deleted, so the wait below is for the
            // sheet's destruction and not merely for its hiding. A plain pointer would be left
            // dangling.
            const QPointer<BottomSheet> pickerSheet = BottomSheet::of(picker);
            clickRow(picker->hitList(), 0);
            QTRY_VERIFY(!pickerSheet); // the prompt comes once the picker has gone
            QTRY_VERIFY(shown.prompt());
            const auto *text = shown.prompt()->findChild<QLabel *>(QStringLiteral("promptMessage"));
            QVERIFY(text);
            QCOMPARE(text->text(),
                QStringLiteral("Amina (amina@example.com) will be able to host live rooms and "
                               "upload lessons."));
            shown.answer(confirm ? "promptConfirm" : "promptCancel");
        }
        // Both the dismissed and the cancelled row end here, since neither confirms. The turn of
        // the event loop leaves time for a stray request to show up.
        if (!confirm) {
            QTRY_VERIFY(!extrasLiveSheet<PersonSearchSheet>(shown));
            QTest::qWait(0);
            QCOMPARE(count(app.server, kPost, kInstructors), 0);
            return;
        }
        QTRY_COMPARE(count(app.server, kPost, kInstructors), 1);
        QCOMPARE(lastBody(app.server, kPost, kInstructors), Json({ { "user_id", 12 } }));
        // The loads are the first page, the search for "nee" and the reload after the grant. The
        // last one asks for page 1 with the search still in place.
        QTRY_COMPARE(count(app.server, kGet, kInstructors), 3);
        QCOMPARE(app.server.requests(kGet, kInstructors).last().rawQuery,
            QStringLiteral("q=nee&page=1"));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Granted.")));
    }

    // The same rule as for deleting a topic: the reason is measured after trimming and needs three
    // letters.
    void removalNeedsThreeLetters_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two letters") << " ab " << false;
        QTest::newRow("three letters") << "abc" << true;
    }
    void removalNeedsThreeLetters()
    {
        QFETCH(QString, reason);
        QFETCH(bool, sent);
        TestApp app;
        ShownNavigator shown;
        serveInstructors(app.server);
        auto *tab = extrasOpenTab<LearningInstructorsTab>(shown);
        // An instructor's row has a single button, the removal, so index 0 here is what index 1 is
        // for a topic. The wait is needed because the layout may not yet hold it.
        QTRY_COMPARE(tab->rowLayout(0).buttons.size(), 1);
        clickRow(tab->list(), 0, tab->rowLayout(0).buttons.constFirst().center());
        extrasTypeReason(shown, reason);
        QCOMPARE(extrasPromptHint(shown),
            QStringLiteral("Why? Their rooms, lessons and courses stay in place."));
        const QString path = kInstructors + QStringLiteral("/41");
        if (!sent) {
            // A refused reason stays in the field exactly as typed, spaces included; trimming
            // affects the length check and not the text shown.
            extrasConfirmKeepsThePrompt(shown, reason);
            QCOMPARE(count(app.server, kDelete, path), 0);
            return;
        }
        shown.answer("promptConfirm");
        QTRY_COMPARE(count(app.server, kDelete, path), 1);
        QCOMPARE(lastBody(app.server, kDelete, path), Json({ { "reason", "abc" } }));
        // The first load plus the reload that follows a successful removal.
        QTRY_COMPARE(count(app.server, kGet, kInstructors), 2);
    }
};

ZELQA_TEST(LearningExtrasKitTest);
ZELQA_TEST(LearningTopicsTest);
ZELQA_TEST(LearningInstructorsTest);
#include "learning_extras_test.moc"
