/*
 * Drives the finance start screen against a fake server and a navigator, checking what the screen
 * shows and which requests it sends. A test scripts the server's answers first, because the
 * opening load needs its GET reply, then opens the screen, types figures or picks a day, submits
 * and answers the prompt. The recorded requests show what was saved, and the flag handed to
 * openScreen shows whether the screen closed with true. Replies arrive through the event loop, so
 * results are awaited with the QTRY_ macros, while checks that nothing happened first let pending
 * events run.
 */
#include "core/json.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/finance/finance_overview_tab.h"
#include "features/admin/finance/finance_start_screen.h"
#include "features/admin/finance/finance_unorganised_screen.h"
#include "features/admin/open_then_refresh.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <nlohmann/json.hpp>

namespace finance_start_test {

// GET loads from this path, PUT saves to it and DELETE removes the start date, so requests are
// told apart by method alone.
const QString kStart = QStringLiteral("/admin/finance/start");

// One account as the server lists it. A null `counted` leaves the key out, which the screen shows
// as an empty field. The fixed 1500 is the figure behind the help text "Records say TZS 1,500".
Json startAccount(qint64 id, const char *name, Json counted = nullptr)
{
    Json out = { { "id", id }, { "name", name }, { "records", 1500 } };
    if (!counted.is_null()) {
        out["counted"] = counted;
    }
    return out;
}

/// A reply for `day` ("" leaves "date" out) listing `accounts`.
Json reply(const char *day, Json accounts, bool started = false)
{
    // The inner braces hold a pair that begins with a string, so nlohmann builds an object with
    // the key "accounts" and not a nested array.
    Json out = { { "accounts", std::move(accounts) } };
    // Only the first character is looked at, so `day` has to be a real C string and not null.
    if (*day) {
        out["date"] = day;
    }
    // The start date is 1 Mar 2025 whatever `day` is: the day being looked at and the start date
    // already saved are separate values in a reply.
    if (started) {
        out["start"] = "2025-03-01";
        out["start_label"] = "1 Mar 2025";
    }
    return out;
}

/// Answers each day asked (the query's "date", "" for none) with what `answer` gives.
void answerDays(FakeServer &server, std::function<Json(const QString &day)> answer)
{
    // `answer` is captured by copy because the handler runs for later requests, long after this
    // function has returned.
    server.on(QStringLiteral("GET"), kStart, [answer](const RecordedRequest &request) {
        return FakeReply::json(answer(request.queryValue(QStringLiteral("date"))));
    });
}

/// The screen on the navigator once its form shows; `*changed` becomes true when it closes
/// with true.
FinanceStartScreen *openScreen(ShownNavigator &shown, bool *changed = nullptr)
{
    // The callback keeps the `changed` pointer, so the caller's bool has to outlive the open
    // screen. A close with false writes false as well.
    auto *screen = new FinanceStartScreen;
    openThen(screen, &shown.navigator, [changed](bool result) {
        if (changed) {
            *changed = result;
        }
    });
    // QTRY_COMPARE leaves the enclosing function with a bare return when it fails, which does not
    // compile in a function that returns a pointer. The lambda gives it a void function to leave,
    // so after a failure the screen is still returned and the test goes on.
    [&] { QTRY_COMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::data); }();
    return screen;
}

/// What picking `day` in the picker does.
void pick(FinanceStartScreen *screen, QDate day)
{
    // The day is set before the signal goes out, since a slot that reads the button on `changed`
    // would otherwise find the old day.
    screen->dayButton()->setDay(day);
    Q_EMIT screen->dayButton()->changed();
}

// The chosen day as the user reads it: "Start on 1 Mar 2025", or "Start on —" when there is none.
QString dayText(FinanceStartScreen *screen)
{
    return screen->dayButton()->button()->text();
}

} // namespace finance_start_test

using namespace finance_start_test;

