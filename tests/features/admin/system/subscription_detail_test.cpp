/*
 * Tests the admin page of a single subscription: the facts it lists and the actions that extend,
 * suspend or revoke it. Most tests start from a small fixture that opens subscription 7 on a
 * navigator and lets the fake server answer with a status that a test can change. An action then
 * runs from button to prompt to POST, and on success to a notice and a fresh load of the page. The
 * tests follow that path by comparing prompt texts, request bodies and request counts, including
 * the cases where nothing may be sent.
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/subscriptions/admin_subscription_detail_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <memory>

namespace subscription_detail_test {

const QString kOne = QStringLiteral("/admin/subscriptions/7");

// Reads the facts card as "caption=value" strings, in the order in which findChildren returns the
// rows. A missing card gives an empty list, and each row must have a value label.
QStringList subscriptionRows(const AdminSubscriptionDetailScreen &screen)
{
    QStringList rows;
    if (auto *card = screen.findChild<QuibCard *>(QStringLiteral("subscriptionFacts"))) {
        for (const AdminRow *row : card->findChildren<AdminRow *>()) {
            rows << row->captionLabel()->text() + u'=' + row->valueLabel()->text();
        }
    }
    return rows;
}

// Gives an empty string while there is no badge, so a polling comparison can simply try again
// instead of reading through a null pointer.
QString statusOf(const AdminSubscriptionDetailScreen &screen)
{
    auto *badge = screen.findChild<QuibStatusBadge *>(QStringLiteral("subscriptionStatus"));
    return badge ? badge->status() : QString();
}

/// A detail page of subscription 7, shown, with `status` until an action changes it.
struct ShownDetail
{
    explicit ShownDetail(TestApp &app, ShownNavigator &shown)
    {
        // The handler copies the shared pointer instead of capturing this, so it stays valid when
        // the fixture is gone. Member initializers run before the constructor body, so status
        // already points to its number here.
        app.server.on(QStringLiteral("GET"), kOne, [status = status](const RecordedRequest &) {
            return FakeReply::json({ { "data",
                { { "id", 7 }, { "product", "Code Helper" },
                    { "status", status->load() == 0 ? "active" : "suspended" } } } });
        });
        screen = new AdminSubscriptionDetailScreen(7);
        shown.navigator.open(screen);
        // The tests press the page's buttons straight after construction, so the page has to be
        // loaded by then.
        QTRY_VERIFY(screen->extendButton());
    }

    // Handed to the navigator when opened; this struct never deletes it.
    AdminSubscriptionDetailScreen *screen = nullptr;
    /// 0 active, 1 suspended; read by the server's thread, which may outlive this.
    std::shared_ptr<std::atomic<int>> status = std::make_shared<std::atomic<int>>(0);
};

} // namespace subscription_detail_test

using namespace subscription_detail_test;

class SubscriptionDetailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsShowOnlyWhatIsThere_data()
    {
        QTest::addColumn<Json>("subscription");
        QTest::addColumn<QStringList>("rows");
        // The customer row is the one that stays without data, showing a dash; the others are left
        // out.
        QTest::newRow("nothing but an id") << Json { { "id", 7 } } << QStringList { "Customer=—" };
        // Zero days left is a value and must show as "Days left=0". A check that treats 0 as
        // missing would drop the row.
        QTest::newRow("in full") << Json { { "id", 7 }, { "customer_name", "Amina" },
            { "customer_email", "amina@x.test" }, { "plan", "Gold" }, { "order_number", "ORD-9" },
            { "start_date", "2025-01-01" }, { "expiry_date", "2025-03-01" },
            { "days_remaining", 0 } }
                                 << QStringList { "Customer=Amina", "Email=amina@x.test",
                                        "Plan=Gold", "Order=ORD-9", "Started=2025-01-01",
                                        "Expires=2025-03-01", "Days left=0" };
    }

    void rowsShowOnlyWhatIsThere()
    {
        QFETCH(Json, subscription);
        QFETCH(QStringList, rows);
        TestApp app;
        app.server.on(QStringLiteral("GET"), kOne, FakeReply::json({ { "data", subscription } }));
        AdminSubscriptionDetailScreen screen(7);
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(subscriptionRows(screen), rows);
    }

    void extendSendsOnlyAWholeNumberAboveZero_data()
    {
        QTest::addColumn<QString>("typed"); // "-": the field as it opens
        QTest::addColumn<QString>("sent"); // "-": nothing
        // Leaves the field alone, so the prompt's own suggestion of 30 days is what gets sent.
        QTest::newRow("as it opens") << "-"
                                     << "30";
        QTest::newRow("blanks around") << " 12 "
                                       << "12";
        QTest::newRow("zero") << "0"
                              << "-";
        QTest::newRow("negative") << "-2"
                                  << "-";
        QTest::newRow("letters") << "abc"
                                 << "-";
        QTest::newRow("empty") << ""
                               << "-";
        // One more than the largest signed 64-bit number. It must be rejected as unreadable, not
        // wrapped round to a negative or cut down to the maximum.
        QTest::newRow("2^63") << "9223372036854775808"
                              << "-";
        // The upper bound itself is still accepted, so there is no smaller limit on the client's
        // side.
        QTest::newRow("the largest whole number") << "9223372036854775807"
                                                  << "9223372036854775807";
    }

    void extendSendsOnlyAWholeNumberAboveZero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TestApp app;
        ShownNavigator shown;
        // Registered for the rejected inputs too, so a request sent by mistake would be answered
        // and recorded like a good one.
        app.server.on(QStringLiteral("POST"), kOne + QStringLiteral("/extend"),
            FakeReply::json({ { "message", "Not shown." } }));
        ShownDetail detail(app, shown);
        QTest::mouseClick(detail.screen->extendButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        auto *field = shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"));
        QCOMPARE(field->text(), QStringLiteral("30"));
        QCOMPARE(field->captionLabel()->text(), QStringLiteral("Days"));
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Extend subscription"));
        // A dash is a marker in the table and is never typed into the field.
        if (typed != QLatin1String("-")) {
            field->setText(typed);
        }
        shown.answer("promptConfirm");
        // Loads so far, so that the reload after an extension shows up as exactly one more.
        const int loads = int(app.server.requests(QStringLiteral("GET"), kOne).size());
        if (sent == QLatin1String("-")) {
            QCOMPARE(app.server.requests(QStringLiteral("POST"), kOne + QStringLiteral("/extend"))
                         .size(),
                0);
            // A rejected input must not leave the button looking busy, as no reply will come to
            // reset it.
            QVERIFY(!detail.screen->extendButton()->isBusy());
            return;
        }
        // The notice is built from the number as sent, not as typed: " 12 " gives "Extended by 12
        // days."
        const QString notice = QStringLiteral("Extended by ") + sent + QStringLiteral(" days.");
        QTRY_VERIFY(shown.noticeShown(notice));
        const auto posts
            = app.server.requests(QStringLiteral("POST"), kOne + QStringLiteral("/extend"));
        QCOMPARE(posts.size(), 1);
        // The days travel as a JSON number, so the text "12" in the body would not match.
        QCOMPARE(posts.constFirst().json(), Json({ { "days", sent.toLongLong() } }));
        QTRY_COMPARE(int(app.server.requests(QStringLiteral("GET"), kOne).size()), loads + 1);
        QTRY_VERIFY(!detail.screen->extendButton()->isBusy());
    }

    void aRefusedExtendAsksAgainHoldingTheDays()
    {
        TestApp app;
        ShownNavigator shown;
        // The 422 refuses any number of days, so the test can use 400, which the page itself
        // accepts.
        app.server.on(QStringLiteral("POST"), kOne + QStringLiteral("/extend"),
            FakeReply::json({ { "message", "Too many days." } }, 422));
        ShownDetail detail(app, shown);
        QTest::mouseClick(detail.screen->extendButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->setText("400");
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Too many days.")));
        // After the refusal the prompt is open again. It must hold the refused 400, not the 30 it
        // first opens with, so that the number can be corrected.
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<FormField *>(QStringLiteral("promptField"))->text(),
            QStringLiteral("400"));
        // The page is idle while the prompt waits for a new number.
        QVERIFY(!detail.screen->extendButton()->isBusy());
        shown.answer("promptCancel");
    }

    void suspendAndRevokeAskWithTheirOwnWords_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        // The button is named after the action, but the request, the title and the notice use the
        // resulting state: pressing "suspend" sends "suspended".
        QTest::newRow("suspend") << "suspend"
                                 << "suspended"
                                 << "This changes the subscription status.";
        QTest::newRow("revoke") << "revoke"
                                << "revoked"
                                << "The customer loses access and the account is released.";
    }

    void suspendAndRevokeAskWithTheirOwnWords()
    {
        QFETCH(QString, button);
        QFETCH(QString, state);
        QFETCH(QString, message);
        TestApp app;
        ShownNavigator shown;
        ShownDetail detail(app, shown);
        // Registered after the fixture because the handler needs its status. That is early enough,
        // as the request goes out only once the prompt is confirmed.
        app.server.on(QStringLiteral("POST"), kOne + QStringLiteral("/state"),
            [status = detail.status](const RecordedRequest &) {
                *status = 1;
                return FakeReply::json({ { "message", "Not shown." } });
            });
        // The table holds the button's object name, so one test body serves both actions.
        auto *press = detail.screen->findChild<QuibButton *>(button);
        QTest::mouseClick(press, Qt::LeftButton);
        QTRY_VERIFY(shown.prompt());
        QCOMPARE(shown.prompt()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Set to \"") + state + QStringLiteral("\"?"));
        QCOMPARE(
            shown.prompt()->findChild<QLabel *>(QStringLiteral("promptMessage"))->text(), message);
        QCOMPARE(shown.prompt()->findChild<QuibButton *>(QStringLiteral("promptConfirm"))->text(),
            QStringLiteral("Confirm"));
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Subscription ") + state + u'.'));
        const auto posts
            = app.server.requests(QStringLiteral("POST"), kOne + QStringLiteral("/state"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.constFirst().json(), Json({ { "state", state.toStdString() } }));
        // The fake server knows only active and suspended, so "suspended" is right in the revoke
        // row as well. Since "revoked" was sent there, this also shows that the badge follows the
        // reloaded reply and not the state the page asked for.
        QTRY_COMPARE(statusOf(*detail.screen), QStringLiteral("suspended"));
    }

    void cancelSendsNothing()
    {
        TestApp app;
        ShownNavigator shown;
        ShownDetail detail(app, shown);
        QTest::mouseClick(detail.screen->revokeButton(), Qt::LeftButton);
        shown.answer("promptCancel");
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), kOne + QStringLiteral("/state")).size(), 0);
        // A cancelled prompt must leave the button ready for another try.
        QVERIFY(detail.screen->revokeButton()->isEnabled());
    }

    void aFailedSuspendLeavesTheButtonsEnabled()
    {
        TestApp app;
        ShownNavigator shown;
        // This reply leaves the fixture's status alone, so any load would still say "active".
        app.server.on(QStringLiteral("POST"), kOne + QStringLiteral("/state"),
            FakeReply::json({ { "message", "Already revoked." } }, 422));
        ShownDetail detail(app, shown);
        const int loads = int(app.server.requests(QStringLiteral("GET"), kOne).size());
        QTest::mouseClick(detail.screen->suspendButton(), Qt::LeftButton);
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Already revoked.")));
        // The extend button serves as the sign that the action is over, although suspend was
        // pressed. The other two are checked only after that.
        QTRY_VERIFY(!detail.screen->extendButton()->isBusy());
        QVERIFY(detail.screen->suspendButton()->isEnabled());
        QVERIFY(detail.screen->revokeButton()->isEnabled());
        // A refusal changes nothing on the server, so the page must not load again and the badge
        // keeps its old status.
        QCOMPARE(int(app.server.requests(QStringLiteral("GET"), kOne).size()), loads);
        QCOMPARE(statusOf(*detail.screen), QStringLiteral("active"));
    }
};

ZELQA_TEST(SubscriptionDetailTest);
#include "subscription_detail_test.moc"
