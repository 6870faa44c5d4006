/*
 * Runs the extras screen of a class against the fake server of TestApp, and compares tabs, notices
 * and dialogs with what is expected, and the recorded requests with what should have been sent. A
 * test makes its TestApp, sets the replies its actions will need, and then builds a Page, which
 * supplies the extras reply, opens the screen and waits for the first load. Replies arrive while
 * the event loop runs, so results of an action are awaited with the QTRY macros; plain QCOMPARE
 * and QVERIFY are for what must already hold at that point.
 */
#include "data/member/studio_extras_repository.h"
#include "features/kit/member_picker_sheet.h"
#include "features/studio/attendance_tab.h"
#include "features/studio/extras_tabs.h"
#include "features/studio/studio_fixture.h"
#include "features/studio/studio_room_extras_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/busy_line.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace studio_extras_screen_test {

using namespace studio_test;
using namespace std::chrono_literals;

// The 5 in the path must match the class id that Page gives to the screen.
const QString kExtras = QStringLiteral("/studio/rooms/5/extras");

// The test's own keys are laid over these defaults, so a test names just what matters to it. By
// default the class is public, which gives three tabs and puts Attendance at index 2; in a private
// class it is at index 3.
Json extras(const Json &extra = Json::object())
{
    return with({ { "can_manage", true }, { "is_private", false },
                    { "recordings", { { { "id", 1 }, { "name", "Week 1" } } } },
                    { "sessions", { { { "id", 41 } } } } },
        extra);
}

// The session is a parameter so that a reply can name the session that was asked for, and the
// removed count so that a test can have the extra tile shown or not.
Json report(qint64 session, qint64 removed)
{
    return { { "session", { { "id", session }, { "duration_seconds", 3600 } } },
        { "totals",
            { { "attendees", 3 }, { "removed", removed }, { "average_seconds", 5430 },
                { "peak", 2 } } },
        { "rows", { { { "name", "Ana" }, { "role", "host" } } } } };
}

/// The page of class 5 on a navigator, once its extras have loaded.
struct Page
{
    explicit Page(TestApp &app, const Json &loaded = extras())
        : app(app)
    {
        // The reply is set before the screen exists, so it is ready whenever the screen asks for
        // it.
        app.server.on(QStringLiteral("GET"), kExtras, data(loaded));
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        page = new StudioRoomExtrasScreen(5, QStringLiteral("Writing a Strong Abstract"));
        navigator.open(page);
        navigator.resize(900, 700);
        navigator.show();
        // The tab may not exist yet, and its list stays null until the data is there, so both are
        // tested on each poll, for at most five seconds.
        QVERIFY(QTest::qWaitFor([&] { return recordings() && recordings()->list(); }, 5000));
    }
    // The body of a destructor runs before the members are destroyed, so the app-wide pointer is
    // cleared while the navigator still exists.
    ~Page() { setAppNavigator(nullptr); }

    // The cast is unchecked. It holds because Recordings is the first tab in private and public
    // classes alike.
    [[nodiscard]] RecordingsTab *recordings() const
    {
        return static_cast<RecordingsTab *>(page->tabList(0));
    }
    [[nodiscard]] QStringList tabs() const
    {
        QStringList labels;
        for (int i = 0; i < page->tabs()->count(); ++i) {
            labels << page->tabs()->tabText(i);
        }
        return labels;
    }
    // Counts what the server has recorded so far. It does not wait, so callers wrap it in
    // QTRY_COMPARE when the request may still be on its way.
    [[nodiscard]] int requests(const char *method, const QString &path) const
    {
        return int(app.server.requests(QLatin1String(method), path).size());
    }
    /// The dialog `name` while it is shown, else null.
    template <typename D = QDialog> D *shownDialog(const char *name) const
    {
        // The search starts at the window, so it also finds dialogs that are not children of the
        // page. A dialog that is closed but not yet deleted counts as gone, which lets tests wait
        // for it to close.
        D *found = navigator.window()->findChild<D *>(QLatin1String(name));
        return found && found->isVisible() ? found : nullptr;
    }
    /// Waits for the dialog `name` and hands it over; null when it does not show.
    template <typename D = QDialog> D *dialog(const char *name) const
    {
        // Assigned inside the polled condition, so the poll that succeeds leaves the dialog here;
        // after a timeout it is still null.
        D *found = nullptr;
        return QTest::qWaitFor([&] { return (found = shownDialog<D>(name)) != nullptr; }, 3000)
            ? found
            : nullptr;
    }
    void pickFile(const char *chooser, const QString &path) const
    {
        QFileDialog *files = dialog<QFileDialog>(chooser);
        QVERIFY(files);
        // "fileNameEdit" is the name that Qt's own widget dialog gives its line edit, so this
        // needs that dialog and not the native one.
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as the method is virtual, the file dialog's version still runs.
        static_cast<QDialog *>(files)->accept();
    }

