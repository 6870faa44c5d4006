/*
 * Drives the live-class admin tab and the admin screen of one live room against a fake server, and
 * checks both what the widgets show and which requests went out. A test first registers the
 * server's answers, then opens the widget through the navigator, because opening it starts the
 * first read. The open helpers wait until that read has settled, so the checks after them can look
 * at finished widgets. Data-driven tests pair a "_data" slot with the slot of the same name, which
 * runs once per row with a new server and navigator. Later steps wait for request counts or view
 * states, since replies arrive asynchronously.
 */
#include "features/admin/admin_row.h"
#include "features/admin/learning/learning_live_tab.h"
#include "features/admin/learning/live_chat_list.h"
#include "features/admin/learning/live_room_admin_screen.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/plain_text_view.h"

#include <QLabel>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace learning_live_test {

using namespace learning_fixtures;

// The ids in these paths are tied to the helpers below: 7 is the room that openRoom opens, and 2
// is the id of the first message in roomWithChat. Changing one side alone leaves a test waiting
// for a request that goes to another path.
const QString kLive = QStringLiteral("/admin/learning/live");
const QString kRoom = QStringLiteral("/admin/learning/live/7");
const QString kMessage = QStringLiteral("/admin/learning/live/7/messages/2");

// Gathers the text of every label at any depth below `root`, hidden labels included, because
// findChildren does not look at visibility. A text found here is therefore built, but not proven
// to be visible. `root` must not be null.
QStringList liveTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        texts.append(label->text());
    }
    return texts;
}

QStringList badges(QWidget *root)
{
    QStringList texts;
    for (QuibBadge *badge : root->findChildren<QuibBadge *>()) {
        texts.append(badge->text());
    }
    return texts;
}

// Opens the tab and waits for its data, so the answer for kLive must be registered before the
// call. A test that expects an error has to open the tab itself.
LearningLiveTab *openLive(ShownNavigator &shown)
{
    auto *tab = new LearningLiveTab;
    shown.navigator.open(tab);
    // On failure QTRY_COMPARE leaves by a plain `return;`, which does not compile in a function
    // that returns a pointer. The lambda takes that return instead. A timeout is thus recorded as
    // a failure, but the function still goes on and hands back the tab.
    [&] { QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::data); }();
    return tab;
}

// Waits only until loading ends, so it serves replies that end in an error as well as those that
// end in data. A caller that needs data has to check for it.
LiveRoomAdminScreen *openRoom(ShownNavigator &shown)
{
    auto *screen = new LiveRoomAdminScreen(7);
    shown.navigator.open(screen);
    [&] { QTRY_VERIFY(screen->view().shown() != AsyncValueViewBase::Shown::loading); }();
    return screen;
}

/// The captions and values of the room card, as "Caption=value".
QStringList facts(QWidget *root)
{
    // Rows come in the order findChildren meets them, and callers compare the whole list, so a
    // missing, extra or moved row fails the comparison.
    QStringList rows;
    for (AdminRow *row : root->findChildren<AdminRow *>()) {
        rows.append(row->captionLabel()->text() + u'=' + row->valueLabel()->text());
    }
    return rows;
}

// Builds one chat message as the server sends it. Author, time and body are fixed, and tests rely
// on these exact values.
Json message(Json id, bool deleted = false)
{
    Json made = { { "user_name", "Amina" }, { "created_at", "2026-03-05T14:07:00Z" },
        { "deleted", deleted }, { "body", "Hello class" } };
    // A null id leaves the key out altogether instead of sending `"id": null`, which gives the
    // tests a message that cannot be addressed.
    if (!id.is_null()) {
        made["id"] = id;
    }
    return made;
}

/// Where row `row`'s remove button sits in the chat's viewport; empty when it has none.
QRect removeRect(const LiveChatList *chat, int row)
{
    // The first button of the row is taken to be the remove button. The check for an empty list
    // must stay, since constFirst() needs at least one element.
    const QList<QRect> buttons = chat->rowLayout(row).buttons;
    return buttons.isEmpty() ? QRect() : buttons.constFirst();
}

// A room with one chat message of each kind: row 0 is ordinary with id 2, row 1 is already
// deleted, and row 2 has no id. With `moderate` true, only row 0 can be removed. The reply has no
// attendances; a test that needs some adds them.
Json roomWithChat(bool moderate)
{
    return { { "room", { { "title", "AI Office Hours" }, { "status", "live" } } },
        { "messages", { message(2), message(3, true), message(Json()) } },
        { "can_moderate", moderate } };
}

} // namespace learning_live_test

