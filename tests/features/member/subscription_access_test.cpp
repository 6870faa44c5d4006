/*
 * Follows a subscription from its card in the list to the sheet with its login details. The first
 * tests read the list through its model, and a table then drives the sheet alone through the
 * replies the server may give. The last test joins the two: it taps a card, copies the text,
 * closes the sheet and taps again. The sheet starts out loading and settles as shown, empty or
 * failed, and its label and copy button depend on that state.
 */
#include "data/member/subscriptions_repository.h"
#include "features/subscriptions/subscription_access_sheet.h"
#include "features/subscriptions/subscription_card_delegate.h"
#include "features/subscriptions/subscriptions_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QTest>

using Json = nlohmann::ordered_json;
using State = SubscriptionAccessSheet::State;

// Lets the state be stored in a QVariant, which the test table needs for its column. It has to
// stand at file scope and before the first use.
Q_DECLARE_METATYPE(SubscriptionAccessSheet::State)

class SubscriptionAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listCardsReadTheirLines()
    {
        TestApp app;
        // The two records complement each other: the first has no product, the second has no plan,
        // status or expiry, so between them they show the filled and the default form of each
        // line.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/subscriptions"),
            FakeReply::json({ { "data",
                { { { "id", 9 }, { "plan", "Monthly" }, { "status", "expired" },
                      { "expiry_date", "12 Jun 2025" }, { "expires_in", "Expired" } },
                    { { "id", 10 }, { "product", "Writer" } } } } }));
        SubscriptionsScreen screen;
        screen.show();
        QTRY_VERIFY(screen.list());
        QCOMPARE(screen.title(), QStringLiteral("Subscriptions"));
        const QAbstractItemModel *model = screen.list()->model();
        // Copies the record out of the model. The pointer is used unchecked, which holds because
        // both rows are known to exist once the list is there.
        const Subscription first = *recordAt<Subscription>(model->index(0, 0));
        const Subscription second = *recordAt<Subscription>(model->index(1, 0));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("—"));
        QCOMPARE(first.plan.value_or(QString()), QStringLiteral("Monthly"));
        // The wording depends on the date alone: this subscription has expired, yet the line still
        // reads "Expires 12 Jun 2025". Without a date, as in the second record, the line is empty.
        QCOMPARE(
            SubscriptionCardDelegate::expiryText(first), QStringLiteral("Expires 12 Jun 2025"));
        QCOMPARE(second.status, QStringLiteral("active"));
        QVERIFY(!second.plan);
        QCOMPARE(SubscriptionCardDelegate::expiryText(second), QString());
        QCOMPARE(second.expiresIn, QString());
    }

    void emptyListSaysSo()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/subscriptions"),
            FakeReply::json({ { "data", Json::array() } }));
        SubscriptionsScreen screen;
        screen.show();
        // No subscriptions is a successful load, so the message belongs to the data view and not
        // to the error view.
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
            QStringLiteral("You have no subscriptions."));
    }

    void sheetShowsWhatTheServerGives_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<State>("state");

        // Inside the raw string `\n` is a JSON escape, so the parsed text has a real line break,
        // as the expected text below does.
        QTest::newRow("details") << QByteArray(R"({"data": {"credentials": "u: a\np: b"}})") << 200
                                 << State::shown;
        QTest::newRow("null") << QByteArray(R"({"data": {"credentials": null}})") << 200
                              << State::empty;
        // A missing key, null and an empty text all mean that there are no details to show, which
        // is not an error.
        QTest::newRow("no key") << QByteArray(R"({"data": {}})") << 200 << State::empty;
        QTest::newRow("empty text")
            << QByteArray(R"({"data": {"credentials": ""}})") << 200 << State::empty;
        // A value of the wrong type is a broken reply and must not be taken for "no details".
        QTest::newRow("not text") << QByteArray(R"({"data": {"credentials": 5}})") << 200
                                  << State::failed;
        QTest::newRow("data a list") << QByteArray(R"({"data": []})") << 200 << State::failed;
        // The server's own message is not shown here: the sheet gives the same general text for a
        // refusal as for a broken reply.
        QTest::newRow("refused") << QByteArray(R"({"message": "Inactive."})") << 403
                                 << State::failed;
    }

    void sheetShowsWhatTheServerGives()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(State, state);

        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/subscriptions/9"),
            FakeReply::json(Json::parse(reply.toStdString()), status));
        SubscriptionAccessSheet sheet(Subscription { 9, "Writer Pro" });
        // The reply cannot have been handled yet, as no events have run since the sheet was built.
        // The heading needs only the subscription, so it is there during loading as well.
        QCOMPARE(sheet.state(), State::loading);
        QCOMPARE(sheet.heading(), QStringLiteral("Writer Pro login"));
        // Waits for any final state and compares afterwards, so a wrong one is reported at once
        // instead of after a timeout.
        QTRY_VERIFY(sheet.state() != State::loading);
        QCOMPARE(sheet.state(), state);

        const QString expected = state == State::failed
            ? QStringLiteral("Could not load the login details. Try again.")
            : state == State::empty
            ? QStringLiteral("Login details show here while the subscription is active.")
            : QStringLiteral("u: a\np: b");
        // Each final state has a label with its own name, so finding it also proves which branch
        // was built.
        const char *name = state == State::failed ? "accessFailed"
            : state == State::empty               ? "accessEmpty"
                                                  : "credentials";
        auto *label = sheet.findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        QCOMPARE(label->text(), expected);
        // Only a sheet with details may offer the copy button; for the empty and failed states it
        // must not exist.
        QCOMPARE(bool(sheet.findChild<QuibButton *>(QStringLiteral("copyCredentials"))),
            state == State::shown);
    }

    void tappingACardOpensTheSheetWhoseCopyTakesTheWholeText()
    {
        TestApp app;
        // The record has nothing but an id, so its product falls back to "—" and the heading below
        // becomes "— login".
        app.server.on(QStringLiteral("GET"), QStringLiteral("/subscriptions"),
            FakeReply::json({ { "data", { { { "id", 9 } } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/subscriptions/9"),
            FakeReply::json({ { "data", { { "credentials", "user: amina\npass: s3cret\n" } } } }));
        QWidget window;
        window.resize(800, 600);
        auto *screen = new SubscriptionsScreen(&window);
        screen->resize(window.size());
        window.show();
        QTRY_VERIFY(screen->list());

        QListView *list = screen->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(0, 0)).center());
        SubscriptionAccessSheet *sheet = nullptr;
        // The assignment is repeated on each poll and leaves the pointer set once the sheet
        // exists. The search starts at the window because the sheet need not be a child of the
        // screen.
        QTRY_VERIFY((sheet = window.findChild<SubscriptionAccessSheet *>()));
        QVERIFY(BottomSheet::of(sheet));
        QCOMPARE(sheet->heading(), QStringLiteral("— login"));
        // The copy button exists only in this state, so the click below has to wait for it.
        QTRY_COMPARE(sheet->state(), State::shown);

        // Emptied first so that text left on the clipboard earlier cannot make the comparison
        // pass.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(
            sheet->findChild<QuibButton *>(QStringLiteral("copyCredentials")), Qt::LeftButton);
        // The text is copied exactly as sent, including the line break at its end; trimming it
        // would fail here.
        QCOMPARE(
            QGuiApplication::clipboard()->text(), QStringLiteral("user: amina\npass: s3cret\n"));
        auto *notice = window.findChild<QLabel *>(QStringLiteral("noticeText"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Copied."));
        QVERIFY(BottomSheet::of(sheet)); // stays open

        // The details go with the sheet; reopening asks the server again.
        QPointer<SubscriptionAccessSheet> closed(sheet);
        BottomSheet::closeSheetOf(sheet);
        // The guarded pointer turns null by itself when the sheet is destroyed. Polling allows the
        // destruction to come later than the call to close.
        QTRY_VERIFY(!closed);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(0, 0)).center());
        // One request for each opening makes two; a sheet that reused earlier details would leave
        // the count at 1.
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/subscriptions/9")).size(),
            2);
        // Takes the login text off the clipboard again so that it does not outlast the test.
        QGuiApplication::clipboard()->clear();
    }
};

ZELQA_TEST(SubscriptionAccessTest);
#include "subscription_access_test.moc"
