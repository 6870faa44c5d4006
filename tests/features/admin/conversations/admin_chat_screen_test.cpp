/*
 * Drives the admin inbox screen against a fake server and checks it from three sides: the rows in
 * its model, the providers in the app container, and the requests the server recorded. The tests
 * that show the screen create the TestApp first, register the answer for GET /admin/chat, and only
 * then build the screen, because it loads without being asked. The QTRY_ checks wait for an answer
 * to come back, while the plain ones demand that a change has happened by the time the click or
 * key press returns. The last test needs no screen and checks a card's text helpers on plain
 * records.
 */
#include "data/admin/admin_repository.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/conversations/admin_chat_screen.h"
#include "features/admin/conversations/conversation_card.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace admin_chat_screen_test {

/// Two pages of conversations per status; the status's first id is 100 times its place.
FakeReply inboxPage(const RecordedRequest &request)
{
    const QString status = request.queryValue(QStringLiteral("status"));
    const int page = request.queryValue(QStringLiteral("page")).toInt();
    // Gives each combination its own ids: "all" page 1 yields 100 and 101, "all" page 2 yields 102
    // and 103, and "unread" page 1 yields 200 and 201. A status other than "all" starts at 200.
    const qint64 base = (status == QLatin1String("all") ? 100 : 200) + (page - 1) * 2;
    // Counts are given for three statuses and left out for the rest, which lets a test see both
    // kinds of chip. The last page is 2 whatever the status, so page 1 leaves more to load and
    // page 2 does not.
    return FakeReply::json({ { "data",
                                 { { { "id", base }, { "user_name", "A" } },
                                     { { "id", base + 1 }, { "user_name", "B" } } } },
        { "meta",
            { { "counts", { { "all", 4 }, { "unread", 2 }, { "online", 0 } } },
                { "current_page", page }, { "last_page", 2 } } } });
}

// Reads the ids in model order, so comparing the list also catches rows that are doubled, missing
// or out of order. It relies on each row holding an AdminConversation, since the record is
// dereferenced directly.
QList<qint64> idsOf(const AdminChatScreen &screen)
{
    QList<qint64> ids;
    for (int row = 0; row < screen.model()->rowCount(); ++row) {
        ids << recordAt<AdminConversation>(screen.model()->index(row, 0))->id;
    }
    return ids;
}

// Keeps the bar's own order, which the tests also use when they pick a chip by position.
QStringList chipTexts(const AdminChatScreen &screen)
{
    QStringList texts;
    for (QAbstractButton *chip : screen.statusBar()->chips()) {
        texts << chip->text();
    }
    return texts;
}

