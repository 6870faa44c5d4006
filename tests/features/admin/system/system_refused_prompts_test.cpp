/*
 * Opens three admin pages over a fake server that refuses their one action, and checks that page
 * and prompt survive the refusal. The tag of the data row is the thread through the code: `open`
 * uses it to pick the replies and the page, `starter` to pick the button, so the strings must
 * agree in each place. The test waits for the record, asks, confirms, and then tells a resend from
 * a reload by counting requests. Rows with a typed text go through a second refusal and end by
 * cancelling.
 */
#include "features/admin/assets/admin_asset_detail_screen.h"
#include "features/admin/platform/admin_optimization_screen.h"
#include "features/admin/records/contact_message_detail_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "system_fixtures.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace refused_prompts_test {

using system_fixtures::openPrompt;
using system_fixtures::pressInPrompt;
using system_fixtures::requestsTo;

/// A page with one action the server refuses: where it is sent and the control that asks.
struct Opened
{
    // Stays null while `open` registers the replies and is set last, just before the page is
    // handed to the navigator.
    QWidget *page = nullptr;
    QString method;
    // In both delete rows this is the same text as `load`, so requests must be counted by method
    // as well as by path.
    QString path;
    /// The page's own load, which a refusal must not repeat.
    QString load;
};

/// Opens the page of `row` over a server that refuses its action with `refusal`.
Opened open(const QString &row, TestApp &app, ShownNavigator &shown, const FakeReply &refusal)
{
    Opened opened;
    if (row == QLatin1String("delete message")) {
        const Json message = { { "id", 5 }, { "name", "Halima" }, { "message", "Hello" } };
        opened = { nullptr, QStringLiteral("DELETE"), QStringLiteral("/admin/contact-messages/5"),
            QStringLiteral("/admin/contact-messages/5") };
        app.server.on(QStringLiteral("GET"), opened.load, FakeReply::json({ { "data", message } }));
    } else if (row == QLatin1String("reject a recommendation")) {
        // The single record is wrapped in an array further down: `{ recommendation }` inside the
        // braces becomes a list of one.
        const Json recommendation = { { "id", 12 }, { "table", "sessions" },
            { "status", "pending" }, { "can_run", true } };
        const Json state
            = { { "supported", true }, { "scan", { { "recommendations", { recommendation } } } } };
        opened = { nullptr, QStringLiteral("POST"), QStringLiteral("/admin/optimization/12/reject"),
            QStringLiteral("/admin/optimization") };
        app.server.on(QStringLiteral("GET"), opened.load, FakeReply::json({ { "data", state } }));
    } else {
        // Any tag other than the two above ends here, so a new row needs its own branch here, in
        // the second chain below and in `starter`.
        opened = { nullptr, QStringLiteral("DELETE"), QStringLiteral("/admin/assets/5"),
            QStringLiteral("/admin/assets/5") };
        // The list is answered too, because `can_manage` comes in its meta and not in the reply
        // for asset 5.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/assets"),
            FakeReply::json({ { "data", Json::array() }, { "meta", { { "can_manage", true } } } }));
        app.server.on(QStringLiteral("GET"), opened.load,
            FakeReply::json({ { "data", { { "id", 5 }, { "name", "Old VPS" } } } }));
    }
    app.server.on(opened.method, opened.path, refusal);
    // Made once the server answers: a page asks for its record as it is made.
    if (row == QLatin1String("delete message")) {
        opened.page = new ContactMessageDetailScreen(5);
    } else if (row == QLatin1String("reject a recommendation")) {
        opened.page = new AdminOptimizationScreen;
    } else {
        opened.page = new AdminAssetDetailScreen(5);
    }
    shown.navigator.open(opened.page);
    return opened;
}

/// The control that starts the action, once the page shows its record.
QAbstractButton *starter(const QString &row, QWidget *page)
{
    // The static casts rely on `page` having been made by `open` for the same `row`; a different
    // tag would give undefined behaviour.
    if (row == QLatin1String("delete message")) {
        return static_cast<ContactMessageDetailScreen *>(page)->deleteButton();
    }
    if (row == QLatin1String("reject a recommendation")) {
        // Looked up by object name, so the result is null as long as no such button exists.
        return page->findChild<QAbstractButton *>(QStringLiteral("reject"));
    }
    auto *asset = static_cast<AdminAssetDetailScreen *>(page);
    // Null until the record is shown, so a caller that polls cannot act on a page that is still
    // loading.
    return asset->view().shown() == AsyncValueViewBase::Shown::data ? asset->deleteButton()
                                                                    : nullptr;
}