using namespace learning_live_test;

// Covers the tab with the video server's state, the live rooms and the recent sessions: how it
// words partial replies, when it asks for a server check, and which cards open a room.
class LearningLiveTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Entries in `shownLines` must equal a label's full text, while those in `absentLines` are
    // prefixes that no label may start with. The prefix "• " therefore rules out every issue and
    // warning at once.
    void theServerCard_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QStringList>("shownLines");
        QTest::addColumn<QStringList>("absentLines");
        QTest::addColumn<QString>("badge");
        // An empty object is a valid reply: the title falls back to "Video server", both flags
        // read as no, and without a "check" nothing is said about whether the server answered.
        QTest::newRow("no provider")
            << Json::object() << QStringList { "Video server", "Recording: no · TURN: no" }
            << QStringList { "• ", "The video server" } << "Not configured";
        // Only a JSON true counts as yes: `recording` is true and gives "Recording: yes", while
        // `turn` is the number 1 and gives "TURN: no". Issues and warnings share the same bullet.
        QTest::newRow("configured, issues and warnings")
            << Json { { "provider",
                   { { "label", "Media" }, { "configured", true }, { "server_url", "wss://m" },
                       { "recording", true }, { "turn", 1 }, { "issues", { "No key" } },
                       { "warnings", { "Old" } } } } }
            << QStringList { "Media", "wss://m", "Recording: yes · TURN: no", "• No key", "• Old" }
            << QStringList { "The video server" } << "Configured";
        QTest::newRow("answered") << Json { { "check", { { "reachable", true } } } }
                                  << QStringList { "The video server answered." } << QStringList {}
                                  << "Not configured";
        QTest::newRow("did not answer")
            << Json { { "check", { { "reachable", false }, { "error", "refused" } } } }
            << QStringList { "The video server did not answer: refused" } << QStringList {}
            << "Not configured";
        // Without an "error" the line still ends in a reason, "unknown error", rather than
        // stopping after the colon.
        QTest::newRow("no error given")
            << Json { { "check", { { "reachable", false } } } }
            << QStringList { "The video server did not answer: unknown error" } << QStringList {}
            << "Not configured";
    }
    void theServerCard()
    {
        QFETCH(Json, reply);
        QFETCH(QStringList, shownLines);
        QFETCH(QStringList, absentLines);
        QFETCH(QString, badge);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kLive, FakeReply::json(reply));
        LearningLiveTab *tab = openLive(shown);
        const QStringList texts = liveTexts(tab);
        for (const QString &line : shownLines) {
            QVERIFY2(texts.contains(line), qPrintable(line));
        }
        for (const QString &start : absentLines) {
            QVERIFY2(std::none_of(texts.begin(), texts.end(),
                         [&](const QString &text) { return text.startsWith(start); }),
                qPrintable(start));
        }
        QCOMPARE(tab->findChild<QuibBadge *>(QStringLiteral("serverState"))->text(), badge);
        // None of the data rows sends "live" or "recent", so the texts for empty lists must appear
        // whatever the server card shows.
        QVERIFY(texts.contains(QStringLiteral("LIVE NOW (0)")));
        QVERIFY(texts.contains(QStringLiteral("No class is live right now.")));
        QVERIFY(texts.contains(QStringLiteral("No sessions yet.")));
    }

    // Follows the query through four reads. The first load and a refresh send none, the button
    // sends "check=1", and the refresh after it sends "check=1" again, so the tab remembers that
    // it was asked.
    void onceAskedEveryLoadChecks()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kLive, FakeReply::json(Json::object()));
        LearningLiveTab *tab = openLive(shown);
        QCOMPARE(app.server.requests(kGet, kLive).last().rawQuery, QString());
        tab->refresh();
        // The count has to be waited for before last() is read; until the second request arrives,
        // last() would still be the first one and the query check would prove nothing.
        QTRY_COMPARE(count(app.server, kGet, kLive), 2);
        QCOMPARE(app.server.requests(kGet, kLive).last().rawQuery, QString());
        // The button is looked up inside the loaded content, so the refresh must have put that
        // content back before findChild runs.
        QTRY_VERIFY(tab->body());
        QTest::mouseClick(
            tab->findChild<QuibButton *>(QStringLiteral("checkServer")), Qt::LeftButton);
        QTRY_COMPARE(count(app.server, kGet, kLive), 3);
        QCOMPARE(app.server.requests(kGet, kLive).last().rawQuery, QStringLiteral("check=1"));
        // Lets the checked read finish first, so that the fourth request can be put down to the
        // refresh that follows.
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::data);
        tab->refresh();
        QTRY_COMPARE(count(app.server, kGet, kLive), 4);
        QCOMPARE(app.server.requests(kGet, kLive).last().rawQuery, QStringLiteral("check=1"));
    }

    void onlyRoomsThatExistOpen()
    {
        TestApp app;
        ShownNavigator shown;
        // Four entries, of which one can open: the first live room has the numeric id 7, the
        // second has a text id, the first recent session belongs to a deleted room, and the second
        // names no room id.
        const Json reply = { { "live",
                                 { { { "id", 7 }, { "title", "Now" }, { "present", 2 },
                                       { "peak", 5 }, { "category", "Data" } },
                                     { { "id", "x" }, { "title", "No id" } } } },
            { "recent",
                { { { "room_id", 90 }, { "room_deleted", true }, { "room_title", "Gone" } },
                    { { "room_title", "No room id" } } } } };
        app.server.on(kGet, kLive, FakeReply::json(reply));
        app.server.on(kGet, kRoom, FakeReply::json(roomWithChat(false)));
        LearningLiveTab *tab = openLive(shown);
        const QStringList texts = liveTexts(tab);
        QVERIFY(texts.contains(QStringLiteral("LIVE NOW (2)")));
        // A missing host or start time is shown as a dash, but missing counts are left blank. That
        // is why the recent line has two spaces before "attended" and ends in a space after
        // "peak".
        QVERIFY(texts.contains(QStringLiteral("Host: — · Data")));
        QVERIFY(texts.contains(QStringLiteral("2 in the room now · peak 5 · since —")));
        QVERIFY(texts.contains(QStringLiteral("Host: — ·  attended · peak ")));
        QList<QuibCard *> cards = tab->findChildren<QuibCard *>(QStringLiteral("liveRoomCard"));
        // Live rooms and recent sessions use the same object name for their cards, so two of each
        // make 4.
        QCOMPARE(cards.size(), 4);
        QCOMPARE(std::count_if(
                     cards.begin(), cards.end(), [](QuibCard *card) { return card->isTappable(); }),
            1);
        // The first card is the live room with id 7. The read of kRoom afterwards shows that this
        // id was passed on to the opened screen.
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<LiveRoomAdminScreen *>(shown.navigator.top()));
        QTRY_COMPARE(count(app.server, kGet, kRoom), 1);
    }

    void aFailedReadOffersRetry()
    {
        TestApp app;
        ShownNavigator shown;
        // The reply holds both a general message and an error for a field. The tab is expected to
        // show the field's text, "Try later", and not "Down".
        app.server.on(kGet, kLive,
            FakeReply::json(
                { { "message", "Down" }, { "errors", { { "live", { "Try later" } } } } }, 422));
        auto *tab = new LearningLiveTab;
        shown.navigator.open(tab);
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(tab->errorText(), QStringLiteral("Try later"));
        // Answers the same route with a good reply from here on, so the retry can succeed where
        // the first read failed.
        app.server.on(kGet, kLive, FakeReply::json(Json::object()));
        QuibButton *retry = nullptr;
        for (QuibButton *button : tab->findChildren<QuibButton *>()) {
            if (button->text() == QStringLiteral("Retry")) {
                retry = button;
            }
        }
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::data);
    }

    // The request itself succeeds here, but "provider" is a string where an object is expected.
    // The tab must turn that into its error state, with a text that names the field.
    void anUnreadableReplyFailsInPlace()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kLive, FakeReply::json({ { "provider", "none" } }));
        auto *tab = new LearningLiveTab;
        shown.navigator.open(tab);
        QTRY_COMPARE(tab->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(tab->errorText().contains(QStringLiteral("provider")));
    }
};

