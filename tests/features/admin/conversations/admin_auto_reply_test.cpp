/*
 * Checks the auto-reply settings screen from load to save over a fake server. Loaded builds on
 * Served, which registers the answers to the GET and the PUT, and then shows the screen. Tests
 * that use the fields first wait for isWaiting() to turn false, because the fields are there only
 * after a successful load. Saving is judged by the errors on the fields, the number of PUTs and
 * the body of the last one.
 */
#include "features/admin/conversations/admin_auto_reply_screen.h"
#include "features/admin/conversations/conversation_fixtures.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

namespace admin_auto_reply_test {

// The settings stand at the top level of the reply, with no "data" object around them.
const Json kSettings = { { "enabled", true }, { "minutes", 30 }, { "message", "Hello {name}" } };

/// A server that answers the load with `reply`. A base, so its answers are in place before
/// the screen's first request can reach it.
struct Served
{
    explicit Served(const Json &reply)
    {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/auto-reply"),
            FakeReply::json(reply));
        // Accepts a save whatever its body holds. Its message differs from the notice the test
        // expects, so the two cannot be confused.
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/chat/auto-reply"),
            FakeReply::json({ { "message", "Saved." } }));
    }

    // Being in the base, it is also destroyed after the screen of Loaded, so the server outlives
    // the screen that talks to it.
    TestApp app;
};

/// The screen over that server.
struct Loaded : Served
{
    explicit Loaded(const Json &reply)
        : Served(reply)
    {
        screen.show();
    }

    // Counts the PUTs alone; the load's GET goes to the same path and must not be mixed in.
    [[nodiscard]] int saves() const
    {
        return int(
            app.server.requests(QStringLiteral("PUT"), QStringLiteral("/admin/chat/auto-reply"))
                .size());
    }

    AdminAutoReplyScreen screen;
};

class AdminAutoReplyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadFillsTheForm_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("message");

        // A reply without any keys gives the defaults: switched off, 10 minutes, no message.
        QTest::newRow("defaults") << Json::object() << false << "10"
                                  << "";
        // A null counts as a missing value, so the default of 10 applies here too.
        QTest::newRow("null minutes") << Json { { "minutes", nullptr } } << false << "10"
                                      << "";
        QTest::newRow("set") << kSettings << true << "30"
                             << "Hello {name}";
        // The minutes may come as text or as a number. "45" is shown as it came, while the real
        // 12.0 in the next row keeps its decimal and is shown as "12.0".
        QTest::newRow("minutes sent as text") << Json { { "minutes", "45" } } << false << "45"
                                              << "";
        QTest::newRow("minutes sent as a real") << Json { { "minutes", 12.0 } } << false << "12.0"
                                                << "";
    }

    void loadFillsTheForm()
    {
        QFETCH(Json, reply);
        QFETCH(bool, on);
        QFETCH(QString, minutes);
        QFETCH(QString, message);

        Loaded loaded(reply);
        QTRY_VERIFY(!loaded.screen.isWaiting());
        QCOMPARE(loaded.screen.toggle()->isChecked(), on);
        QCOMPARE(loaded.screen.minutesField()->text(), minutes);
        QCOMPARE(loaded.screen.messageField()->text(), message);
    }

    // One row is refused by the server, the other succeeds with a message of the wrong type. The
    // first shows the server's own words, the second a general text.
    void aLoadThatFailsShowsWhyWithoutAForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("error");

        QTest::newRow("refused") << 403 << Json { { "message", "Not allowed." } } << "Not allowed.";
        QTest::newRow("malformed")
            << 200 << Json { { "message", 5 } } << "Something went wrong. Please try again.";
    }

    void aLoadThatFailsShowsWhyWithoutAForm()
    {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, error);

        // Set up by hand because Served takes no status, and the refused row needs 403.
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/chat/auto-reply"),
            FakeReply::json(reply, status));
        AdminAutoReplyScreen screen;
        QTRY_COMPARE(screen.recordView()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(screen.recordView()->errorText(), error);
        QVERIFY(screen.isWaiting() && !screen.messageField()); // nothing to save
    }

    // Both limits are allowed: 1 and 1440 are sent, 0 and 1441 are refused. Spaces around the
    // number are dropped, so " 15 " is sent as 15.
    void saveChecksItsFields_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sent"); // -1: nothing sent
        QTest::addColumn<QString>("minutesError");
        QTest::addColumn<QString>("messageError");

        const QString wait = QStringLiteral("Waiting time must be 1 to 1440 minutes.");
        const QString write = QStringLiteral("Write the auto-reply message.");
        QTest::newRow("0") << "0"
                           << "Hi" << -1 << wait << "";
        QTest::newRow("1") << "1"
                           << "Hi" << 1 << ""
                           << "";
        QTest::newRow("1440") << "1440"
                              << "Hi" << 1440 << ""
                              << "";
        QTest::newRow("1441") << "1441"
                              << "Hi" << -1 << wait << "";
        QTest::newRow("spaces around") << " 15 "
                                       << "Hi" << 15 << ""
                                       << "";
        QTest::newRow("letters") << "ten"
                                 << "Hi" << -1 << wait << "";
        // Both fields are wrong here, but checking stops at the minutes, so the message shows no
        // error yet.
        QTest::newRow("empty, with an empty message: the first failure only")
            << ""
            << "" << -1 << wait << "";
        // Blanks and line breaks alone count as an empty message.
        QTest::newRow("blank message") << "15"
                                       << "   \n " << -1 << "" << write;
    }

    void saveChecksItsFields()
    {
        QFETCH(QString, minutes);
        QFETCH(QString, message);
        QFETCH(int, sent);
        QFETCH(QString, minutesError);
        QFETCH(QString, messageError);

        Loaded loaded(kSettings);
        QTRY_VERIFY(!loaded.screen.isWaiting());
        // The loaded settings have it switched on. Turning it off shows that the body carries what
        // the form holds now, not what was loaded.
        loaded.screen.toggle()->setChecked(false);
        loaded.screen.minutesField()->setText(minutes);
        loaded.screen.messageField()->setText(message);
        loaded.screen.form().submit();
        // Read straight after submit(), so the checks have to finish before it returns.
        QCOMPARE(loaded.screen.minutesField()->error(), minutesError);
        QCOMPARE(loaded.screen.messageField()->error(), messageError);
        if (sent < 0) {
            QCOMPARE(loaded.saves(), 0);
            return;
        }
        QTRY_COMPARE(loaded.saves(), 1);
        // The minutes go out as a number although they were typed as text, and the message goes
        // out trimmed.
        QCOMPARE(loaded.app.server.lastRequest().json(),
            (Json { { "enabled", false }, { "minutes", sent },
                { "message", message.trimmed().toStdString() } }));
        // The reply has to be in before the notice is looked for, so the form must first have
        // stopped being busy.
        QTRY_VERIFY(!loaded.screen.form().isBusy());
        QCOMPARE(conversation_fixtures::notices(&loaded.screen),
            QStringList { QStringLiteral("Auto-reply settings saved.") });
    }

    void theMessageStopsAtItsLimit()
    {
        Loaded loaded(kSettings);
        QTRY_VERIFY(!loaded.screen.isWaiting());
        QPlainTextEdit *area = loaded.screen.messageField()->textArea();
        // The text is set in one go, 20 characters over the limit, so the limit has to hold for
        // more than single key presses. What is left fills the counter to "1000/1000".
        area->setPlainText(QString(AdminAutoReplyScreen::kMaxMessage + 20, u'a'));
        QCOMPARE(area->toPlainText().size(), AdminAutoReplyScreen::kMaxMessage);
        QVERIFY(loaded.screen.findChild<QLabel *>(QStringLiteral("messageCounter"))->text()
            == QStringLiteral("1000/1000"));
    }
};

// Stands inside the namespace because the class does; the moc output is included after the
// namespace has closed.
ZELQA_TEST(AdminAutoReplyTest);

} // namespace admin_auto_reply_test
#include "admin_auto_reply_test.moc"
