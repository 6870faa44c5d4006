/*
 * Checks the deleted-record, contact-message and activity screens, from the one-line texts on
 * their cards to opening and deleting entries. The text tests call the formatting functions
 * directly, while the screen tests load replies from a fake server and read the widgets back.
 * Opening goes through the list by keyboard, so list, navigator and detail page are exercised
 * together. The message tests share one helper that registers the replies and leaves the detail
 * page on top, and each of them must check for a failed start before using that page.
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/records/activity_log_screen.h"
#include "features/admin/records/contact_message_detail_screen.h"
#include "features/admin/records/contact_messages_screen.h"
#include "features/admin/records/deleted_record_detail_screen.h"
#include "features/admin/records/deleted_records_screen.h"
#include "features/admin/records/record_texts.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "system_fixtures.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/plain_text_view.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace records_screens_test {

using system_fixtures::requestsTo;
using system_fixtures::shownTexts;

const QString kMessages = QStringLiteral("/admin/contact-messages");
const QString kMessage = QStringLiteral("/admin/contact-messages/5");

/// "caption=value" for each AdminRow of the card named `card`.
QStringList rowsOf(QWidget *screen, const QString &card)
{
    QStringList rows;
    auto *found = screen->findChild<QuibCard *>(card);
    if (!found) {
        // A missing card is reported by name instead of as an empty list, because an empty list is
        // a valid result: a record without a snapshot has a card with no rows.
        return { QStringLiteral("no card ") + card };
    }
    for (AdminRow *row : found->findChildren<AdminRow *>()) {
        // Each row read here must have a value label; a row carrying only a badge would
        // dereference null.
        rows << row->captionLabel()->text() + u'=' + row->valueLabel()->text();
    }
    return rows;
}

/// The message list with the message open above it, in `page`.
void openMessage(
    TestApp &app, ShownNavigator &shown, ContactMessageDetailScreen *&page, int status = 200)
{
    // The text holds a line break, a tag and a link, so a view that interprets any of them gives a
    // different result from a plain one.
    const Json message = { { "id", 5 }, { "name", "Halima" }, { "email", "h@x.org" },
        { "message", "Line one\nline two <b>not bold</b> https://x.org" } };
    // The list reply wraps the message in an array of one, while the single page gets the object
    // itself.
    app.server.on(QStringLiteral("GET"), kMessages, FakeReply::json({ { "data", { message } } }));
    app.server.on(QStringLiteral("GET"), kMessage, FakeReply::json({ { "data", message } }));
    // The status affects the DELETE alone. With 200 the message is "Deleted."; with any other
    // value, such as 403, it is "Not yours.", and both loads still succeed.
    app.server.on(QStringLiteral("DELETE"), kMessage,
        FakeReply::json({ { "message", status == 200 ? "Deleted." : "Not yours." } }, status));
    auto *list = new ContactMessagesScreen;
    shown.navigator.open(list);
    QTRY_VERIFY(list->list());
    // Return acts on the current row, so the row has to be made current before the key is sent.
    list->list()->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list->list(), Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<ContactMessageDetailScreen *>(shown.navigator.top()));
    // The poll above has already proved the type, so the static cast is valid. Until this line the
    // caller's pointer keeps the null it started with.
    page = static_cast<ContactMessageDetailScreen *>(shown.navigator.top());
    QTRY_VERIFY(page->deleteButton());
}

} // namespace records_screens_test

using namespace records_screens_test;

class RecordsScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        // One object is filled step by step, and each row's text is formatted when the row is
        // added, so the order of assignments and rows matters. The first row sees it with nothing
        // set.
        DeletedRecordRow deleted;
        // A missing name becomes a dash, but a missing time leaves the separator standing, so the
        // line ends in a blank.
        QTest::newRow("deleted: nobody, no time") << record_texts::deletedLine(deleted) << "— · ";
        deleted.deletedBy = QStringLiteral("Juma");
        deleted.deletedAgo = QStringLiteral("2 days ago");
        QTest::newRow("deleted: who and when")
            << record_texts::deletedLine(deleted) << "Juma · 2 days ago";
        ContactMessageRow message;
        message.name = QStringLiteral("Halima");
        message.email = QStringLiteral("h@x.org");
        QTest::newRow("sender") << record_texts::senderLine(message) << "Halima · h@x.org";
        QTest::newRow("no subject") << message.shownSubject() << "(no subject)";
        ActivityRow entry;
        // An entry without an actor counts as the system. The empty entity disappears with its
        // separator, leaving "System · " and an empty time; with ORD-7 and "now" set, the line
        // becomes "System · ORD-7 · now".
        QTest::newRow("activity: the system, nothing else")
            << record_texts::activityLine(entry) << "System · ";
        entry.entity = QStringLiteral("ORD-7");
        entry.createdAgo = QStringLiteral("now");
        QTest::newRow("activity: with an entity")
            << record_texts::activityLine(entry) << "System · ORD-7 · now";
    }

    void cardLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void emptyListsSay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("text"); // empty: an empty area
        QTest::newRow("deleted records") << "/admin/deleted-records"
                                         << "deleted"
                                         << "Nothing has been deleted.";
        QTest::newRow("messages") << "/admin/contact-messages"
                                  << "messages"
                                  << "No messages.";
        QTest::newRow("activity") << "/admin/activity"
                                  << "activity"
                                  << "";
    }

    void emptyListsSay()
    {
        QFETCH(QString, path);
        QFETCH(QString, screen);
        QFETCH(QString, text);
        TestApp app;
        // Json::array() is spelled out because an empty pair of braces would make a null value,
        // not an empty list.
        app.server.on(QStringLiteral("GET"), path, FakeReply::json({ { "data", Json::array() } }));
        // Declared after the app, so the page is destroyed before it.
        std::unique_ptr<CardListPage> page;
        if (screen == QLatin1String("deleted")) {
            page = std::make_unique<DeletedRecordsScreen>();
        } else if (screen == QLatin1String("messages")) {
            page = std::make_unique<ContactMessagesScreen>();
        } else {
            // Any name other than the two above ends up here, so a new table row needs its own
            // branch.
            page = std::make_unique<ActivityLogScreen>();
        }
        page->show();
        // An empty list still counts as loaded data, not as a separate state of the view.
        QTRY_COMPARE(page->view().shown(), AsyncValueViewBase::Shown::data);
        auto *empty = page->findChild<QLabel *>(QStringLiteral("emptyText"));
        // A missing label and a hidden one both become an empty string, which is what the activity
        // row expects. The other rows need the label present and visible.
        QCOMPARE(empty && empty->isVisible() ? empty->text() : QString(), text);
    }

    void aDeletedRecordOpensWithItsSnapshot()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/deleted-records"),
            FakeReply::json({ { "data", { { { "id", 3 }, { "label", "Pen" } } } } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/deleted-records/3"),
            FakeReply::json({ { "data",
                { { "id", 3 }, { "entity", "product" }, { "label", "Pen" },
                    { "deleted_by", "Juma" },
                    { "snapshot",
                        { { "zeta", "z" }, { "price", 5.0 }, { "active", true },
                            { "link", "https://x.org" } } } } } }));
        auto *list = new DeletedRecordsScreen;
        shown.navigator.open(list);
        QTRY_VERIFY(list->list());
        list->list()->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list->list(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<DeletedRecordDetailScreen *>(shown.navigator.top()));
        auto *page = static_cast<DeletedRecordDetailScreen *>(shown.navigator.top());
        // The title is compared before the record has loaded, so it must not depend on the reply.
        QCOMPARE(page->title(), QStringLiteral("Deleted record"));
        QTRY_COMPARE(page->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(page->findChild<QuibTitle *>()->text(), QStringLiteral("Pen"));
        // The label serves as the heading and gets no row. The reply has no reason or time of
        // deletion, so no rows for them are expected either.
        QCOMPARE(rowsOf(page, QStringLiteral("deletedFacts")),
            (QStringList { "Type=product", "Deleted by=Juma" }));
        // The rows keep the order of the reply: an object type that sorted its keys would put
        // active first and fail. The number must also keep its decimal, "5.0" and not "5".
        QCOMPARE(rowsOf(page, QStringLiteral("snapshot")),
            (QStringList { "zeta=z", "price=5.0", "active=true", "link=https://x.org" }));
        // Record values come from outside, so each label must be set to plain text. Left to detect
        // the format, a QLabel could render markup found in a value.
        for (AdminRow *row : page->findChildren<AdminRow *>()) {
            QCOMPARE(row->valueLabel()->textFormat(), Qt::PlainText);
        }
    }

    void aRecordWithoutSnapshotShowsAnEmptyCard()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/deleted-records/3"),
            FakeReply::json({ { "data", { { "id", 3 }, { "reason", "Old" } } } }));
        DeletedRecordDetailScreen page(3);
        page.show();
        QTRY_COMPARE(page.view().shown(), AsyncValueViewBase::Shown::data);
        // The heading stays although the reply has no snapshot, and the comparison below proves
        // that the card exists too, since a missing one would give "no card snapshot".
        QVERIFY(shownTexts(&page).contains(QStringLiteral("SNAPSHOT")));
        QCOMPARE(rowsOf(&page, QStringLiteral("snapshot")), QStringList());
        QCOMPARE(
            rowsOf(&page, QStringLiteral("deletedFacts")), (QStringList { "Type=", "Reason=Old" }));
    }

    void aMessageShowsWholeAndPlain()
    {
        TestApp app;
        ShownNavigator shown;
        ContactMessageDetailScreen *page = nullptr;
        openMessage(app, shown, page);
        // A failed QTRY check inside openMessage returns from that helper alone, so without this
        // test the code below would go on with a page that may be null.
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(page->title(), QStringLiteral("Message"));
        QCOMPARE(page->findChild<QuibTitle *>()->text(), QStringLiteral("(no subject)"));
        QCOMPARE(rowsOf(page, QStringLiteral("sender")),
            (QStringList { "From=Halima", "Email=h@x.org" }));
        auto *text = page->findChild<PlainTextView *>(QStringLiteral("messageText"));
        QCOMPARE(text->text(), QStringLiteral("Line one\nline two <b>not bold</b> https://x.org"));
        QCOMPARE(text->lineHeight(), 1.5);
        QVERIFY(text->isReadOnly());
        // The address in the message must stay text; a view that turned it into a link would have
        // an anchor in its HTML.
        QVERIFY(!text->toHtml().contains(QStringLiteral("<a ")));
        QCOMPARE(requestsTo(app.server, "GET", kMessages), 1); // opening does not reload the list
    }

    void deletingAMessage()
    {
        TestApp app;
        ShownNavigator shown;
        ContactMessageDetailScreen *page = nullptr;
        openMessage(app, shown, page);
        if (QTest::currentTestFailed()) {
            return;
        }

        // Cancelled: nothing is sent.
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        // Answering the prompt also closes it, so the next click on the delete button starts with
        // a fresh one.
        shown.answer("promptCancel");
        // Confirmed empty: the reason is required, so the prompt stays open.
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.sheet());
        auto *reason = shown.sheet()->findChild<FormField *>(QStringLiteral("promptField"));
        // Three blanks must count as no reason, so this covers the trimming as well as the empty
        // check.
        reason->setText(QStringLiteral("   "));
        QTest::mouseClick(shown.sheet()->findChild<QuibButton *>(QStringLiteral("promptConfirm")),
            Qt::LeftButton);
        // Runs the pending events once, so a prompt that was about to close would be gone before
        // the next line looks for it.
        QTest::qWait(0);
        QVERIFY(shown.sheet());
        // Zero covers both attempts so far, the cancelled one and the one with a blank reason.
        QCOMPARE(requestsTo(app.server, "DELETE", kMessage), 0);

        // The prompt never closed, so the field found earlier is still the right one. The blanks
        // around the word must be gone from the request, whose body is compared with plain "spam".
        reason->setText(QStringLiteral("  spam  "));
        shown.answer("promptConfirm");
        QTRY_COMPARE(requestsTo(app.server, "DELETE", kMessage), 1);
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kMessage).first().json(),
            Json({ { "reason", "spam" } }));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Message deleted.")));
        // The detail page has been left by now, so its pointer is not used from here on.
        QTRY_VERIFY(qobject_cast<ContactMessagesScreen *>(shown.navigator.top()));
        // One load from opening the list plus one after the deletion.
        QTRY_COMPARE(requestsTo(app.server, "GET", kMessages), 2);
    }

    void aRefusedDeletionKeepsTheMessage()
    {
        TestApp app;
        ShownNavigator shown;
        ContactMessageDetailScreen *page = nullptr;
        // With 403 the helper sets up the same list and message, but the deletion is refused.
        openMessage(app, shown, page, 403);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.sheet());
        shown.sheet()
            ->findChild<FormField *>(QStringLiteral("promptField"))
            ->setText(QStringLiteral("spam"));
        // Refused, the prompt comes back holding the reason (see SystemRefusedPromptsTest).
        system_fixtures::pressInPrompt(shown.navigator, "promptConfirm");
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Not yours.")));
        // The notice may come before the action has fully ended, so the checks below wait until
        // the button is no longer busy.
        QTRY_VERIFY(!page->deleteButton()->isBusy());
        QCOMPARE(shown.navigator.top(), page);
        // Nothing was deleted, so the list behind the page still has just its first load.
        QCOMPARE(requestsTo(app.server, "GET", kMessages), 1);
        system_fixtures::pressInPrompt(shown.navigator, "promptCancel");
        QTRY_VERIFY(!system_fixtures::openPrompt(shown.navigator));
        // Still 1 after the second prompt is cancelled: the returned prompt does not send again by
        // itself.
        QCOMPARE(requestsTo(app.server, "DELETE", kMessage), 1);
    }
};

ZELQA_TEST(RecordsScreensTest);
#include "records_screens_test.moc"