// QTest runs the private slots as tests and feeds a slot from the one with the same name plus
// "_data". Because Q_OBJECT stands in a .cpp file, the .moc include at the end is needed for the
// class to link.
class AdminChatScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipsCountAndAFilterDropsFurtherPages()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"), &inboxPage);
        AdminChatScreen screen;
        screen.show();
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 100, 101 }));
        // A status missing from the server's counts shows its bare name, while a count of zero is
        // still written out, as in "Online now 0".
        QCOMPARE(chipTexts(screen),
            (QStringList { "All 4", "Unread 2", "Awaiting reply", "Replied", "Online now 0" }));

        QTest::mouseClick(screen.loadMoreButton(), Qt::LeftButton);
        // The second page is added below the first. As it is page 2 of 2, the button must then
        // disappear.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 100, 101, 102, 103 }));
        QVERIFY(!screen.loadMoreButton()->isVisibleTo(&screen));

        QTest::mouseClick(screen.statusBar()->chips().at(1), Qt::LeftButton);
        // Read without waiting: the click itself has to store the status, before a reply can
        // arrive.
        QCOMPARE(
            app.container.read(adminChatStatusProvider), std::optional(QStringLiteral("unread")));
        // The exact list shows that the four earlier rows were replaced and not added to. The new
        // filter also starts at page 1 again, which brings the load button back.
        QTRY_COMPARE(idsOf(screen), (QList<qint64> { 200, 201 }));
        QVERIFY(screen.loadMoreButton()->isVisibleTo(&screen));
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("page")), QStringLiteral("1"));
    }

    void searchOnEnterAndItsClearButton()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminChatScreen screen;
        screen.show();
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(screen.emptyLabel()->text(), QStringLiteral("No conversations yet."));

        AdminSearchField *field = screen.searchField();
        // The blanks around the word are there on purpose: what gets stored and sent below is the
        // trimmed "amina".
        QTest::keyClicks(field, QStringLiteral("  amina "));
        QVERIFY(!screen.clearSearchAction()->isVisible()); // typed, not stored
        QCOMPARE(app.server.requestCount(), 1);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(app.container.read(adminChatSearchProvider), QStringLiteral("amina"));
        QVERIFY(screen.clearSearchAction()->isVisible());
        QTRY_COMPARE(app.server.requestCount(), 2);
        QCOMPARE(
            app.server.lastRequest().queryValue(QStringLiteral("search")), QStringLiteral("amina"));
        // The server's reply is as empty as before. The wording differs because a search is now
        // set.
        QTRY_COMPARE(screen.emptyLabel()->text(),
            QStringLiteral("No conversations match.\nTry another tab, period or search."));

        // One trigger has to empty the field, reset the stored search, hide the action and load
        // again.
        screen.clearSearchAction()->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(app.container.read(adminChatSearchProvider), QString());
        QVERIFY(!screen.clearSearchAction()->isVisible());
        QTRY_COMPARE(app.server.requestCount(), 3);
        // Asks for the list of values to prove that the parameter is left out altogether; an empty
        // "search=" would still count as one value.
        QVERIFY(app.server.lastRequest().queryValues(QStringLiteral("search")).isEmpty());

        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(app.container.read(adminChatSearchProvider), QString()); // blanks search nothing
    }

    void periodSheetStoresTheChoice()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat"),
            FakeReply::json({ { "data", Json::array() } }));
        AdminChatScreen screen;
        screen.resize(700, 700);
        screen.show();
        QCOMPARE(screen.periodChip()->text(), QStringLiteral("Any time"));

        // The order of the rounds matters: the second proves that "Any time" removes a stored
        // period only because the first has stored "7d".
        for (const auto &[row, stored, label] :
            { std::tuple { "period:7d", std::optional(QStringLiteral("7d")), "Last 7 days" },
                std::tuple { "period:any", std::optional<QString>(), "Any time" } }) {
            screen.pickPeriod();
            BottomSheet *sheet = nullptr;
            // The assignment sits inside the retried condition, so the lookup repeats until the
            // sheet exists and its pointer is kept for the lines below.
            QTRY_VERIFY((sheet = screen.window()->findChild<BottomSheet *>()));
            auto *choice = sheet->findChild<QAbstractButton *>(QLatin1String(row));
            QVERIFY(choice);
            choice->click();
            QTRY_COMPARE(app.container.read(adminChatPeriodProvider), stored);
            QCOMPARE(screen.periodChip()->text(), QLatin1String(label));
            // Waits until the sheet is gone, as the next round's lookup could otherwise find the
            // old one.
            QTRY_VERIFY(!screen.window()->findChild<BottomSheet *>());
        }
        // The opening load and the two choices make three requests, and the last one must carry no
        // period value.
        QTRY_VERIFY(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/chat")).size() >= 3);
        QCOMPARE(app.server.lastRequest().queryValue(QStringLiteral("period")), QString());
    }

    void tileTexts_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("last"); // "-" for none
        QTest::addColumn<bool>("fromTeam");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("preview");

        // With no message to show, the preview falls back to the member's email address.
        QTest::newRow("none unread, no message") << 0 << "-" << false << ""
                                                 << "a@x.tz";
        QTest::newRow("99") << 99 << "Hi" << false << "99"
                            << "Hi";
        // 99 is the highest number written out; from 100 on the pill reads "99+".
        QTest::newRow("100") << 100 << "Hi" << false << "99+"
                             << "Hi";
        QTest::newRow("the team's own") << 0 << "Done" << true << ""
                                        << "You: Done";
    }

    void tileTexts()
    {
        QFETCH(int, unread);
        QFETCH(QString, last);
        QFETCH(bool, fromTeam);
        QFETCH(QString, pill);
        QFETCH(QString, preview);

        // The "-" of the data table becomes an absent message here. The fields must be named in
        // the order of their declaration, and those left out keep their defaults.
        AdminConversation row { .id = 1,
            .userEmail = QStringLiteral("a@x.tz"),
            .unread = unread,
            .lastMessage = last == QLatin1String("-") ? std::nullopt : std::optional(last),
            .lastFromAdmin = fromTeam };
        QCOMPARE(conversation_card::unreadText(row.unread), pill);
        QCOMPARE(conversation_card::previewOf(row), preview);
    }
};

ZELQA_TEST(AdminChatScreenTest);

} // namespace admin_chat_screen_test
#include "admin_chat_screen_test.moc"