    // A reference, so the TestApp has to be declared before the Page: locals are destroyed in
    // reverse order, and the server then outlives the page.
    TestApp &app;
    Navigator navigator;
    // Becomes null by itself if the screen is deleted, for instance along with the navigator that
    // it was handed to.
    QPointer<StudioRoomExtrasScreen> page;
};

class StudioExtrasScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsFollowThePrivacy_data()
    {
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QStringList>("tabs");

        // Members sits before Attendance, so the index of Attendance depends on the privacy: 3
        // here, 2 in the public row.
        QTest::newRow("private") << true
                                 << QStringList { "Recordings", "Materials", "Members",
                                        "Attendance" };
        QTest::newRow("public") << false << QStringList { "Recordings", "Materials", "Attendance" };
    }

    void tabsFollowThePrivacy()
    {
        QFETCH(bool, isPrivate);
        QFETCH(QStringList, tabs);

        TestApp app;
        Page p(app, extras({ { "is_private", isPrivate } }));
        QTRY_COMPARE(p.tabs(), tabs);
    }

    void controlsFollowTheRight_data()
    {
        QTest::addColumn<bool>("canManage");
        QTest::newRow("manages") << true;
        QTest::newRow("does not") << false;
    }

    void controlsFollowTheRight()
    {
        QFETCH(bool, canManage);

        TestApp app;
        Page p(app, extras({ { "can_manage", canManage }, { "is_private", true } }));
        // The class is private in both rows, so Members is among the tabs even for someone who
        // cannot manage the class.
        QTRY_COMPARE(p.tabs().size(), 4);
        // Stops before index 3: Attendance has a type of its own and must not be cast to
        // ExtrasListTab.
        for (int tab = 0; tab < 3; ++tab) {
            p.page->tabs()->setCurrentIndex(tab);
            auto *list = static_cast<ExtrasListTab *>(p.page->tabList(tab));
            QTRY_COMPARE(list->view().shown(), AsyncValueViewBase::Shown::data);
            // isVisibleTo asks whether the button would show if the page did, so the answer
            // reflects the button's own state and not that of the window.
            QCOMPARE(list->actionButton()->isVisibleTo(p.page), canManage);
        }
    }

    void changesShowTheirOutcome_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("reloaded");

        QTest::newRow("the server's word")
            << FakeReply::json({ { "message", "Sent." } }) << "Sent." << true;
        // A success without a body still gets a notice, namely the fallback text of invite().
        QTest::newRow("an empty body") << FakeReply::empty(200) << "Invited." << true;
        // The first message for the field is shown, in place of the general "Invalid." and without
        // the second one.
        QTest::newRow("the first of two for a field") << invalid(
            QStringLiteral("Invalid."), { { "user_ids", { "Already invited.", "Not a member." } } })
                                                      << "Already invited." << false;
        // An empty list for the first field does not move the search on to "other"; the general
        // message is used instead.
        QTest::newRow("the first field without a message") << invalid(QStringLiteral("Invalid."),
            { { "user_ids", Json::array() }, { "other", { "Later." } } })
                                                           << "Invalid." << false;
        // StudioExtrasRepository::message throws on a number, so the change counts as failed: a
        // general notice and no reload.
        QTest::newRow("a message that is no text")
            << FakeReply::json({ { "message", 5 } }) << "Something went wrong. Try again." << false;
    }

    void changesShowTheirOutcome()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, notice);
        QFETCH(bool, reloaded);

        TestApp app;
        Page p(app);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/members"), reply);
        // Taken before the change, so that the load made on opening is not mistaken for a reload.
        const int loads = p.requests("GET", kExtras);
        StudioExtrasRepository *repo = &p.page->repo();
        p.page->run([repo] { return repo->invite(5, { 7, 8 }); });
        // Checked without waiting: run() must mark the page busy before it returns, not when the
        // request goes out.
        QVERIFY(p.page->isBusy());
        QTRY_VERIFY(!p.page->isBusy());
        QCOMPARE(studio_test::notice(p.page), notice);
        // The page must be back at rest after success and failure alike, with neither progress nor
        // a visible bar left over.
        QVERIFY(!p.page->progress());
        QVERIFY(!p.page->busyBar()->isVisible());
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/members"))
                .constFirst()
                .json(),
            Json({ { "user_ids", { 7, 8 } } }));
        // A success adds one load of the extras to the earlier count, and a failure adds none.
        QTRY_COMPARE(p.requests("GET", kExtras), loads + (reloaded ? 1 : 0));
    }

    void uploadAsksWhoCanWatch_data()
    {
        // Holds the object name of the button to click. An empty name means that the question is
        // dismissed without an answer.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QVariant>("shared");

        // The cancel button is an answer here: it uploads the file for staff only. Just dismissing
        // the dialog stops the upload.
        QTest::newRow("staff only") << "promptCancel" << QVariant(false);
        QTest::newRow("share") << "promptConfirm" << QVariant(true);
        QTest::newRow("dismissed") << "" << QVariant();
    }

    void uploadAsksWhoCanWatch()
    {
        QFETCH(QString, answer);
        QFETCH(QVariant, shared);

        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"),
            FakeReply::json({ { "token", "tk" }, { "chunk_bytes", 65536 } }));
        // The chunks go to paths below the token, so one handler for the prefix takes them all,
        // however many there are.
        app.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/studio/uploads/tk/"),
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/recordings"),
            FakeReply::json(Json::object()));
        Page p(app);
        QTemporaryDir dir;
        QFile video(dir.filePath(QStringLiteral("class.mp4")));
        // 70000 bytes are more than one chunk of 65536 and leave 4464 for a second, so the upload
        // is tested with a split file.
        QVERIFY(video.open(QIODevice::WriteOnly) && video.write(QByteArray(70000, 'v')) == 70000);
        // Closing flushes the buffered bytes, so the upload finds the full file on disk.
        video.close();

        QTest::mouseClick(p.recordings()->actionButton(), Qt::LeftButton);
        p.pickFile("recordingChooser", video.fileName());
        PromptDialog *question = p.dialog<PromptDialog>("promptDialog");
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Who can watch it?"));
        QCOMPARE(question->findChild<QuibButton *>(QStringLiteral("promptCancel"))->text(),
            QStringLiteral("Staff only"));
        QCOMPARE(question->findChild<QuibButton *>(QStringLiteral("promptConfirm"))->text(),
            QStringLiteral("Share with learners"));
        if (answer.isEmpty()) {
            // Ends the dialog without either button. Nothing may have reached the server by then,
            // not even the request that opens an upload.
            question->reject();
            QTRY_VERIFY(!p.shownDialog("promptDialog"));
            QVERIFY(!p.page->isBusy());
            QCOMPARE(p.requests("POST", QStringLiteral("/studio/uploads")), 0);
            return;
        }
        QTest::mouseClick(question->findChild<QuibButton *>(answer), Qt::LeftButton);
        QTRY_COMPARE(p.requests("POST", QStringLiteral("/studio/rooms/5/recordings")), 1);
        QTRY_VERIFY(!p.page->isBusy());
        // The recording is announced by the token of the finished upload, and is_shared carries
        // the answer to the question.
        QCOMPARE(app.server
                     .requests(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/recordings"))
                     .constFirst()
                     .json(),
            Json({ { "upload_token", "tk" }, { "is_shared", shared.toBool() } }));
        QCOMPARE(studio_test::notice(p.page), QStringLiteral("Recording uploaded."));
        QVERIFY(!p.page->progress());
    }

    void refusedAnnouncementKeepsTheUpload()
    {
        TestApp app;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/uploads"),
            FakeReply::json({ { "token", "tk" }, { "chunk_bytes", 65536 } }));
        app.server.onPrefix(QStringLiteral("POST"), QStringLiteral("/studio/uploads/tk/"),
            [](const RecordedRequest &) { return FakeReply::json(Json::object()); });
        // Opening the upload and sending the chunk succeed; only the final announcement is
        // refused.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/studio/rooms/5/recordings"),
            invalid(QStringLiteral("Refused."), { { "upload_token", { "Gone." } } }));
        Page p(app);
        QTemporaryDir dir;
        QFile video(dir.filePath(QStringLiteral("class.mp4")));
        QVERIFY(video.open(QIODevice::WriteOnly) && video.write(QByteArray(10, 'v')) == 10);
        video.close();
        StudioExtrasRepository *repo = &p.page->repo();
        // Filled through a reference while the upload runs, so it must live until the page is no
        // longer busy, which is awaited before it is read.
        QList<double> fractions;
        p.page->run([&, repo] {
            return repo->uploadRecording(
                5, video.fileName(), [&](double f) { fractions << f; }, true);
        });
        QTRY_VERIFY(!p.page->isBusy());
        QCOMPARE(studio_test::notice(p.page), QStringLiteral("Gone."));
        // Ten bytes fit in one chunk, so there is a single report, 10 / 10 = 1.0.
        QCOMPARE(fractions, QList<double> { 1.0 });
        // After the refusal the client must not discard what it uploaded, so no DELETE for the
        // token may have been sent.
        QCOMPARE(p.requests("DELETE", QStringLiteral("/studio/uploads/tk")), 0);
    }

    void deleteAsksForAReason_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("deleted with no reason") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteAsksForAReason()
    {
        QFETCH(bool, confirm);

        TestApp app;
        app.server.on(QStringLiteral("DELETE"), QStringLiteral("/studio/rooms/5/recordings/1"),
            FakeReply::json(Json::object()));
        Page p(app);
        // The call has to return while the question is still open, as the test answers it further
        // down.
        p.page->deleteRecording(StudioRecording { .id = 1 });
        PromptDialog *question = p.dialog<PromptDialog>("promptDialog");
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), QStringLiteral("Delete recording?"));
        auto *reason = question->findChild<FormField *>(QStringLiteral("promptField"));
        QCOMPARE(reason->input()->placeholderText(), QStringLiteral("Reason"));
        QTRY_VERIFY(reason->input()->hasFocus());
        // Blanks count as no reason. They are trimmed away and do not keep the recording from
        // being deleted.
        reason->setText(QStringLiteral("   "));
        if (!confirm) {
            // Here the cancel button does stop the action, unlike in the question about who can
            // watch.
            QTest::mouseClick(
                question->findChild<QuibButton *>(QStringLiteral("promptCancel")), Qt::LeftButton);
            QTRY_VERIFY(!p.shownDialog("promptDialog"));
            QCOMPARE(p.requests("DELETE", QStringLiteral("/studio/rooms/5/recordings/1")), 0);
            return;
        }
        QTest::mouseClick(
            question->findChild<QuibButton *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        QTRY_COMPARE(p.requests("DELETE", QStringLiteral("/studio/rooms/5/recordings/1")), 1);
        // The reason travels in the body of the DELETE, and the key is sent even when the text is
        // empty.
        QCOMPARE(
            app.server
                .requests(QStringLiteral("DELETE"), QStringLiteral("/studio/rooms/5/recordings/1"))
                .constFirst()
                .json(),
            Json({ { "reason", "" } }));
    }

    void attendanceFollowsTheSession_data()
    {
        QTest::addColumn<Json>("sessions");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<bool>("dropdown");
        // Four figures are shown as long as nobody was removed; a removed count above zero adds a
        // fifth.
        QTest::addColumn<int>("tiles");

        QTest::newRow("one session, none removed")
            << Json { { { "id", 41 } } } << qint64(0) << false << 4;
        // Two sessions are enough for the dropdown to appear; with a single one there is nothing
        // to choose.
        QTest::newRow("two sessions, one removed")
            << Json { { { "id", 41 } }, { { "id", 42 }, { "started_at", "2026-03-04T09:05:00" } } }
            << qint64(1) << true << 5;
    }

    void attendanceFollowsTheSession()
    {
        QFETCH(Json, sessions);
        QFETCH(qint64, removed);
        QFETCH(bool, dropdown);
        QFETCH(int, tiles);

        TestApp app;
        // The server's choice is a session the class's list does not hold.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/rooms/5/attendance"),
            [removed](const RecordedRequest &request) {
                // Without a session in the query the server chooses, here 99; otherwise the report
                // names the session that was asked for.
                const QString session = request.queryValue(QStringLiteral("session"));
                return data(report(session.isEmpty() ? 99 : session.toLongLong(), removed));
            });
        Page p(app, extras({ { "sessions", sessions } }));
        p.page->tabs()->setCurrentIndex(2);
        AttendanceTab *tab = nullptr;
        // The tab is fetched again on each poll because it may not exist at first, and its list is
        // there only once the report has loaded.
        QTRY_VERIFY((tab = p.page->attendanceTab()) && tab->list());
        QTRY_COMPARE(int(tab->figures().size()), tiles);
        // 5430 seconds are 1 hour, 30 minutes and 30 seconds, and the seconds are dropped. value()
        // gives an empty pair when the index is too high, so a short list fails the comparison
        // instead of going out of range.
        QCOMPARE(tab->figures().value(2),
            std::pair(QStringLiteral("Average"), QStringLiteral("1h 30m")));
        QCOMPARE(tab->sessionBox()->isVisibleTo(tab), dropdown);
        // The report is for session 99, which the box does not hold, so no entry is selected,
        // rather than a wrong one.
        QCOMPARE(tab->sessionBox()->currentIndex(), -1);
        // The first request names no session and leaves the choice to the server.
        QCOMPARE(app.server.lastRequest().rawQuery, QString());
        if (!dropdown) {
            return;
        }
        QCOMPARE(tab->sessionBox()->itemText(0), QStringLiteral("Session 41"));
        tab->sessionBox()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand.
        Q_EMIT tab->sessionBox()->activated(1);
        QTRY_COMPARE(
            app.server.lastRequest().queryValue(QStringLiteral("session")), QStringLiteral("42"));
        // The new report names session 42, which the box holds at index 1, so the choice stays
        // selected after the reload.
        QTRY_COMPARE(tab->sessionBox()->currentIndex(), 1);
    }

    void noSessionYet()
    {
        TestApp app;
        // Null data is a proper answer that means there is no session yet, so the page shows its
        // empty text and not an error.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/rooms/5/attendance"),
            FakeReply::json({ { "data", nullptr } }));
        Page p(app);
        p.page->tabs()->setCurrentIndex(2);
        QLabel *empty = nullptr;
        // The label might exist while hidden, so finding it is not enough.
        QTRY_VERIFY((empty = p.page->findChild<QLabel *>(QStringLiteral("attendanceEmpty")))
            && empty->isVisible());
        QCOMPARE(empty->text(),
            QStringLiteral("No sessions yet. Attendance appears after the class goes live."));
    }

    void pickerSearches()
    {
        TestApp app;
        Page p(app, extras({ { "is_private", true } }));
        // "ab" answers only once "zz" was asked, after the newer "abc"; "zz" fails after that.
        auto olderAnswered = std::make_shared<std::atomic<bool>>(false);
        FakeServer *server = &app.server;
        // The handler blocks until other requests come in, so it has to run apart from the test's
        // thread, which goes on typing. The flag is atomic for that reason, and the shared pointer
        // keeps it alive for as long as the handler is.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/studio/users/search"),
            [server, olderAnswered](const RecordedRequest &request) {
                const QString q = request.queryValue(QStringLiteral("q"));
                // Bounded, so a failing test still ends.
                auto waitFor = [](const std::function<bool()> &ready) {
                    // Gives up after 2000 × 5 ms, which is about ten seconds.
                    for (int i = 0; i < 2000 && !ready(); ++i) {
                        std::this_thread::sleep_for(5ms);
                    }
                };
                if (q == u"zz") {
                    waitFor([&] { return bool(*olderAnswered); });
                    // The flag is set just before the reply to "ab" is sent. The extra 100 ms let
                    // that reply reach the picker before this failure does.
                    return FakeReply::json({ { "message", "Down." } }, 500).after(100ms);
                }
                if (q == u"ab") {
                    // Relies on a request being recorded before its handler has finished: "zz" is
                    // itself waiting for "ab", and otherwise both would wait out their limit.
                    waitFor([&] {
                        const auto asked = server->requests(
                            QStringLiteral("GET"), QStringLiteral("/studio/users/search"));
                        return std::any_of(
                            asked.cbegin(), asked.cend(), [](const RecordedRequest &r) {
                                return r.queryValue(QStringLiteral("q")) == u"zz";
                            });
                    });
                    *olderAnswered = true;
                }
                // The single hit carries the query as its name and the length as its id, so "ab"
                // gives id 2, and the list shows which reply it came from.
                return FakeReply::json(
                    Json::array({ { { "id", q.size() }, { "name", q.toStdString() } } }));
            });
        p.page->invite();
        MemberPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = p.page->window()->findChild<MemberPickerSheet *>()));
        QLineEdit *field = picker->searchField();
        auto searches = [&] {
            return int(
                app.server.requests(QStringLiteral("GET"), QStringLiteral("/studio/users/search"))
                    .size());
        };
        // Gives the text of the first hit, or an empty text when the list has no rows.
        auto shown = [&] {
            const auto *model = picker->hitList()->model();
            return model->rowCount() ? model->index(0, 0).data().toString() : QString();
        };

        // Trimmed, the three texts are "a", "ab" and "abc". One letter is too short to search for;
        // the other two are both sent although they follow at once, which makes 2 searches.
        field->setText(QStringLiteral(" a "));
        field->setText(QStringLiteral("  ab  "));
        field->setText(QStringLiteral("abc"));
        QTRY_COMPARE(searches(), 2);
        QStringList asked;
        for (const RecordedRequest &request :
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/studio/users/search"))) {
            asked << request.queryValue(QStringLiteral("q"));
        }
        // The two requests may reach the server in either order.
        asked.sort();
        QCOMPARE(asked, (QStringList { "ab", "abc" }));
        QTRY_COMPARE(shown(), QStringLiteral("abc"));
        // "ab" is still unanswered here, so the busy state must follow the newest search alone.
        QTRY_VERIFY(!picker->isSearching());
        // The older reply comes meanwhile and is dropped; the failing search keeps the list.
        field->setText(QStringLiteral("zz"));
        QTRY_COMPARE(searches(), 3);
        // "zz" ends last by design, so once the search is over, the late "ab" has had its chance
        // to replace the list.
        QTRY_VERIFY(!picker->isSearching());
        QCOMPARE(shown(), QStringLiteral("abc"));

        // Closing without a value means that nobody was picked: the page must not be left busy,
        // and no invitation may be posted.
        BottomSheet::of(picker)->closeWith();
        QTRY_VERIFY(!p.page->window()->findChild<MemberPickerSheet *>());
        QVERIFY(!p.page->isBusy());
        QCOMPARE(p.requests("POST", QStringLiteral("/studio/rooms/5/members")), 0);
    }
};

} // namespace studio_extras_screen_test

using studio_extras_screen_test::StudioExtrasScreenTest;
ZELQA_TEST(StudioExtrasScreenTest);
#include "studio_extras_screen_test.moc"