// Gives null both when no prompt is open and when the open one has no text field, so it can be
// polled while a prompt comes and goes.
FormField *promptField(const ShownNavigator &shown)
{
    QWidget *prompt = system_fixtures::openPrompt(shown.navigator);
    return prompt ? prompt->findChild<FormField *>(QStringLiteral("promptField")) : nullptr;
}

} // namespace refused_prompts_test

using namespace refused_prompts_test;

class SystemRefusedPromptsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A refusal shows the server's words and leaves the page as it was; a prompt that took a
    // text opens again holding it as typed, and confirming sends it once more.
    void aRefusalKeepsWhatWasTyped_data()
    {
        QTest::addColumn<FakeReply>("refusal");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("typed"); // empty: a yes/no prompt
        QTest::addColumn<Json>("sent");
        // The outer blanks test two things at once: the reopened field must still hold them, while
        // the body sent carries the trimmed `spam from a bot`.
        QTest::newRow("delete message")
            << FakeReply::json({ { "message", "Not yours." } }, 403) << "Not yours."
            << "  spam from a bot  " << Json { { "reason", "spam from a bot" } };
        // These screens name a refusal by its first field message.
        QTest::newRow("reject a recommendation")
            << FakeReply::json({ { "message", "Invalid." },
                                   { "errors", { { "rejection_reason", { "Say why." } } } } },
                   422)
            << "Say why."
            << "kept for audits" << Json { { "rejection_reason", "kept for audits" } };
        // `sent` is a null value here because this row returns before any body is compared.
        QTest::newRow("delete an asset")
            << FakeReply::json({ { "message", "Still billed." } }, 409) << "Still billed."
            << "" << Json();
    }

    void aRefusalKeepsWhatWasTyped()
    {
        QFETCH(FakeReply, refusal);
        QFETCH(QString, notice);
        QFETCH(QString, typed);
        QFETCH(Json, sent);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        TestApp app;
        ShownNavigator shown;
        const Opened opened = open(row, app, shown, refusal);
        // Asked anew on each try, and the null check comes first because the button may not exist
        // yet.
        QTRY_VERIFY(starter(row, opened.page) && starter(row, opened.page)->isVisible());
        // Taken after the record is shown, so the opening load is part of the figure and only a
        // repeated one can change it.
        const int loads = requestsTo(app.server, "GET", opened.load);

        QTest::mouseClick(starter(row, opened.page), Qt::LeftButton);
        QTRY_VERIFY(openPrompt(shown.navigator));
        if (!typed.isEmpty()) {
            promptField(shown)->setText(typed);
        }
        pressInPrompt(shown.navigator, "promptConfirm");
        // The notice marks the refusal as handled; the exact counts below mean something only
        // after it.
        QTRY_VERIFY(shown.noticeShown(notice));
        QCOMPARE(requestsTo(app.server, qPrintable(opened.method), opened.path), 1);
        QCOMPARE(shown.navigator.top(), opened.page);
        QCOMPARE(requestsTo(app.server, "GET", opened.load), loads);
        // A yes/no prompt has no text to give back, so it stays closed and the row ends here.
        if (typed.isEmpty()) {
            QTRY_VERIFY(!openPrompt(shown.navigator));
            return;
        }
        QTRY_VERIFY(promptField(shown));
        QCOMPARE(promptField(shown)->text(), typed);

        pressInPrompt(shown.navigator, "promptConfirm");
        QTRY_COMPARE(requestsTo(app.server, qPrintable(opened.method), opened.path), 2);
        QCOMPARE(app.server.requests(opened.method, opened.path).last().json(), sent);
        // The second send is refused as well, so the prompt comes back once more and has to be
        // cancelled.
        QTRY_VERIFY(promptField(shown));
        pressInPrompt(shown.navigator, "promptCancel");
        QTRY_VERIFY(!openPrompt(shown.navigator));
    }
};

ZELQA_TEST(SystemRefusedPromptsTest);
#include "system_refused_prompts_test.moc"