// Qt Test finds the private slots through the meta-object and runs a slot once per row when a
// partner named with "_data" exists. Tests that talk to the server build their own TestApp, so
// request counts start from zero in them.
class FinanceStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reply carries neither "date" nor "start", so no day is chosen and submitting has to stop
    // before the prompt.
    void withoutAStartDateNothingIsSavedUntilADayIsPicked()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &) {
            return reply(
                "", Json::array({ startAccount(1, "Cash", 1234.6), startAccount(2, "Bank") }));
        });
        FinanceStartScreen *screen = openScreen(shown);
        // The opening load names no day and leaves that choice to the server.
        const RecordedRequest first = app.server.requests(QStringLiteral("GET"), kStart).front();
        QVERIFY(!first.rawQuery.contains(QStringLiteral("date")));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("startIntro"))
                    ->text()
                    .startsWith(QStringLiteral("Finance counts every record now.")));
        // With no start date saved there is nothing to remove, so the button for it stays hidden.
        QVERIFY(screen->clearButton()->isHidden());
        QCOMPARE(dayText(screen), QStringLiteral("Start on —"));
        // Figures are shown whole: the 1234.6 sent for Cash is rounded to 1235.
        QCOMPARE(screen->fieldOf(1)->text(), QStringLiteral("1235"));
        // Bank came without "counted". Its field stays empty and does not take over the 1500 from
        // the records, which appears only as help.
        QCOMPARE(screen->fieldOf(2)->text(), QString());
        QCOMPARE(screen->fieldOf(2)->helpLabel()->text(), QStringLiteral("Records say TZS 1,500"));
        screen->form().submit();
        // One turn of the event loop gives a queued prompt or request the chance to show up;
        // without it the two checks below could pass too early.
        QTest::qWait(0);
        QVERIFY(!shown.prompt());
        QVERIFY(app.server.requests(QStringLiteral("PUT"), kStart).isEmpty());
    }

    // Rows for balancesAsSent, which branches on the type held in "sent". A refusal therefore has
    // to be a QString and a figure a double, or the row takes the wrong branch.
    void balancesAsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("sent"); // invalid: null; a string: refused with that message
        // An empty field means "not counted" and goes out as null, which is different from a
        // counted 0.
        QTest::newRow("blank") << "" << QVariant();
        QTest::newRow("only blanks") << "   " << QVariant();
        QTest::newRow("grouping commas") << "1,500,000" << QVariant(1500000.0);
        QTest::newRow("negative") << "-20" << QVariant(-20.0);
        QTest::newRow("blanks around") << " 250.5 " << QVariant(250.5);
        QTest::newRow("letters are refused")
            << "abc" << QVariant(QString::fromLatin1(FinanceStartScreen::kNotANumber));
    }

    // Account 7 opens with 10, so the blank rows also prove that clearing a field sends null and
    // does not fall back to the loaded figure. Account 8 is left alone and has to be sent as null
    // too.
    void balancesAsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, sent);
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &) {
            return reply("2025-03-01",
                Json::array({ startAccount(7, "Cash", 10), startAccount(8, "Bank") }));
        });
        app.server.on(
            QStringLiteral("PUT"), kStart, FakeReply::json({ { "message", "Counting." } }));
        bool changed = false;
        FinanceStartScreen *screen = openScreen(shown, &changed);
        QCOMPARE(dayText(screen), QStringLiteral("Start on 1 Mar 2025"));
        screen->fieldOf(7)->input()->setText(typed);
        screen->form().submit();
        // The error is compared without waiting, so submit() has to set it on the field before it
        // returns. A refused figure then leads to neither prompt nor PUT.
        if (sent.typeId() == QMetaType::QString) {
            QCOMPARE(screen->fieldOf(7)->error(), sent.toString());
            QTest::qWait(0);
            QVERIFY(!shown.prompt());
            QVERIFY(app.server.requests(QStringLiteral("PUT"), kStart).isEmpty());
            return;
        }
        // The prompt names the day that will be saved, and the PUT follows only once it is
        // confirmed.
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Count from 1 Mar 2025"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(changed);
        QVERIFY(shown.noticeShown(QStringLiteral("Counting.")));
        const auto puts = app.server.requests(QStringLiteral("PUT"), kStart);
        QCOMPARE(puts.size(), 1);
        const Json body = puts.front().json();
        QCOMPARE(body["start_date"], Json("2025-03-01"));
        // An invalid variant stands for JSON null. For " 250.5 " the expected value is 250.5, with
        // the blanks gone.
        const Json expected = sent.isValid() ? Json(sent.toDouble()) : Json(nullptr);
        // Account ids become the keys as text, because JSON keys are strings; the "negative" row
        // expects {"7": -20.0, "8": null}.
        QCOMPARE(body["balances"], Json({ { "7", expected }, { "8", nullptr } }));
    }

    // Typed figures outlive a change of day. The second reply offers 900 for Cash, but the 700
    // typed before has to win, and Old is hidden yet still saved.
    void aNewDayKeepsWhatWasTypedAndADroppedAccountIsStillSent()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &day) {
            if (day.isEmpty()) {
                return reply("", Json::array({ startAccount(1, "Cash"), startAccount(2, "Old") }));
            }
            // The new day counts Cash differently and no longer lists Old.
            return reply(day.toLatin1().constData(), Json::array({ startAccount(1, "Cash", 900) }));
        });
        app.server.on(QStringLiteral("PUT"), kStart, FakeReply::json({}));
        bool changed = false;
        FinanceStartScreen *screen = openScreen(shown, &changed);
        screen->fieldOf(1)->input()->setText(QStringLiteral("700"));
        screen->fieldOf(2)->input()->setText(QStringLiteral("50"));
        pick(screen, QDate(2025, 4, 2));
        QTRY_COMPARE(dayText(screen), QStringLiteral("Start on 2 Apr 2025"));
        // The field hides only when the new day's reply has been applied, so waiting here makes
        // sure that the 700 below is read after the 900 arrived.
        QTRY_VERIFY(screen->fieldOf(2)->isHidden());
        QCOMPARE(screen->fieldOf(1)->text(), QStringLiteral("700"));
        screen->form().submit();
        shown.answer("promptConfirm");
        QTRY_VERIFY(changed);
        // The PUT reply has no "message", so the notice falls back to "Done."; with a message, as
        // in balancesAsSent, that text is shown instead.
        QVERIFY(shown.noticeShown(QStringLiteral("Done.")));
        const Json body = app.server.requests(QStringLiteral("PUT"), kStart).front().json();
        QCOMPARE(body["start_date"], Json("2025-04-02"));
        QCOMPARE(body["balances"], Json({ { "1", 700.0 }, { "2", 50.0 } }));
    }

    // Two quick picks leave two loads under way. The reply for the earlier day must not replace
    // the later day, whenever it arrives.
    void onlyTheNewestDaysReplyIsTaken()
    {
        TestApp app;
        ShownNavigator shown;
        FakeServer &server = app.server;
        server.on(QStringLiteral("GET"), kStart, [&server](const RecordedRequest &request) {
            const QString day = request.queryValue(QStringLiteral("date"));
            // The opening load is request 1, 10 Jan is 2 and 20 Feb is 3, so waiting for three
            // holds this answer back until both picks are out. The five seconds keep a broken
            // screen from blocking the test for good.
            if (day == QStringLiteral("2025-01-10")) {
                // Answers only once the later day was asked.
                server.waitForRequests(3, std::chrono::seconds(5));
            }
            return FakeReply::json(
                reply(day.toLatin1().constData(), Json::array({ startAccount(1, "Cash") })));
        });
        FinanceStartScreen *screen = openScreen(shown);
        pick(screen, QDate(2025, 1, 10));
        pick(screen, QDate(2025, 2, 20));
        // The count includes replies that are dropped. At 3 the overtaken reply for 10 Jan has
        // been handled as well, so the day text can no longer be changed by it.
        QTRY_COMPARE(screen->repliesSeen(), 3);
        QCOMPARE(dayText(screen), QStringLiteral("Start on 20 Feb 2025"));
    }

    // The server's reply decides the day, not the pick. The screen opens on 1 Mar, so the dash can
    // only come from the second reply, which has no "date", and submitting is then held back as if
    // no day had ever been picked.
    void aDayTheReplyDoesNotNameLeavesNoneChosen()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &day) {
            return reply(
                day.isEmpty() ? "2025-03-01" : "", Json::array({ startAccount(1, "Cash") }));
        });
        FinanceStartScreen *screen = openScreen(shown);
        pick(screen, QDate(2025, 4, 2));
        QTRY_COMPARE(dayText(screen), QStringLiteral("Start on —"));
        screen->form().submit();
        QTest::qWait(0);
        QVERIFY(!shown.prompt());
    }

    // Rows for the parser: "accounts" has to be a list, an account needs an id, and "counted" has
    // to be a number.
    void aReplyOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("fails");
        QTest::newRow("accounts, nothing else") << R"({"accounts":[]})" << false;
        QTest::newRow("no accounts") << R"({"start":null})" << true;
        QTest::newRow("null accounts") << R"({"accounts":null})" << true;
        QTest::newRow("an account without an id") << R"({"accounts":[{"name":"Cash"}]})" << true;
        // Text is not converted, so "5" in quotes is refused although it reads as a number.
        QTest::newRow("counted as text") << R"({"accounts":[{"id":1,"counted":"5"}]})" << true;
        // An unreadable date is no error; it counts as no day chosen.
        QTest::newRow("a date that is no day") << R"({"accounts":[],"date":"soon"})" << false;
    }

    void aReplyOfTheWrongShapeFails()
    {
        QFETCH(QString, reply);
        QFETCH(bool, fails);
        bool failed = false;
        try {
            // Only JsonParseError counts as a refusal here. Another exception type would escape
            // the slot and not be taken for an expected failure.
            const FinanceStart start = FinanceStart::fromJson(Json::parse(reply.toStdString()));
            // Reached by the rows that parse. Neither of them yields a day or a start date, not
            // even the one with "soon".
            QVERIFY(!start.day && !start.hasStart);
        } catch (const JsonParseError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    void aFailedFirstLoadShowsOnlyTheError()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), kStart,
            FakeReply::json({ { "message", "Finance is locked." } }, 423));
        // openScreen is not used because it waits for the form, which this load never reaches.
        auto *screen = new FinanceStartScreen;
        shown.navigator.open(screen);
        QTRY_COMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(screen->view()->errorText(), QStringLiteral("Finance is locked."));
        auto *text = screen->view()->findChild<QLabel *>(QStringLiteral("errorText"));
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(ThemeColors::dangerText));
        // The refusal is shown without a retry button, only with the server's own message.
        QVERIFY(!screen->view()->findChild<QuibButton *>(QStringLiteral("retry")));
    }

    // Once a form is shown, a failed load must not take it away: the screen returns to the last
    // day that loaded and keeps what was typed, unlike a failed first load, which shows the error.
    void aFailedDayLoadPutsBackTheLastDay()
    {
        TestApp app;
        ShownNavigator shown;
        FakeServer &server = app.server;
        server.on(QStringLiteral("GET"), kStart, [](const RecordedRequest &request) {
            // The opening load names no day and passes; a load for a picked day is refused.
            if (!request.queryValue(QStringLiteral("date")).isEmpty()) {
                // Both a general message and one for the field are sent, and the notice has to
                // show the field's "Not that day." and not "Refused.".
                return FakeReply::json({ { "message", "Refused." },
                                           { "errors", { { "date", { "Not that day." } } } } },
                    422);
            }
            return FakeReply::json(reply("2025-03-01", Json::array({ startAccount(1, "Cash") })));
        });
        server.on(QStringLiteral("PUT"), kStart, FakeReply::json({}));
        bool changed = false;
        FinanceStartScreen *screen = openScreen(shown, &changed);
        screen->fieldOf(1)->input()->setText(QStringLiteral("42"));
        pick(screen, QDate(2025, 4, 2));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Not that day.")));
        QCOMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::data);
        // The figures shown are the first day's, and so is the day saved with them.
        QCOMPARE(dayText(screen), QStringLiteral("Start on 1 Mar 2025"));
        QCOMPARE(screen->fieldOf(1)->text(), QStringLiteral("42"));
        // Saving after the failure shows that the day was put back in the screen's state and not
        // just in the button's text: prompt and PUT both name 1 Mar.
        screen->form().submit();
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Count from 1 Mar 2025"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(changed);
        const Json body = app.server.requests(QStringLiteral("PUT"), kStart).front().json();
        QCOMPARE(body["start_date"], Json("2025-03-01"));
        QCOMPARE(body["balances"], Json({ { "1", 42.0 } }));
    }

    // A hidden field has no visible place for an error, so the refusal comes as a notice that
    // begins with the account's name. The text is kept, and nothing is sent.
    void textThatIsNoAmountInADroppedAccountIsRefused()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &day) {
            if (day.isEmpty()) {
                return reply("2025-03-01",
                    Json::array({ startAccount(1, "Cash"), startAccount(2, "Old till") }));
            }
            // The temporary byte array lives until the end of the whole expression, so the pointer
            // stays valid while reply() copies the text.
            return reply(day.toLatin1().constData(), Json::array({ startAccount(1, "Cash") }));
        });
        FinanceStartScreen *screen = openScreen(shown);
        screen->fieldOf(2)->input()->setText(QStringLiteral("about 500"));
        pick(screen, QDate(2025, 4, 2));
        QTRY_VERIFY(screen->fieldOf(2)->isHidden());
        screen->form().submit();
        QTRY_VERIFY(shown.noticeShown(
            QStringLiteral("Old till: ") + QString::fromLatin1(FinanceStartScreen::kNotANumber)));
        QVERIFY(!shown.prompt());
        QVERIFY(app.server.requests(QStringLiteral("PUT"), kStart).isEmpty());
        QCOMPARE(screen->fieldOf(2)->text(), QStringLiteral("about 500"));
    }

    // A save refused by the server leaves the screen open with its figures, ready for another
    // attempt.
    void aRefusedSaveKeepsTheForm()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &) {
            return reply("2025-03-01", Json::array({ startAccount(1, "Cash") }), true);
        });
        app.server.on(QStringLiteral("PUT"), kStart,
            FakeReply::json(
                { { "message", "Refused." }, { "errors", { { "start_date", { "Too late." } } } } },
                422));
        bool changed = false;
        FinanceStartScreen *screen = openScreen(shown, &changed);
        screen->fieldOf(1)->input()->setText(QStringLiteral("42"));
        screen->form().submit();
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Too late.")));
        // The form's busy state is awaited separately from the notice, since the two need not
        // change in the same moment.
        QTRY_VERIFY(!screen->form().isBusy());
        QCOMPARE(shown.navigator.top(), screen);
        QCOMPARE(screen->fieldOf(1)->text(), QStringLiteral("42"));
        // The flag would turn true only if the screen had closed with true.
        QVERIFY(!changed);
    }

    // Removal needs a confirmed prompt. The button is pressed twice, first cancelled and then
    // confirmed, and only the second may send a DELETE.
    void removingTheStartDateAsksThenCloses()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &) {
            return reply("2025-03-01", Json::array({ startAccount(1, "Cash") }), true);
        });
        app.server.on(QStringLiteral("DELETE"), kStart,
            FakeReply::json({ { "message", "Counting everything." } }));
        bool changed = false;
        FinanceStartScreen *screen = openScreen(shown, &changed);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("startIntro"))->text(),
            QStringLiteral("Finance counts from 1 Mar 2025."));
        // The reply carries a start date, which is what makes the button appear.
        QVERIFY(!screen->clearButton()->isHidden());
        screen->clearButton()->click();
        shown.answer("promptCancel");
        QVERIFY(app.server.requests(QStringLiteral("DELETE"), kStart).isEmpty());
        screen->clearButton()->click();
        shown.answer("promptConfirm");
        QTRY_VERIFY(changed);
        QVERIFY(shown.noticeShown(QStringLiteral("Counting everything.")));
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kStart).size(), 1);
    }

    void theFormKeepsItsOwnGaps()
    {
        TestApp app;
        ShownNavigator shown;
        answerDays(app.server, [](const QString &) {
            // `started` is true so that the clear button is visible; the last gap is measured down
            // to it.
            return reply("2025-03-01", Json::array({ startAccount(1, "Cash") }), true);
        });
        FinanceStartScreen *screen = openScreen(shown);
        // QRect's bottom() is top plus height minus 1, hence the extra 1. With an upper widget at
        // 0 and 20 high, bottom is 19, and a lower one at 28 gives 28 - 19 - 1 = 8. Geometry is
        // relative to the parent, so the two widgets need the same one.
        const auto gapAbove = [](const QWidget *upper, const QWidget *lower) {
            return lower->geometry().top() - upper->geometry().bottom() - 1;
        };
        const auto *head = screen->findChild<QWidget *>(QStringLiteral("startHead"));
        const QuibButton *save = screen->form().submitButton();
        // The first gap is awaited because the layout settles in the event loop; the others are
        // read once it has.
        QTRY_COMPARE(gapAbove(head, &screen->form()), 8);
        QCOMPARE(gapAbove(&screen->form(), save), 16);
        QCOMPARE(gapAbove(save, screen->clearButton()), 10);
    }

    // Walks from the overview to both screens it opens. Coming back from the unorganised records
    // must not load the overview again, while a saved start date must.
    void theOverviewReloadsAfterASavedStartDateOnly()
    {
        TestApp app;
        ShownNavigator shown;
        const QString overview = QStringLiteral("/admin/finance/overview");
        app.server.on(QStringLiteral("GET"), overview,
            FakeReply::json({ { "data",
                { { "totals",
                      { { "capital", 1 }, { "income", 2 }, { "expenses", 3 }, { "balance", 0 } } },
                    { "rows", Json::array() } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/finance/unorganised"),
            FakeReply::json({ { "start", nullptr } }));
        answerDays(app.server, [](const QString &) {
            return reply("2025-03-01", Json::array({ startAccount(1, "Cash") }));
        });
        app.server.on(QStringLiteral("PUT"), kStart, FakeReply::json({}));
        QWidget *tab = makeFinanceOverviewTab();
        shown.navigator.open(tab);
        // Counts the recorded requests anew at each call, so QTRY_COMPARE can poll it.
        const auto loads
            = [&] { return app.server.requests(QStringLiteral("GET"), overview).size(); };
        QTRY_VERIFY(tab->findChild<QuibButton *>(QStringLiteral("financeUnorganised")));
        tab->findChild<QuibButton *>(QStringLiteral("financeUnorganised"))->click();
        QTRY_VERIFY(qobject_cast<FinanceUnorganisedScreen *>(shown.navigator.top()));
        shown.navigator.pop();
        QTRY_COMPARE(shown.navigator.top(), tab);
        tab->findChild<QuibButton *>(QStringLiteral("financeStartDate"))->click();
        QTRY_VERIFY(qobject_cast<FinanceStartScreen *>(shown.navigator.top()));
        auto *screen = qobject_cast<FinanceStartScreen *>(shown.navigator.top());
        QTRY_COMPARE(screen->view()->shown(), AsyncValueViewBase::Shown::data);
        // By now the second screen has loaded, so a reload wrongly started by the pop would have
        // had time to be recorded.
        QCOMPARE(loads(), 1);
        screen->form().submit();
        shown.answer("promptConfirm");
        // The saved start date causes one more load, from 1 to 2, and the tab is on top again
        // afterwards.
        QTRY_COMPARE(loads(), 2);
        QTRY_COMPARE(shown.navigator.top(), tab);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated meta-object code has
// to be included below; without it the test does not link.
ZELQA_TEST(FinanceStartTest);
#include "finance_start_test.moc"
