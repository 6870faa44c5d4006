/*
 * Checks the assistant screen from opening to deletion: which conversation it opens, what it
 * sends, how failures appear, and what happens when actions overlap. serve() sets up a working
 * server, and a test then replaces single routes to make them fail, wait or change their answer.
 * This has to be done before the screen is built, since it loads the index without being asked and
 * then opens the newest conversation or starts one. The tests wait for the data or error state, or
 * for an expected id or request, before they act, and then compare messages, ids and recorded
 * requests.
 */
#include "features/admin/admin_filter_bar.h"
#include "features/admin/assistant/ai_assistant_screen.h"
#include "features/admin/assistant/ai_bubble.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/markdown_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <atomic>
#include <future>

namespace ai_assistant_test {

// The index and the call that starts a conversation share this path; a single conversation lives
// below it, as in "/4".
const QString kBase = QStringLiteral("/admin/ai-assistant");

// An index entry's title, such as "Chat 4", differs from the titles the conversation routes give,
// so a test can tell which of the two the screen shows.
Json entry(qint64 id)
{
    return { { "id", id }, { "title", "Chat " + std::to_string(id) } };
}

// The one quick question is part of every index, so there is a chip to click whichever
// conversations are listed.
FakeReply index(Json conversations)
{
    return FakeReply::json({ { "data",
        { { "quick_questions", { { { "id", "q1" }, { "label", "Orders today?" } } } },
            { "conversations", std::move(conversations) } } } });
}

/// A server whose conversation 4 holds a question and its Markdown answer.
void serve(TestApp &app, Json conversations)
{
    // Tests that need another answer register the same method and path again after this call and
    // rely on the newer one taking effect.
    app.server.on(QStringLiteral("GET"), kBase, index(std::move(conversations)));
    app.server.on(QStringLiteral("GET"), kBase + QStringLiteral("/4"),
        FakeReply::json({ { "data",
            { { "title", "Orders" },
                { "messages",
                    { { { "role", "user" }, { "content", "Orders?" } },
                        { { "role", "assistant" },
                            { "content", "**12** [list](https://x.tz)" } } } } } } }));
    // A started conversation gets the id 9, which no index here lists, so an open id of 9 proves
    // that a new one was made.
    app.server.on(QStringLiteral("POST"), kBase, FakeReply::json({ { "data", { { "id", 9 } } } }));
    app.server.on(QStringLiteral("POST"), kBase + QStringLiteral("/4"),
        FakeReply::json({ { "data", { { "content", "Fine." } } } }));
}

// Puts role and text into one string, such as "user:Orders?", so one comparison covers both the
// speaker and the words.
QStringList shown(const AiAssistantScreen &screen)
{
    QStringList texts;
    for (const AiMessage &message : screen.messages()) {
        texts << message.role + u':' + message.content;
    }
    return texts;
}

// Counts requests for exactly this path: loading conversation 4 does not add to the count of the
// index.
int count(const TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

class AiAssistantTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensTheNewestOrStartsOne_data()
    {
        QTest::addColumn<Json>("conversations");
        QTest::addColumn<qint64>("open");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("messages");

        // The entry listed first is opened. Its title comes from the conversation's own reply,
        // "Orders", and not from the index, where it is "Chat 4".
        QTest::newRow("stored ones") << Json { entry(4), entry(2) } << qint64(4) << "Orders" << 2;
        // An empty index makes the screen start a conversation, hence the id 9 and no messages.
        QTest::newRow("none yet") << Json::array() << qint64(9) << "New chat" << 0;
    }

    void opensTheNewestOrStartsOne()
    {
        QFETCH(Json, conversations);
        QFETCH(qint64, open);
        QFETCH(QString, title);
        QFETCH(int, messages);

        TestApp app;
        serve(app, conversations);
        AiAssistantScreen screen;
        // Showing the screen is needed for the check of the introduction below, as a widget in a
        // hidden window does not report itself visible.
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.openId(), std::optional(open));
        QCOMPARE(screen.title(), title);
        QCOMPARE(int(screen.messages().size()), messages);
        QCOMPARE(screen.introduction()->isVisible(), messages == 0);
        // A conversation is created only when none was stored; opening one that exists must not
        // post anything.
        QCOMPARE(count(app, "POST", kBase), messages == 0 ? 1 : 0);
        if (messages > 0) {
            const auto bubbles = screen.findChildren<AiBubble *>();
            QCOMPARE(bubbles.size(), 2);
            // The question is plain text in a label. Only the answer is rendered as Markdown, with
            // links that do nothing and text that can be selected.
            QVERIFY(bubbles.at(0)->label() && !bubbles.at(0)->markdown());
            MarkdownView *answer = bubbles.at(1)->markdown();
            QVERIFY(answer && answer->options().inertLinks && answer->options().selectable);
        }
    }

