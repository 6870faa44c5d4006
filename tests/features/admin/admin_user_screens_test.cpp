/*
 * Checks the admin user list, its search, the card initials and the account detail page with
 * scripted replies. A typed search goes through a debounce timer into adminUsersSearchProvider,
 * and the list request follows from there; the provider lives in the app's container, so it
 * outlasts a screen. A status change runs from the button through a confirmation sheet to a POST,
 * and a success reloads both the detail and the list. As those two pages load from the same
 * server, that test counts requests by method and path.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/users/admin_user_card_delegate.h"
#include "features/admin/users/admin_user_detail_screen.h"
#include "features/admin/users/admin_users_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace admin_user_screens_test {

// One account for the list and the detail page. Only the first subscription has an end date, the
// order's status differs from its display_status, and there is no role, so each of these cases
// shows up in the tests.
const Json kAmina = { { "id", 7 }, { "name", "Amina Mushi" }, { "email", "amina@example.com" },
    { "status", "active" }, { "orders_count", 2 }, { "active_subscriptions_count", 1 },
    { "subscriptions",
        { { { "product", "Code Helper" }, { "status", "active" }, { "ends_at", "2027-11-11" } },
            { { "product", "Image Studio" }, { "status", "expired" } } } },
    { "orders",
        { { { "id", 1002 }, { "title", "Image Studio" }, { "order_number", "ORD-1002" },
            { "status", "pending" }, { "display_status", "awaiting_review" } } } } };

/// The application's navigator with a first page, for screens that open others.
struct Shown
{
    // Registers the navigator for the whole application, gives it a first page for others to stack
    // on, and shows it at a fixed size so that mouse clicks reach laid-out widgets.
    Shown()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 900);
        navigator.show();
    }
    // Runs before the navigator member is destroyed, so the application is not left with a pointer
    // to a dead navigator.
    ~Shown() { setAppNavigator(nullptr); }

    // Looks through every notice label on display for one with exactly this text, so an earlier
    // notice does not get in the way. Tests poll it, because the notice comes after the reply.
    [[nodiscard]] bool noticeShown(const QString &text) const
    {
        const auto labels = navigator.findChildren<QLabel *>(QStringLiteral("noticeText"));
        return std::any_of(
            labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == text; });
    }

    /// Presses `button` of the confirmation sheet that is open.
    void answer(const char *button)
    {
        // The sheet has to be open already, as this does not wait for it. A failed QVERIFY returns
        // from this helper, not from the calling test.
        BottomSheet *sheet = navigator.findChild<BottomSheet *>();
        QVERIFY(sheet);
        // The button is looked up by its object name, such as "promptConfirm", not by its text.
        QTest::mouseClick(sheet->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
    }

    Navigator navigator;
};

// Gives one "title|status" entry for each card with this object name, for example "Image
// Studio|expired". It takes the card's first label as the title and needs a status badge in each
// card.
QStringList texts(QWidget *root, const char *cardName)
{
    QStringList shown;
    for (auto *card : root->findChildren<QuibCard *>(QLatin1String(cardName))) {
        const auto labels = card->findChildren<QLabel *>();
        shown << labels.first()->text() + u'|' + card->findChild<QuibStatusBadge *>()->status();
    }
    return shown;
}

// Counts one endpoint alone: a load of /admin/users/7 does not add to /admin/users. The cast to
// int matches the literals, since QCOMPARE wants the same type on both sides.
int count(TestApp &app, const char *method, const char *path)
{
    return int(app.server.requests(QLatin1String(method), QLatin1String(path)).size());
}

} // namespace admin_user_screens_test

using namespace admin_user_screens_test;

// Only the status test needs Shown, because it stacks pages and a sheet; the others show a single
// screen on its own.
class AdminUserScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchAsksOnceTypingPauses()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users"),
            FakeReply::json({ { "data", { kAmina } } }));
        auto *screen = new AdminUsersScreen;
        screen->show();
        QTRY_COMPARE(app.server.requestCount(), 1);
        QTRY_VERIFY(screen->list());
        QCOMPARE(screen->model()->rowCount(), 1);

        AdminSearchField *field = screen->searchField();
        // Checked before the timer is restarted below, since start(0) also changes the interval.
        QCOMPARE(field->debounceTimer()->interval(), 350);
        QTest::keyClicks(field, QStringLiteral("ami"));
        QVERIFY(field->debounceTimer()->isActive());
        QCOMPARE(app.server.requestCount(), 1); // nothing while typing
        // Makes the timer fire on the next pass of the event loop instead of after 350 ms, which
        // keeps the test quick.
        field->debounceTimer()->start(0);
        QTRY_COMPARE(app.server.requestCount(), 2);
        QCOMPARE(
            app.server.lastRequest().queryValue(QStringLiteral("search")), QStringLiteral("ami"));

        // With the text selected, the typed blanks replace "ami" instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("   "));
        field->debounceTimer()->start(0);
        QTRY_COMPARE(app.server.requestCount(), 3);
        // The search parameter is left out altogether, not sent empty.
        QVERIFY(app.server.lastRequest().query.isEmpty()); // blanks are no search
        QCOMPARE(app.container.read(adminUsersSearchProvider), QString());

        // Sets the search from outside the field, then opens a new screen. Its field must start
        // with the provider's value, or the list would be filtered by a word that nobody sees.
        app.container.set(adminUsersSearchProvider, QStringLiteral("ami"));
        delete screen;
        AdminUsersScreen again;
        QCOMPARE(again.searchField()->text(), QStringLiteral("ami")); // what filters the list
    }

    void avatarShowsTheInitial_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("name") << "amina"
                              << "A";
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("accented") << "émile"
                                  << "É";
    }

    void avatarShowsTheInitial()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(AdminUserCardDelegate::initialOf(name), initial);
    }

    // The account without a role reads as Member. A role the server sends is shown as it is.
    void detailShowsTheAccount_data()
    {
        QTest::addColumn<Json>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("button"); // empty: none

        Json suspended = kAmina;
        suspended["status"] = "suspended";
        suspended["role"] = "Tutor";
        // An admin gets no status button, so this page offers no way to suspend one.
        Json admin = { { "id", 7 }, { "name", "Juma" }, { "is_admin", true } };
        // Only a JSON true makes an admin; the number 1 leaves the account a plain member with a
        // button.
        Json adminByOne = { { "id", 7 }, { "name", "Juma" }, { "is_admin", 1 } };
        QTest::newRow("active member") << kAmina << "Member"
                                       << "Suspend user";
        QTest::newRow("suspended, with a role") << suspended << "Tutor"
                                                << "Reactivate user";
        QTest::newRow("admin") << admin << "Admin"
                               << "";
        QTest::newRow("1 is no admin flag") << adminByOne << "Member"
                                            << "Suspend user";
    }

    void detailShowsTheAccount()
    {
        QFETCH(Json, user);
        QFETCH(QString, role);
        QFETCH(QString, button);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users/7"),
            FakeReply::json({ { "data", user } }));
        AdminUserDetailScreen screen(7);
        screen.resize(800, 900);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.title(), QStringLiteral("User"));
        QStringList rows;
        for (auto *row : screen.findChildren<AdminRow *>()) {
            rows << row->captionLabel()->text();
        }
        // All six rows appear even for the admin records, which have no email, status or counts.
        QCOMPARE(
            rows, (QStringList { "Name", "Email", "Role", "Status", "Orders", "Active subs" }));
        // Index 2 is the Role row, as the order checked just above guarantees.
        QCOMPARE(screen.findChildren<AdminRow *>()[2]->valueLabel()->text(), role);
        // A missing button reads as an empty text, which equals the "" of the admin row.
        QCOMPARE(screen.statusButton() ? screen.statusButton()->text() : QString(), button);
    }

    void detailListsSubscriptionsAndOrders()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users/7"),
            FakeReply::json({ { "data", kAmina } }));
        AdminUserDetailScreen screen(7);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        // The end date is added only where the subscription has one; the second card shows the
        // bare product name.
        QCOMPARE(texts(&screen, "subscription"),
            (QStringList { "Code Helper · ends 2027-11-11|active", "Image Studio|expired" }));
        // The order's own status, not the one it is displayed with.
        QCOMPARE(texts(&screen, "order"), QStringList { "Image Studio · ORD-1002|pending" });
    }

    // The notice column has two uses. In the refused row it is also the message the server sends,
    // which the page must pass on word for word; in the done row the page shows its own text.
    void statusChangeAsksThenReloads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("reply"); // 0: no request expected
        QTest::addColumn<QString>("notice");

        QTest::newRow("declined") << QByteArray("promptCancel") << 0 << "";
        QTest::newRow("done") << QByteArray("promptConfirm") << 200 << "User updated.";
        QTest::newRow("refused") << QByteArray("promptConfirm") << 422
                                 << "You cannot suspend this account.";
    }

    void statusChangeAsksThenReloads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, reply);
        QFETCH(QString, notice);

        TestApp app;
        Shown shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users"),
            FakeReply::json({ { "data", { kAmina } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/users/7"),
            FakeReply::json({ { "data", kAmina } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/users/7/status"),
            reply == 200 ? FakeReply::json({ { "message", "Done" } })
                         : FakeReply::json({ { "message", notice.toStdString() } }, reply));
        // The list is opened first and stays beneath the detail page, so that its reload can be
        // counted too.
        auto *list = new AdminUsersScreen;
        shown.navigator.open(list);
        QTRY_VERIFY(list->list());
        auto *screen = new AdminUserDetailScreen(7);
        shown.navigator.open(screen);
        QTRY_VERIFY(screen->statusButton());

        QTest::mouseClick(screen->statusButton(), Qt::LeftButton);
        QVERIFY(!screen->statusButton()->isBusy()); // not while asking
        shown.answer(answer.constData());
        if (reply == 0) {
            // Waits until the sheet is gone before checking that no request was made.
            QTRY_VERIFY(!shown.navigator.findChild<BottomSheet *>());
            QCOMPARE(count(app, "POST", "/admin/users/7/status"), 0);
            return;
        }
        QTRY_COMPARE(count(app, "POST", "/admin/users/7/status"), 1);
        // The account is active, so the button asks for the opposite status.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/users/7/status"))
                .first()
                .json(),
            Json({ { "status", "suspended" } }));
        QTRY_VERIFY(shown.noticeShown(notice));
        // The button is asked for anew on each try, and null is allowed for, because a reload may
        // replace the page's content.
        QTRY_VERIFY(screen->statusButton() && !screen->statusButton()->isBusy());
        // Each page has loaded once on opening. A success adds one more load to both, which makes
        // 2; a refusal changed nothing on the server and leaves them at 1.
        const int reloads = reply == 200 ? 2 : 1;
        QTRY_COMPARE(count(app, "GET", "/admin/users/7"), reloads);
        QTRY_COMPARE(count(app, "GET", "/admin/users"), reloads);
    }
};

ZELQA_TEST(AdminUserScreensTest);
#include "admin_user_screens_test.moc"