// Covers the screen of one room: its facts, the people who came, and the chat with its removal
// flow, by mouse and by keyboard.
class LiveRoomAdminTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRoomCard_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QStringList>("rows");
        // Without a "session" the rows for start, end and people are left out, not shown empty.
        QTest::newRow("no session")
            << Json { { "room",
                   { { "title", "T" }, { "status", "ended" }, { "host_name", "Neema" },
                       { "category", "Data" } } } }
            << QStringList { "Status=Ended", "Host=Neema", "Category=Data" };
        // An empty status stays an empty value, and a null category drops its row. The unreadable
        // start time becomes a dash, and a session without an end counts as still live. Of three
        // attendances only the one with `present` true is here; the number 1 does not count, which
        // gives "1 here now · 3 came".
        QTest::newRow("still live, empty status")
            << Json { { "room", { { "status", "" }, { "category", nullptr } } },
                   { "session", { { "started_at", "bad" }, { "peak", 5 } } },
                   { "attendances",
                       { { { "present", true } }, { { "present", 1 } }, { { "name", "x" } } } } }
            << QStringList { "Status=", "Host=—", "Started=—", "Ended=Still live",
                   "People=1 here now · 3 came · peak 5" };
    }
    void theRoomCard()
    {
        QFETCH(Json, reply);
        QFETCH(QStringList, rows);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kRoom, FakeReply::json(reply));
        LiveRoomAdminScreen *screen = openRoom(shown);
        // openRoom also returns after a failed read, so this check keeps a parse error from
        // showing up only as a puzzling difference in the rows.
        QCOMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(facts(screen), rows);
    }

    void whoCame_data()
    {
        QTest::addColumn<Json>("person");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("hand");
        // 3660 seconds are one hour and 60 seconds, hence "1h 1m". The role "participant" adds
        // nothing to the name, whereas "host" in the next row does.
        QTest::newRow("a participant here")
            << Json { { "name", "Amina" }, { "role", "participant" }, { "total_seconds", 3660 },
                   { "join_count", 2 }, { "present", true }, { "hand_raised", true } }
            << "Amina" << QStringList { "1h 1m in the class · joined 2x · first —" } << "Here"
            << true;
        // Missing fields each have their own fallback: no total gives "0s", no join count leaves
        // "joined x" without a number, and no `present` gives the badge "Left".
        QTest::newRow("a removed host")
            << Json { { "name", "Neema" }, { "role", "host" }, { "removed", true },
                   { "removed_by", "Baraka" } }
            << "Neema (host)"
            << QStringList { "0s in the class · joined x · first —", "Removed by Baraka" } << "Left"
            << false;
        // A removal without a name is reported as plain "Removed", with no dangling "by".
        QTest::newRow("removed by nobody named")
            << Json { { "name", "Juma" }, { "role", "participant" }, { "removed", true } } << "Juma"
            << QStringList { "Removed" } << "Left" << false;
    }
    void whoCame()
    {
        QFETCH(Json, person);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, badge);
        QFETCH(bool, hand);
        TestApp app;
        ShownNavigator shown;
        // An empty room object is enough for the screen to load. Sending a single person makes the
        // lookups by object name below unambiguous.
        app.server.on(kGet, kRoom,
            FakeReply::json({ { "room", Json::object() }, { "attendances", { person } } }));
        LiveRoomAdminScreen *screen = openRoom(shown);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("attendeeName"))->text(), name);
        const QStringList texts = liveTexts(screen);
        for (const QString &line : lines) {
            QVERIFY2(texts.contains(line), qPrintable(line));
        }
        QVERIFY(badges(screen).contains(badge));
        // The raised hand is the icon font's glyph, drawn: an emoji may have no font to show it.
        auto *raised = screen->findChild<QLabel *>(QStringLiteral("raisedHand"));
        // The label exists only for a raised hand; it is not merely hidden otherwise. The pointer
        // can therefore be null, and the checks on it are guarded.
        QCOMPARE(raised != nullptr, hand);
        if (raised) {
            QVERIFY(!raised->pixmap().isNull());
            QCOMPARE(raised->toolTip(), QStringLiteral("Hand raised"));
        }
        QVERIFY(texts.contains(QStringLiteral("CLASS CHAT (0)")));
        QVERIFY(texts.contains(QStringLiteral("No messages.")));
    }

    void whoMayRemove_data()
    {
        QTest::addColumn<bool>("moderate");
        QTest::addColumn<QList<bool>>("removable");
        // The lists follow the rows of roomWithChat. Even a moderator gets no button for the
        // deleted message or for the one without an id.
        QTest::newRow("may moderate") << true << QList<bool> { true, false, false };
        QTest::newRow("may not") << false << QList<bool> { false, false, false };
    }
    // Checks that a row has a remove button exactly when it may be removed, and that the chat's
    // heading, count and accessible texts agree with the reply.
    void whoMayRemove()
    {
        QFETCH(bool, moderate);
        QFETCH(QList<bool>, removable);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kRoom, FakeReply::json(roomWithChat(moderate)));
        LiveRoomAdminScreen *screen = openRoom(shown);
        LiveChatList *chat = screen->chat();
        QVERIFY(chat);
        QVERIFY(liveTexts(screen).contains(QStringLiteral("CLASS CHAT (3)")));
        QCOMPARE(chat->accessibleName(), QStringLiteral("Class chat (3)"));
        QCOMPARE(int(chat->records().size()), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(!removeRect(chat, row).isEmpty(), removable[row]);
        }
        // The server sends 14:07 in UTC and the heading shows local time, so the expected text is
        // converted the same way. At UTC+3 both sides read 17:07, and the test passes in any time
        // zone.
        QCOMPARE(chat->records()[0].heading,
            QStringLiteral("Amina · ")
                + QDateTime(QDate(2026, 3, 5), QTime(14, 7), Qt::UTC)
                      .toLocalTime()
                      .toString(u"HH:mm"));
        QVERIFY(chat->records()[1].deleted);
        // For a deleted message the text given to screen readers must end in the removal note, so
        // the old body is not read out as its last line.
        QVERIFY(chat->model()
                    ->index(1, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral("\nMessage removed")));
    }

    void aMessageOpensAsSelectableText()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kRoom, FakeReply::json(roomWithChat(true)));
        LiveChatList *chat = openRoom(shown)->chat();
        // Aims at the second laid-out line of row 0 rather than at its remove button, which would
        // open the confirmation prompt instead.
        QTest::mouseClick(
            chat->viewport(), Qt::LeftButton, {}, chat->rowLayout(0).lines.at(1).center());
        auto *text = chat->findChild<PlainTextView *>(QStringLiteral("chatMessageText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Hello class"));
        QVERIFY(text->isReadOnly());
    }

    // Removal must work without a mouse: the button is exposed by name, can be focused with the
    // arrow key and is pressed with Return.
    void theRemoveButtonIsReachedFromTheKeyboard()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kRoom, FakeReply::json(roomWithChat(true)));
        LiveChatList *chat = openRoom(shown)->chat();
        QStringList names;
        for (int row = 0; row < 3; ++row) {
            // Each name is prefixed with its row, so one comparison proves both that row 0 has the
            // button and that rows 1 and 2 have none.
            for (const card_buttons::Placed &button :
                chat->buttonsOf(chat->model()->index(row, 0))) {
                names << QString::number(row) + u' ' + button.name;
            }
        }
        QCOMPARE(names, QStringList { QStringLiteral("0 Remove message") });
        // Focus and a current row come first, because the Right key moves to a button of the
        // current row. Index 0 is then that row's first button.
        chat->setFocus();
        chat->setCurrentIndex(chat->model()->index(0, 0));
        QTest::keyClick(chat, Qt::Key_Right);
        QCOMPARE(chat->focusedButton(), 0);
        QTest::keyClick(chat, Qt::Key_Return);
        QTRY_VERIFY(shown.prompt());
        shown.answer("promptCancel");
        QCOMPARE(count(app.server, kDelete, kMessage), 0);
    }

    void theChatsCardsLineUpWithTheOtherCards()
    {
        TestApp app;
        ShownNavigator shown;
        Json reply = roomWithChat(true);
        // The shared room has no attendances, so one is added to get an ordinary card to compare
        // with.
        reply["attendances"] = { { { "name", "Amina" } } };
        app.server.on(kGet, kRoom, FakeReply::json(reply));
        LiveRoomAdminScreen *screen = openRoom(shown);
        LiveChatList *chat = screen->chat();
        QList<QuibCard *> cards = screen->findChildren<QuibCard *>();
        QuibCard *came = nullptr;
        for (QuibCard *card : cards) {
            if (card->findChild<QLabel *>(QStringLiteral("attendeeName"))) {
                came = card;
            }
        }
        QVERIFY(came);
        const QRect first = chat->visualRect(chat->model()->index(0, 0));
        // visualRect is relative to the chat's viewport, while the other card has its own parent.
        // Both are mapped to the screen's coordinates before their edges are compared. Only left
        // and right matter, since the cards stand at different heights.
        const QRect card(chat->viewport()->mapTo(screen, first.topLeft()), first.size());
        const QRect other(came->mapTo(screen, QPoint()), came->size());
        QCOMPARE(card.left(), other.left());
        QCOMPARE(card.right(), other.right());
    }

    // `reads` counts all reads of the room, including the one made on opening. Cancelling leaves
    // it at 1, a successful removal loads the room again and makes it 2, and a refused one sends
    // the DELETE but stays at 1 and shows the server's message.
    void removing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("notice");
        QTest::newRow("cancelled") << false << 200 << 0 << 1 << QString();
        QTest::newRow("removed") << true << 200 << 1 << 2 << "Message removed.";
        QTest::newRow("refused") << true << 404 << 1 << 1 << "Gone already";
    }
    void removing()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(int, deletes);
        QFETCH(int, reads);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        app.server.on(kGet, kRoom, FakeReply::json(roomWithChat(true)));
        app.server.on(kDelete, kMessage,
            FakeReply::json(status == 200 ? Json { { "message", "Message removed." } }
                                          : Json { { "message", "Gone already" } },
                status));
        LiveRoomAdminScreen *screen = openRoom(shown);
        LiveChatList *chat = screen->chat();
        QTest::mouseClick(chat->viewport(), Qt::LeftButton, {}, removeRect(chat, 0).center());
        QTRY_VERIFY(shown.prompt());
        QVERIFY(
            liveTexts(shown.prompt())
                .contains(QStringLiteral("Hide this message from the class chat for everyone?")));
        shown.answer(confirm ? "promptConfirm" : "promptCancel");
        // The cancelled row expects no notice, so there is nothing to wait for in that case.
        if (!notice.isEmpty()) {
            QTRY_VERIFY(shown.noticeShown(notice));
        }
        QTRY_COMPARE(count(app.server, kDelete, kMessage), deletes);
        QTRY_COMPARE(count(app.server, kGet, kRoom), reads);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        // Counts once more after the view has settled on data, to catch an extra read that arrived
        // after the wait above had already been met.
        QCOMPARE(count(app.server, kGet, kRoom), reads);
        // lastBody also returns null when no request was sent, so the check for an empty body
        // means something only if a DELETE went out.
        if (deletes) {
            QVERIFY(lastBody(app.server, kDelete, kMessage).is_null());
        }
    }

    void removingLoadsTheRoomAgainBehindTheSpinner()
    {
        TestApp app;
        ShownNavigator shown;
        // The second read waits until the test has seen the spinner.
        auto released = std::make_shared<std::atomic<bool>>(false);
        // The handler holds its own shared references to both values, so they live as long as it
        // does. They are atomic because it waits while the test goes on, which puts the two on
        // different threads.
        auto reads = std::make_shared<std::atomic<int>>(0);
        app.server.on(kGet, kRoom, [released, reads](const RecordedRequest &) {
            // The first read makes the counter 1 and is answered at once; the second makes it 2
            // and waits. The wait ends after at most 1000 steps of 10 ms, about ten seconds, so a
            // failing test cannot block the server for good.
            if (++*reads > 1) {
                for (int wait = 0; wait < 1000 && !*released; ++wait) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            return FakeReply::json(roomWithChat(true));
        });
        app.server.on(kDelete, kMessage, FakeReply::json({ { "message", "Message removed." } }));
        LiveRoomAdminScreen *screen = openRoom(shown);
        LiveChatList *chat = screen->chat();
        QTest::mouseClick(chat->viewport(), Qt::LeftButton, {}, removeRect(chat, 0).center());
        shown.answer("promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Message removed.")));
        // Loading can be observed reliably here only because the second read is still held back.
        // Release it any earlier and the spinner could come and go unseen.
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::loading);
        *released = true;
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(count(app.server, kGet, kRoom), 2);
        QVERIFY(screen->view().hasRefresh()); // a room shown can be read again
    }

    void aReplyWithoutTheRoomFails()
    {
        TestApp app;
        ShownNavigator shown;
        // A well-formed reply with messages but no "room" must end in the error state, not in an
        // empty room card.
        app.server.on(kGet, kRoom, FakeReply::json({ { "messages", Json::array() } }));
        LiveRoomAdminScreen *screen = openRoom(shown);
        QCOMPARE(screen->view().shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!screen->view().errorText().isEmpty());
        // Read again only by opening the room again: no "Retry", no refresh.
        QVERIFY(!screen->findChild<QuibButton *>(QStringLiteral("retry")));
        QVERIFY(!screen->view().hasRefresh());
        // The refresh button is still part of the screen when refreshing is not offered, so it has
        // to be found and be hidden; its absence would fail the test too.
        auto *refresh = screen->findChild<QWidget *>(QStringLiteral("refreshButton"));
        QVERIFY(refresh && !refresh->isVisible());
    }
};

ZELQA_TEST(LearningLiveTabTest);
ZELQA_TEST(LiveRoomAdminTest);

#include "learning_live_test.moc"