    void aFailedStartOffersRetry()
    {
        TestApp app;
        std::atomic<bool> down { true };
        serve(app, Json { entry(4) });
        // Replaces the index answer set by serve() with one that follows the flag, so the same
        // route can fail first and work later.
        app.server.on(QStringLiteral("GET"), kBase, [&down](const RecordedRequest &) {
            return down ? FakeReply::json({ { "message", "Assistant is asleep." } }, 404)
                        : index(Json { entry(4) });
        });
        AiAssistantScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(screen.view().errorText(), QStringLiteral("Assistant is asleep."));
        auto *retry = screen.findChild<QuibButton *>(QStringLiteral("retry"));
        QVERIFY(retry);

        // The flag has to change before the click, as the retry asks the server again at once.
        down = false;
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.openId(), std::optional<qint64>(4));
    }

    void aLaterLoadEndsAFailedStart()
    {
        TestApp app;
        serve(app, Json::array());
        // The index keeps failing for the whole test, so the way out of the error is the new
        // conversation and not a retry.
        app.server.on(QStringLiteral("GET"), kBase,
            FakeReply::json({ { "message", "Assistant is asleep." } }, 404));
        AiAssistantScreen screen;
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::error);
        // Started from the error state: the data view must return once this succeeds, with the new
        // conversation open.
        screen.newConversation();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.openId(), std::optional<qint64>(9));
    }

    void whatIsSent_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Json>("body"); // null: nothing sent
        QTest::addColumn<QString>("kept");

        // A chip sends its label together with the question's id and leaves alone what the user
        // has typed so far.
        QTest::newRow("a chip") << "chip"
                                << "draft"
                                << Json { { "message", "Orders today?" }, { "question_id", "q1" } }
                                << "draft";
        // The outer blanks and the line break are trimmed before sending, and the field is
        // emptied.
        QTest::newRow("Enter") << "enter"
                               << "  How many users? \n"
                               << Json { { "message", "How many users?" } } << "";
        QTest::newRow("the send button") << "button"
                                         << "Hi" << Json { { "message", "Hi" } } << "";
        // The null body stands for no request; the key adds a line break to the text instead.
        QTest::newRow("Shift+Enter breaks the line") << "shift+enter"
                                                     << "Line one" << Json() << "Line one\n";
        // Text that is blank after trimming is not sent, and it stays in the field as typed.
        QTest::newRow("blank") << "enter"
                               << "  \n  " << Json() << "  \n  ";
    }

    void whatIsSent()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(Json, body);
        QFETCH(QString, kept);

        TestApp app;
        serve(app, Json { entry(4) });
        AiAssistantScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QPlainTextEdit *field = screen.composer()->field();
        field->setPlainText(typed);
        // Setting the text leaves the cursor at the start, where Shift+Enter would put its line
        // break before "Line one" and not after it.
        field->moveCursor(QTextCursor::End);
        field->setFocus();
        if (how == QLatin1String("chip")) {
            QTest::mouseClick(screen.chips()->chips().at(0), Qt::LeftButton);
        } else if (how == QLatin1String("button")) {
            QTest::mouseClick(screen.composer()->sendButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(field, Qt::Key_Return,
                how == QLatin1String("enter") ? Qt::NoModifier : Qt::ShiftModifier);
        }
        // Checked right after the input, so the field has to be emptied before the answer arrives.
        QCOMPARE(field->toPlainText(), kept);
        if (body.is_null()) {
            // The message count and the sending state together show that neither a request nor a
            // pending one came from the input.
            QCOMPARE(count(app, "POST", kBase + QStringLiteral("/4")), 0);
            QVERIFY(!screen.isSending());
            return;
        }
        QVERIFY(screen.isSending());
        // The chips are locked during a send, so a second question cannot be started with them.
        QVERIFY(!screen.chips()->isEnabled());
        QTRY_VERIFY(!screen.isSending());
        QCOMPARE(app.server.lastRequest().json(), body);
        // The first two messages are the stored ones of conversation 4. Skipping them leaves the
        // new question, in its trimmed form, and its answer.
        QCOMPARE(shown(screen).mid(2),
            (QStringList { "user:" + QString::fromStdString(body["message"].get<std::string>()),
                "assistant:Fine." }));
    }

    void aFailedSendBecomesAnErrorBubble_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("bubble");

        QTest::newRow("refused") << 429 << Json { { "message", "Too many questions." } }
                                 << "assistant:Error: Too many questions.";
        // When the error reply gives no message, the bubble falls back to a text with the status
        // code, here 418.
        QTest::newRow("no message")
            << 418 << Json::object() << "assistant:Error: Request failed (418).";
        // The status is a success, but "data" is a string and not an object, so the general error
        // text is shown.
        QTest::newRow("malformed") << 200 << Json { { "data", "Fine." } }
                                   << "assistant:Error: Something went wrong. Please try again.";
    }

    void aFailedSendBecomesAnErrorBubble()
    {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, bubble);

        TestApp app;
        serve(app, Json { entry(4) });
        app.server.on(
            QStringLiteral("POST"), kBase + QStringLiteral("/4"), FakeReply::json(reply, status));
        AiAssistantScreen screen;
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        screen.send(QStringLiteral("Orders?"));
        QTRY_VERIFY(!screen.isSending());
        // The question stays in the thread, and the failure follows it as a message of the
        // assistant.
        QCOMPARE(shown(screen).mid(2), (QStringList { "user:Orders?", bubble }));
        // A failure must unlock the chips just as a success does.
        QVERIFY(screen.chips()->isEnabled());
    }

    void aChatAskedForWhileLoadingStays_data()
    {
        QTest::addColumn<QString>("held"); // what the opening waits for when "New chat" comes
        QTest::newRow("the index") << kBase;
        QTest::newRow("the newest conversation") << kBase + QStringLiteral("/4");
    }

    void aChatAskedForWhileLoadingStays()
    {
        QFETCH(QString, held);
        TestApp app;
        serve(app, Json { entry(4) });
        // Declared after the app and before the screen, so it is destroyed while the server still
        // exists. Destroying it unfulfilled also ends the wait, which means a check that fails
        // early does not leave the handler blocked.
        std::promise<void> release;
        // The future is shared because a handler kept as a copyable function needs captures that
        // can be copied. The reply is built once, to match the route that is being held.
        app.server.on(QStringLiteral("GET"), held,
            [released = release.get_future().share(),
                reply = held == kBase ? index(Json { entry(4) })
                                      : FakeReply::json({ { "data", { { "title", "Orders" } } } })](
                const RecordedRequest &) {
                // Holds the answer back until the test releases it, for at most ten seconds.
                released.wait_for(std::chrono::seconds(10));
                return reply;
            });
        AiAssistantScreen screen;
        // Waits until the held request has reached the server, so that the new chat really is
        // asked for in the middle of the opening.
        QTRY_COMPARE(count(app, "GET", held), 1);
        screen.newConversation();
        QTRY_COMPARE(screen.openId(), std::optional<qint64>(9));

        // Now the late answer arrives. It belongs to conversation 4, and the checks below make
        // sure that it does not push aside the new chat with id 9.
        release.set_value();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.openId(), std::optional<qint64>(9));
        QCOMPARE(screen.title(), QStringLiteral("New chat"));
    }

    void deletingTheOpenConversationStartsOver()
    {
        TestApp app;
        std::atomic<bool> deleted { false };
        serve(app, Json { entry(4), entry(2) });
        // Before the deletion the index lists 4 and 2, afterwards just 2, which is what the screen
        // has to open next.
        app.server.on(QStringLiteral("GET"), kBase, [&deleted](const RecordedRequest &) {
            return deleted ? index(Json { entry(2) }) : index(Json { entry(4), entry(2) });
        });
        // The reply has no "messages" key; this reads as an empty conversation and not as an
        // error.
        app.server.on(QStringLiteral("GET"), kBase + QStringLiteral("/2"),
            FakeReply::json({ { "data", { { "title", "Payments" } } } }));
        app.server.on(QStringLiteral("DELETE"), kBase + QStringLiteral("/2"),
            FakeReply::json({ { "message", "Deleted." } }));
        app.server.on(QStringLiteral("DELETE"), kBase + QStringLiteral("/4"),
            [&deleted](const RecordedRequest &) {
                // Set by the DELETE of conversation 4 alone, so deleting conversation 2 leaves the
                // index unchanged.
                deleted = true;
                return FakeReply::json({ { "message", "Deleted." } });
            });
        AiAssistantScreen screen;
        QTRY_COMPARE(screen.openId(), std::optional<qint64>(4));

        screen.deleteConversation(2); // another one: the screen stays as it is
        QTRY_COMPARE(count(app, "DELETE", kBase + QStringLiteral("/2")), 1);
        // Lets queued events run first, so the next two lines can notice a reload that should not
        // have happened.
        QTest::qWait(0);
        QCOMPARE(count(app, "GET", kBase), 1);
        QCOMPARE(screen.openId(), std::optional<qint64>(4));

        // Deleting the open conversation loads the index again and opens the newest one left, here
        // 2.
        screen.deleteConversation(4);
        QTRY_COMPARE(screen.openId(), std::optional<qint64>(2));
        QCOMPARE(screen.title(), QStringLiteral("Payments"));
        QVERIFY(screen.messages().empty());
        // Asks for isHidden() because the screen is not shown in this test, and isVisible() would
        // be false either way.
        QVERIFY(!screen.introduction()->isHidden()); // shown again for an empty conversation
        // One load for the opening and one after conversation 4 was deleted; the deletion of
        // conversation 2 added none.
        QCOMPARE(count(app, "GET", kBase), 2);
    }
};

ZELQA_TEST(AiAssistantTest);

} // namespace ai_assistant_test
#include "ai_assistant_test.moc"
