/*
 * Checks the PIN lock in front of the finance tabs, and the money figures on the overview. A fake
 * server answers from a shared Lock: its status decides whether the screen shows the gate, the
 * note about a missing PIN or the tabs, and the right PIN posted to the unlock route flips the
 * flag. Tests change the Lock or replace a reply, then show or refresh the screen and count the
 * requests that follow. The last test needs no server and builds the totals card and the line
 * shape straight from a row.
 */
#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/admin_finance_screen.h"
#include "features/admin/finance/finance_overview_tab.h"
#include "features/admin/finance/finance_pin_gate.h"
#include "features/admin/finance/finance_tabs.h"
#include "support/log_capture.h"
#include "support/shown_navigator.h"
#include "support/signed_in_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

namespace finance_screen_test {

const QString kStatus = QStringLiteral("/admin/finance/status");
const QString kUnlock = QStringLiteral("/admin/finance/unlock");

/// The server's finance lock: the status follows it; an unlock with `pin` opens it.
struct Lock
{
    // The fields are atomic so that a test can set them and a reply handler read them, whichever
    // thread the handler runs on.
    std::atomic<bool> unlocked { false };
    // True by default, so a fresh Lock means locked with a PIN set, and the screen starts at the
    // gate.
    std::atomic<bool> pinSet { true };
    // Numbers the refusal messages, which lets a test tell a second refusal from the first still
    // being shown.
    std::atomic<int> refusals { 0 };
};

// The handlers hold the Lock by shared pointer, so it lives as long as they do. Calling this again
// puts the normal replies back after a test has replaced one.
void serve(TestApp &app, const std::shared_ptr<Lock> &lock, const QString &pin)
{
    // Gives the tabs an empty list for whatever they read under this prefix; the status gets its
    // own reply below.
    app.server.onPrefix(
        QStringLiteral("GET"), QStringLiteral("/admin/finance/"), [](const RecordedRequest &) {
            return FakeReply::json({ { "data", Json::array() } });
        });
    // The flags are read at each request, so a change to the Lock shows at the next status read
    // and not before.
    app.server.on(QStringLiteral("GET"), kStatus, [lock](const RecordedRequest &) {
        return FakeReply::json({ { "data",
            { { "unlocked", lock->unlocked.load() }, { "pin_set", lock->pinSet.load() } } } });
    });
    app.server.on(QStringLiteral("POST"), kUnlock, [lock, pin](const RecordedRequest &request) {
        // A body without a "pin" reads as an empty string and is refused like a wrong PIN.
        if (request.json().value("pin", std::string()) == pin.toStdString()) {
            lock->unlocked = true;
            return FakeReply::json({ { "message", "Unlocked." } });
        }
        // Incremented before use, so the first refusal says (1).
        const int refusal = ++lock->refusals;
        return FakeReply::json(
            { { "message", "The PIN is incorrect (" + std::to_string(refusal) + ")." } }, 422);
    });
}

// Null when no gate is shown; the tests use this both to wait for the gate and to see it gone.
FinancePinGate *gate(QWidget *screen)
{
    return screen->findChild<FinancePinGate *>();
}

int unlockRequests(TestApp &app)
{
    return int(app.server.requests(QStringLiteral("POST"), kUnlock).size());
}

// Counts since the app was made, so tests take the number before a step and compare it afterwards.
int statusReads(TestApp &app)
{
    return int(app.server.requests(QStringLiteral("GET"), kStatus).size());
}

/// The screen's own title bar, not the one the tabs bring.
QWidget *ownTitleBar(QWidget *screen)
{
    // Only direct children are searched, since a deeper search would also find the title bars
    // inside the tabs. Null if there is none.
    for (QWidget *child : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->property("role") == QStringLiteral("appBar")) {
            return child;
        }
    }
    return nullptr;
}

// Null when no such label exists, so wait for it before reading its text.
QLabel *label(QWidget *in, const char *name)
{
    return in->findChild<QLabel *>(QLatin1String(name));
}

} // namespace finance_screen_test

using namespace finance_screen_test;

class FinanceScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGateSendsOnlySixCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sent"); // empty: nothing sent

        const QString tooShort = QStringLiteral("Enter the 6-digit PIN.");
        QTest::newRow("empty") << "" << tooShort << "";
        QTest::newRow("five digits") << "12345" << tooShort << "";
        // Six characters are typed, but the blank does not count towards the six, so nothing is
        // sent.
        QTest::newRow("a blank and five digits") << " 12345" << tooShort << "";
        // The gate checks the length only; six characters with a letter among them go to the
        // server as typed.
        QTest::newRow("letters inside are the server's to judge") << "12a456"
                                                                  << "The PIN is incorrect (1)."
                                                                  << "12a456";
        // The field drops the seventh key and "012345" is sent. The leading zero survives because
        // the PIN travels as text.
        QTest::newRow("a seventh character is refused") << "0123456"
                                                        << "The PIN is incorrect (1)."
                                                        << "012345";
    }

    void theGateSendsOnlySixCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        TestApp app;
        auto lock = std::make_shared<Lock>();
        // The served PIN matches none of the rows, so whatever is sent gets refused, and the new
        // Lock for each row makes that refusal number 1.
        serve(app, lock, QStringLiteral("999999"));
        AdminFinanceScreen screen;
        screen.show();
        QTRY_VERIFY(gate(&screen));
        FinancePinGate *pinGate = gate(&screen);
        QCOMPARE(pinGate->field()->echoMode(), QLineEdit::Password);
        // Typed key by key, so the seventh key meets the field's limit as it would for a user.
        QTest::keyClicks(pinGate->field(), typed);
        QTest::keyClick(pinGate->field(), Qt::Key_Return);
        QTRY_COMPARE(pinGate->error(), error);
        // The gate has to be idle before the requests are counted, or one still under way could be
        // missed.
        QTRY_VERIFY(!pinGate->isBusy());
        if (sent.isEmpty()) {
            QCOMPARE(unlockRequests(app), 0);
        } else {
            QCOMPARE(unlockRequests(app), 1);
            // The unlock must be the last request of all, so a refusal may not set off another
            // status read.
            QCOMPARE(QString::fromStdString(app.server.lastRequest().json()["pin"]), sent);
            QCOMPARE(pinGate->field()->text(), sent); // the PIN stays for another try
        }
    }

    void aSecondRefusalReplacesTheFirstAndBusyWithholdsASecondSend()
    {
        TestApp app;
        auto lock = std::make_shared<Lock>();
        serve(app, lock, QStringLiteral("999999"));
        // Replaces the unlock reply from serve(). The 200 ms delay keeps the first request open
        // long enough to try a second send while the gate is busy.
        app.server.on(QStringLiteral("POST"), kUnlock, [lock](const RecordedRequest &) {
            const int refusal = ++lock->refusals;
            return FakeReply::json({ { "message", "Wrong " + std::to_string(refusal) } }, 422)
                .after(std::chrono::milliseconds(200));
        });
        AdminFinanceScreen screen;
        screen.show();
        QTRY_VERIFY(gate(&screen));
        FinancePinGate *pinGate = gate(&screen);
        QTest::keyClicks(pinGate->field(), QStringLiteral("111111"));
        pinGate->submit();
        QVERIFY(pinGate->isBusy());
        // Both ways of sending, the call and the Return key, are tried while busy; the count of 1
        // below shows that neither got through.
        pinGate->submit();
        QTest::keyClick(pinGate->field(), Qt::Key_Return);
        QTRY_COMPARE(pinGate->error(), QStringLiteral("Wrong 1"));
        QCOMPARE(unlockRequests(app), 1);
        // The field still holds the refused PIN, so this sends it again without typing. There is
        // no wait before it: the gate must accept a submit as soon as its error is shown.
        pinGate->submit();
        QTRY_COMPARE(pinGate->error(), QStringLiteral("Wrong 2"));
        QTRY_VERIFY(!pinGate->isBusy());
    }

    void anUnlockOpensOnOverviewAndThePinIsNeverLogged()
    {
        TestApp app;
        auto lock = std::make_shared<Lock>();
        serve(app, lock, QStringLiteral("482916"));
        ShownNavigator shown;
        // Capturing starts before the screen exists, so the typing and the unlock both fall within
        // it.
        LogCapture log;
        auto *screen = new AdminFinanceScreen;
        shown.navigator.open(screen);
        QTRY_VERIFY(gate(screen));
        QTest::keyClicks(gate(screen)->field(), QStringLiteral("482916"));
        gate(screen)->submit();
        QTRY_VERIFY(screen->findChild<FinanceTabs *>());
        QCOMPARE(screen->state(), AdminFinanceScreen::State::unlocked);
        // Waited for separately, as the gate may outlive the arrival of the tabs by a moment.
        QTRY_VERIFY(!gate(screen));
        FinanceTabs *tabs = screen->findChild<FinanceTabs *>();
        QCOMPARE(tabs->tabCount(), 10);
        QCOMPARE(tabs->tabs()->currentIndex(), 0);
        QCOMPARE(tabs->tabs()->tabText(0), QStringLiteral("Overview"));
        // The line itself is the failure message, so a failing run shows which entry held the PIN.
        for (const QString &line : LogCapture::lines()) {
            QVERIFY2(!line.contains(QStringLiteral("482916")), qPrintable(line));
        }
        // Notices are on-screen text and must not repeat the PIN either.
        for (QLabel *notice :
            shown.navigator.findChildren<QLabel *>(QStringLiteral("noticeText"))) {
            QVERIFY(!notice->text().contains(QStringLiteral("482916")));
        }
    }

    void noPinShowsTheNoteWhateverUnlockedSays()
    {
        TestApp app;
        auto lock = std::make_shared<Lock>();
        // Set against each other on purpose: the server says unlocked, yet without a PIN the note
        // must win and no tabs may appear.
        lock->pinSet = false;
        lock->unlocked = true;
        serve(app, lock, QStringLiteral("999999"));
        AdminFinanceScreen screen;
        screen.show();
        QTRY_VERIFY(label(&screen, "financeNoPin"));
        QCOMPARE(label(&screen, "financeNoPin")->text(),
            QStringLiteral("No Finance PIN is set yet. Set one on the website first."));
        QVERIFY(!screen.findChild<FinanceTabs *>());
    }

    // One screen is taken through hiding, refreshing, a failed refresh and a lapsed unlock, so
    // each step relies on the state the one before it left.
    void theStatusIsReadOnFirstShowUnlockAndRefreshOnly()
    {
        TestApp app;
        auto lock = std::make_shared<Lock>();
        lock->unlocked = true;
        serve(app, lock, QStringLiteral("999999"));
        // Held by pointer so that the screen can be destroyed in the middle of the test.
        auto screen = std::make_unique<AdminFinanceScreen>();
        screen->show();
        QTRY_VERIFY(screen->findChild<FinanceTabs *>());
        QVERIFY(!ownTitleBar(screen.get())->isVisible()); // the tabs bring their own
        FinanceTabs *tabs = screen->findChild<FinanceTabs *>();
        tabs->showTab(4);
        // Kept to compare addresses later: the same pointer means that the page was not built
        // anew.
        QWidget *capital = tabs->tabPage(4);
        QVERIFY(capital);

        // Back on the screen: nothing read, the same host on the same tab.
        const int reads = statusReads(app);
        screen->hide();
        screen->show();
        // One turn of the event loop, so that a read set off by showing the screen again gets the
        // chance to start.
        QTest::qWait(0);
        QCOMPARE(statusReads(app), reads);
        QCOMPARE(screen->findChild<FinanceTabs *>(), tabs);
        QCOMPARE(tabs->tabPage(4), capital);

        // A refresh that still finds it unlocked keeps the host, its tab and its views.
        screen->statusView()->refresh();
        // The count rises when the request reaches the server, before the screen has handled the
        // reply; the wait for the end of the refresh covers the rest.
        QTRY_COMPARE(statusReads(app), reads + 1);
        QTRY_VERIFY(!screen->statusView()->isRefreshing());
        QCOMPARE(screen->findChild<FinanceTabs *>(), tabs);
        QCOMPARE(tabs->tabs()->currentIndex(), 4);

        // A failed refresh shows its error under the screen's own title bar.
        app.server.on(QStringLiteral("GET"), kStatus,
            FakeReply::json({ { "message", "Cannot reach the books." } }, 422));
        screen->statusView()->refresh();
        QTRY_COMPARE(screen->statusView()->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(ownTitleBar(screen.get())->isVisible());
        QTRY_VERIFY(!screen->statusView()->isRefreshing()); // or the next refresh is dropped

        // The unlock lapsed meanwhile: the refresh brings the gate, titled, and no tab view.
        serve(app, lock, QStringLiteral("999999"));
        // The serve() call before this has replaced the failing status reply, so the refresh now
        // gets a proper answer that says locked.
        lock->unlocked = false;
        screen->statusView()->refresh();
        QTRY_VERIFY(gate(screen.get()));
        QTRY_VERIFY(!screen->findChild<FinanceTabs *>());
        QVERIFY(ownTitleBar(screen.get())->isVisible());

        // A new screen (after signing out and in again) reads the status anew.
        const int before = statusReads(app);
        // Destroying the screen removes the last use of the status. The wait that follows matters,
        // because a status still in the container could serve the new screen without a read.
        screen.reset();
        QTRY_VERIFY(!app.container.contains(financeStatusProvider.key())); // let go, not kept
        // Must be set before the new screen reads the status, or it would open on the gate.
        lock->unlocked = true;
        AdminFinanceScreen again;
        again.show();
        QTRY_VERIFY(again.findChild<FinanceTabs *>());
        QCOMPARE(statusReads(app), before + 1);
    }

    void signingOutAndInReadsTheStatusAnew()
    {
        TestApp app;
        // Used for the first sign-in and again in the login reply, so the same admin comes back
        // the second time.
        const Json admin = { { "id", 1 }, { "name", "Root" }, { "email", "root@example.org" },
            { "is_admin", true } };
        SignedInWindow ui(app, admin, SignedInWindow::kWide, 17); // "Finance"
        QVERIFY(ui.ok);
        auto lock = std::make_shared<Lock>();
        lock->unlocked = true;
        serve(app, lock, QStringLiteral("999999"));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/login"),
            FakeReply::json({ { "token", "s3cond" }, { "user", admin } }));
        QCOMPARE(ui.current(), QStringLiteral("Finance"));
        app.container.invalidate(financeStatusProvider); // read before the routes above were in
        QTRY_VERIFY(ui.window().findChild<FinanceTabs *>());

        QTest::mouseClick(ui.child(QStringLiteral("signOut")), Qt::LeftButton);
        // Both the shell and the finance screen must be gone before the reads are counted, so that
        // the old screen cannot add to the number.
        QTRY_VERIFY(!ui.shell());
        QTRY_VERIFY(!ui.window().findChild<AdminFinanceScreen *>());
        lock->unlocked = false; // the server forgot the old sign-in's unlock
        const int reads = statusReads(app);

        QTRY_VERIFY(ui.window().findChild<QLineEdit *>());
        // The fields are told apart by their order alone: the first takes the email, the second
        // the password.
        const QList<QLineEdit *> fields = ui.window().findChildren<QLineEdit *>();
        QTest::keyClicks(fields.at(0), QStringLiteral("root@example.org"));
        QTest::keyClicks(fields.at(1), QStringLiteral("secret"));
        QTest::keyClick(fields.at(1), Qt::Key_Return);
        QTRY_VERIFY(ui.shell());
        QTest::mouseClick(ui.child(QStringLiteral("sideLink:Finance")), Qt::LeftButton);
        QTRY_VERIFY(ui.window().findChild<FinancePinGate *>());
        // Exactly one new read, and it finds the lock closed: the status known from the first
        // sign-in was not used again.
        QCOMPARE(statusReads(app), reads + 1);
        QVERIFY(!ui.window().findChild<FinanceTabs *>());
    }

    void theTotalsAndLinesShowTheServersFigures_data()
    {
        QTest::addColumn<double>("expenses");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("figures");
        QTest::newRow("nothing spent")
            << 0.0 << "TZS 0" << false << "Capital TZS 0 · Income TZS 0 · Expenses TZS 0";
        // The same 250000 appears twice: with a minus and in the danger colour on the totals card,
        // but without a sign in the line's figures. Zero gets neither minus nor colour.
        QTest::newRow("spent") << 250000.0 << "-TZS 250,000" << true
                               << "Capital TZS 0 · Income TZS 0 · Expenses TZS 250,000";
    }

    void theTotalsAndLinesShowTheServersFigures()
    {
        QFETCH(double, expenses);
        QFETCH(QString, total);
        QFETCH(bool, red);
        QFETCH(QString, figures);
        // The fields not named here keep their defaults, which is where the zero capital and
        // income come from. A balance of -1 cannot be worked out from either row's expenses, so it
        // must be shown as the server gave it.
        const FinanceRow row {
            .label = QStringLiteral("Slides"), .expenses = expenses, .balance = -1
        };
        // The card has no parent widget here, so the pointer has to delete it.
        std::unique_ptr<QWidget> totals(makeFinanceTotalsCard(row));
        QLabel *amount = label(totals.get(), "totalExpenses");
        QCOMPARE(amount->text(), total);
        QCOMPARE(amount->palette().color(QPalette::WindowText),
            red ? ThemeColors::danger : ThemeColors::onSurface);
        const auto line = financeLineShape();
        QCOMPARE(line.subtitle(row).constFirst().text, figures);
        // The result is dereferenced at once, so the shape must supply an amount for this row.
        const admin_person_card::Amount balance = *line.endAmount(row);
        QCOMPARE(balance.text, QStringLiteral("-TZS 1"));
        QCOMPARE(balance.color, ThemeColors::danger);
    }
};

ZELQA_TEST(FinanceScreenTest);
#include "finance_screen_test.moc"
