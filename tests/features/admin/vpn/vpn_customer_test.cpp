/*
 * Drives the VPN customer screen in a window against scripted server replies, checking what it
 * shows and which requests it sends. Helpers build the customer JSON, register it for the GET and
 * open the page; tests then read its labels and card shapes, or press a button, answer the prompt
 * and inspect the recorded POST. Replies have to be registered before the page opens or the button
 * is pressed, since loading and sending start from there. A count of customer GETs tells whether
 * an action reloaded the page. Tests share only constants and helpers: the app, the window and the
 * replies are built anew inside each test.
 */
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_texts.h"
#include "support/app_window.h"
#include "support/held_reply.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/sheet_row.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>

namespace vpn_customer_test {

// The 42 here has to match the id in amina() and the one passed to VpnCustomerScreen; the 7 from
// subscription() likewise appears in the expected subscription paths.
const QString kCustomer = QStringLiteral("/admin/vpn/customers/42");
// A marker for answer(), not text to type. It is kept apart from the empty string, which means
// confirming the prompt with its field untouched.
const QString kCancel = QStringLiteral("<cancel>");
// Equals the message in the scripted POST replies, so finding it as a notice shows that the
// server's own text reached the user.
const QString kDone = QStringLiteral("Done it.");

// One subscription record, online and with 2 of 5 devices. Only the status varies, as it decides
// whether the card offers Suspend or Restore.
Json subscription(const char *status)
{
    return { { "id", 7 }, { "plan", "pro" }, { "status", status },
        { "expires_at", "2026-01-03T10:00:00" }, { "online", true }, { "devices", 2 },
        { "max_devices", 5 } };
}

// A full reply with one subscription and two plans. It holds no devices or invoices; a test that
// needs them adds the key to the result before opening the page.
Json customerReply(Json customer, const char *subscriptionStatus = "active")
{
    // One plan is active and one is not, so the same reply serves both giving a plan and finding
    // one that can't be chosen.
    const Json plans = { { { "code", "monthly" }, { "name", "Monthly" }, { "days", 30 },
                             { "is_active", true } },
        { { "code", "family" }, { "name", "Family" }, { "days", 365 }, { "is_active", false } } };
    return { { "customer", std::move(customer) },
        { "subscriptions", { subscription(subscriptionStatus) } }, { "plans", plans } };
}

Json amina(const char *status = "active")
{
    return { { "id", 42 }, { "email", "amina@example.com" }, { "name", "Amina" },
        { "status", status } };
}

/// The page in a window, its customer shown.
VpnCustomerScreen *openPage(TestApp &app, AppWindow &window, const Json &reply)
{
    // Registered before the page is built, so that its first load finds an answer.
    app.server.on(QStringLiteral("GET"), kCustomer, FakeReply::json(reply));
    auto *page = new VpnCustomerScreen(42);
    window.navigator.open(page);
    // QTRY_VERIFY leaves its function with a bare return on failure, which doesn't compile in one
    // that returns a pointer; the void lambda gives it a place to return from. The title label
    // marks the point where the customer has loaded.
    [&] { QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("vpnCustomerTitle"))); }();
    return page;
}

// Counts loads of the customer since the app was built: 1 after opening, 2 once an action has
// reloaded the page.
int customerReads(const TestApp &app)
{
    return int(app.server.requests(QStringLiteral("GET"), kCustomer).size());
}

QString rowValue(const QWidget *page, const QString &caption)
{
    for (const AdminRow *row : page->findChildren<AdminRow *>()) {
        if (row->captionLabel()->text() == caption) {
            return row->valueLabel() ? row->valueLabel()->text() : QStringLiteral("<view>");
        }
    }
    return QStringLiteral("<none>");
}

// Compares the whole text of a label, so a note that is merely part of a longer label doesn't
// count.
bool showsText(const QWidget *widget, const QString &text)
{
    const auto labels = widget->findChildren<QLabel *>();
    return std::any_of(
        labels.begin(), labels.end(), [&](const QLabel *label) { return label->text() == text; });
}

QuibButton *button(const QWidget *page, const QString &name)
{
    return page->findChild<QuibButton *>(name);
}

/// The label of a subscription card's button the tables name; empty for the page's own.
QString subscriptionButton(const QString &name)
{
    // These names exist only in the test tables. Cards are painted, not built from child widgets,
    // so their buttons are reached by label; the empty result tells callers to look up a
    // QuibButton by object name instead.
    if (name == QLatin1String("addDays")) {
        return QStringLiteral("Add days");
    }
    if (name == QLatin1String("suspendSubscription")) {
        return QStringLiteral("Suspend");
    }
    return name == QLatin1String("restoreSubscription") ? QStringLiteral("Restore") : QString();
}

// The cast is unchecked: T has to be the record type the column was made for, and its delegate an
// AdminCardDelegate of that type.
template <typename T> const AdminCardDelegate<T> &cardsOf(const AdminCardColumn<T> *column)
{
    return *static_cast<const AdminCardDelegate<T> *>(column->itemDelegate());
}

/// Presses `name`: a button of the page, or one painted on its first subscription's card.
void press(const VpnCustomerScreen *page, const QString &name)
{
    const QString label = subscriptionButton(name);
    if (label.isEmpty()) {
        QTest::mouseClick(button(page, name), Qt::LeftButton);
        return;
    }
    AdminCardColumn<VpnSubscription> *cards = page->subscriptionCards();
    // cardsOf() hands out a const delegate for reading, and pressing needs a mutable one. Index
    // (0, 0) is the first subscription, the only one in these replies.
    const_cast<AdminCardDelegate<VpnSubscription> &>(cardsOf(cards))
        .pressButton(cards->model()->index(0, 0), label);
}

/// Whether `name` (as press() finds it) takes a press now.
bool pressable(const VpnCustomerScreen *page, const QString &name)
{
    const QString label = subscriptionButton(name);
    if (label.isEmpty()) {
        // For a widget, being busy is what blocks a press; for a painted button below, it is the
        // enabled flag in its look.
        return !button(page, name)->isBusy();
    }
    AdminCardColumn<VpnSubscription> *cards = page->subscriptionCards();
    // Asks the shape for its buttons afresh on every call, so the answer follows the current state
    // and can be polled with QTRY_VERIFY.
    for (const admin_person_card::Button &shown :
        cardsOf(cards).shape().buttons(cards->records().at(0))) {
        if (shown.name == label) {
            return shown.look.enabled;
        }
    }
    // A button the card doesn't offer counts as not pressable: "restoreSubscription" gives false
    // while the card shows Suspend.
    return false;
}

/// A prompt sheet that is open and not closing.
BottomSheet *promptSheet(const AppWindow &window)
{
    BottomSheet *sheet = window.sheet();
    // The confirm button is what tells a prompt from the plan list, which opens as a sheet too.
    return sheet && sheet->findChild<QuibButton *>(QStringLiteral("promptConfirm")) ? sheet
                                                                                    : nullptr;
}

/// Answers the open prompt: `typed` in its field (none when empty), or cancels.
void answer(const AppWindow &window, const QString &typed)
{
    // The prompt may open some event loop turns after the press, or after the plan list has
    // closed, hence the wait. A failure here returns from this helper only, not from the calling
    // test.
    QTRY_VERIFY(promptSheet(window));
    if (typed == kCancel) {
        window.press("promptCancel");
        return;
    }
    // An empty answer leaves the field alone rather than clearing it, so a value the prompt offers
    // by itself stays, such as the 30 in "add days, as offered".
    if (!typed.isEmpty()) {
        promptSheet(window)->findChild<FormField *>(QStringLiteral("promptField"))->setText(typed);
    }
    window.press("promptConfirm");
}

void pickPlan(const AppWindow &window, const char *code)
{
    // Waits for a sheet that is not a prompt, which here is the plan list. Picking a row leads on
    // to the prompt, so answer() comes after this.
    QTRY_VERIFY(window.sheet() && !promptSheet(window));
    auto *row = window.sheet()->findChild<SheetRow *>(QStringLiteral("vpnPlan:") + code);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
}

} // namespace vpn_customer_test

using namespace vpn_customer_test;

// Qt Test runs a slot once per row of the slot with the same name plus "_data", and QFETCH reads
// that row's columns by name. Q_OBJECT in a .cpp file is why the .moc is included at the end.
class VpnCustomerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profile_data()
    {
        QTest::addColumn<Json>("customer");
        QTest::addColumn<QStringList>("shown"); // title, name, email, phone, Vantiro, joined
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("toggle");
        // With both contacts present the title takes the e-mail, not the phone or the name.
        QTest::newRow("e-mail first") << Json { { "id", 42 }, { "email", "amina@example.com" },
            { "phone", "+255 1" }, { "name", "Amina" }, { "vantiro_user_id", 4401 },
            { "created_at", "2025-03-05T14:07:00" }, { "status", "active" } }
                                      << QStringList { "amina@example.com", "Amina",
                                             "amina@example.com", "+255 1", "#4401", "5 Mar 2025" }
                                      << "active"
                                      << "Suspend customer";
        // Without an e-mail the title falls back to the phone. Absent name, e-mail and join date
        // each show a dash, while an absent account reads "not linked".
        QTest::newRow("phone without e-mail")
            << Json { { "id", 42 }, { "phone", "+255 1" }, { "status", "suspended" } }
            << QStringList { "+255 1", "—", "—", "+255 1", "not linked", "—" } << "suspended"
            << "Restore customer";
        // With no contact at all the title is built from the id. An empty name is treated like an
        // absent one, a null account like a missing one, and a missing status counts as active.
        QTest::newRow("neither, status absent")
            << Json { { "id", 42 }, { "name", "" }, { "vantiro_user_id", nullptr } }
            << QStringList { "Customer #42", "—", "—", "—", "not linked", "—" } << "active"
            << "Suspend customer";
        // Only "active" leads to Suspend here: an unfamiliar status such as "blocked" is shown as
        // it came and offers Restore.
        QTest::newRow("any other word restores")
            << Json { { "id", 42 }, { "email", "x@example.com" }, { "status", "blocked" } }
            << QStringList { "x@example.com", "—", "x@example.com", "—", "not linked", "—" }
            << "blocked"
            << "Restore customer";
    }

    void profile()
    {
        QFETCH(Json, customer);
        QFETCH(QStringList, shown);
        QFETCH(QString, status);
        QFETCH(QString, toggle);
        TestApp app;
        AppWindow window;
        VpnCustomerScreen *page = openPage(app, window, customerReply(customer));
        // Collected in the order of the "shown" column, title first, so one comparison covers all
        // six and a failure names the position that differs.
        QStringList texts { page->findChild<QLabel *>(QStringLiteral("vpnCustomerTitle"))->text() };
        for (const char *caption : { "Name", "Email", "Phone", "Vantiro account", "Joined" }) {
            texts << rowValue(page, QLatin1String(caption));
        }
        QCOMPARE(texts, shown);
        QCOMPARE(page->title(), QStringLiteral("VPN customer"));
        // The status row holds a badge instead of a text label, so its word is read from the badge
        // itself.
        QCOMPARE(rowValue(page, QStringLiteral("Status")), QStringLiteral("<view>"));
        QCOMPARE(page->findChild<QuibStatusBadge *>(QStringLiteral("vpnCustomerStatus"))->status(),
            status);
        QCOMPARE(button(page, QStringLiteral("vpnCustomerToggle"))->text(), toggle);
    }

    void emptySectionsSaySo()
    {
        TestApp app;
        AppWindow window;
        // Covers both ways a section can be empty: "devices" is null, while the subscriptions and
        // invoices keys are absent. Neither may turn the load into an error.
        VpnCustomerScreen *page
            = openPage(app, window, Json { { "customer", amina() }, { "devices", nullptr } });
        for (const char *note : { "No subscriptions yet.", "No devices.", "No payments.",
                 "For a gift, compensation or a payment received outside the system. "
                 "Recorded as a zero-amount payment." }) {
            QVERIFY2(showsText(page, QLatin1String(note)), note);
        }
    }

    void devicesLeaveTheCustomerOut()
    {
        TestApp app;
        AppWindow window;
        Json reply = customerReply(amina());
        // The device carries its customer, which a card could show. On this page that customer is
        // already the subject, so neither the lines nor the buttons may mention it.
        reply["devices"] = { { { "id", 9 }, { "state", "online" }, { "platform", "android" },
            { "customer", amina() } } };
        VpnCustomerScreen *page = openPage(app, window, reply);
        const AdminCardColumn<VpnDevice> *cards = page->deviceCards();
        QCOMPARE(cards->rowCount(), 1);
        const VpnDevice &device = cards->records().at(0);
        const AdminCardDelegate<VpnDevice>::Shape &card = cardsOf(cards).shape();
        QStringList texts { card.title(device) };
        for (const admin_person_card::Line &line : card.subtitle(device)) {
            texts << line.text;
        }
        QCOMPARE(texts, QStringList({ "Android", "online · Android " }));
        QStringList buttons;
        for (const admin_person_card::Button &shown : card.buttons(device)) {
            buttons << shown.name;
        }
        QCOMPARE(buttons, QStringList { QStringLiteral("Remove") }); // no "Open customer"
    }

    void closingThePageReloadsTheOpener()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("GET"), kCustomer, FakeReply::json(customerReply(amina())));
        int reloads = 0;
        // openPage() is not used, because the page has to be opened through openThen() for the
        // callback to be attached to its closing.
        openThen(
            new VpnCustomerScreen(42), window.navigator.top(), [&reloads](bool) { ++reloads; });
        QTRY_VERIFY(qobject_cast<VpnCustomerScreen *>(window.navigator.top()));
        // A QPointer turns null when the widget is destroyed, which lets the test wait for the
        // page to be really gone after the pop.
        const QPointer<QWidget> page = window.navigator.top();
        QCOMPARE(qobject_cast<VpnCustomerScreen *>(page.data())->customerId(), 42);
        QTRY_COMPARE(customerReads(app), 1);
        // Checked after the page has loaded but before it closes: opening or loading must not run
        // the callback, only closing does, and once.
        QCOMPARE(reloads, 0);
        window.navigator.pop();
        QTRY_VERIFY(!page);
        QTRY_COMPARE(reloads, 1);
    }

    void subscriptionCard_data()
    {
        QTest::addColumn<Json>("subscription");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("buttons");
        // Extending is offered whatever the status; only the second button changes.
        const QStringList suspendable { "Add days", "Suspend" };
        QTest::newRow("online, active")
            << subscription("active")
            << QStringList { "PRO", "Until 3 Jan 2026 10:00 (", "● online · 2 / 5 devices" }
            << suspendable;
        // Expired is not suspended, so the card still offers Suspend. The missing end date gives a
        // dash in both places, and no online mark appears although "online" is 1 here, a number
        // rather than true.
        QTest::newRow("expired still suspends")
            << Json { { "id", 7 }, { "plan", "monthly" }, { "status", "expired" }, { "online", 1 },
                   { "devices", 0 }, { "max_devices", 3 } }
            << QStringList { "MONTHLY", "Until — (—)", "0 / 3 devices" } << suspendable;
        QTest::newRow("suspended restores")
            << subscription("suspended")
            << QStringList { "PRO", "Until 3 Jan 2026 10:00 (", "● online · 2 / 5 devices" }
            << QStringList { "Add days", "Restore" };
    }

    void subscriptionCard()
    {
        QFETCH(Json, subscription);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, buttons);
        TestApp app;
        AppWindow window;
        Json reply = customerReply(amina());
        // Replaces the subscription from customerReply(). Json::array states the one-element list
        // outright instead of leaving its shape to brace deduction.
        reply["subscriptions"] = Json::array({ subscription });
        const VpnCustomerScreen *page = openPage(app, window, reply);
        const AdminCardColumn<VpnSubscription> *cards = page->subscriptionCards();
        const VpnSubscription &row = cards->records().at(0);
        const AdminCardDelegate<VpnSubscription>::Shape &card = cardsOf(cards).shape();
        QStringList texts { card.title(row) };
        for (const admin_person_card::Line &line : card.subtitle(row)) {
            texts << line.text;
        }
        // The size is checked first because the lines below index up to 2; QCOMPARE returns on
        // failure, so a short list never gets there.
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.at(0), lines.at(0));
        // Only the beginning is compared: the expected text for a dated subscription stops at the
        // opening bracket, leaving what follows unchecked.
        QVERIFY2(texts.at(1).startsWith(lines.at(1)), qPrintable(texts.at(1)));
        QCOMPARE(texts.at(2), lines.at(2));
        QStringList names;
        for (const admin_person_card::Button &shown : card.buttons(row)) {
            names << shown.name;
        }
        QCOMPARE(names, buttons);
    }

    void aSubscriptionWithoutIdFails()
    {
        TestApp app;
        AppWindow window;
        Json reply = customerReply(amina());
        // The id is present but is the string "7", not a number. It must not be converted: one
        // such record puts the whole page in its error state.
        reply["subscriptions"] = { { { "id", "7" } } };
        app.server.on(QStringLiteral("GET"), kCustomer, FakeReply::json(reply));
        // Opened by hand, since openPage() waits for the title of a loaded customer and this load
        // is meant to fail.
        auto *page = new VpnCustomerScreen(42);
        window.navigator.open(page);
        QTRY_COMPARE(page->view().shown(), AsyncValueViewBase::Shown::error);
    }

    void payment_data()
    {
        QTest::addColumn<Json>("invoice");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("badge");
        // With both a method and a provider the detail names the method: "m-pesa", not "Selcom".
        // The badge shortens "pending_review" to "pending", while the statuses in the other rows
        // pass through unchanged.
        QTest::newRow("waiting for review") << Json { { "amount_cents", 1100000 },
            { "currency", "tzs" }, { "plan", "monthly" }, { "method", "m-pesa" },
            { "provider", "Selcom" }, { "paid_at", "2025-03-05T14:07:00" },
            { "status", "pending_review" } } << "MONTHLY · m-pesa · 5 Mar 2025 14:07"
                                            << "pending";
        // No method, so the provider stands in; a null payment date gives way to the creation
        // date.
        QTest::newRow("provider, created date") << Json { { "plan", "pro" }, { "provider", "card" },
            { "paid_at", nullptr }, { "created_at", "2025-01-02T08:30:00" }, { "status", "paid" } }
                                                << "PRO · card · 2 Jan 2025 08:30"
                                                << "paid";
        // "soon" is present but is no date, so it yields a dash and does not fall back to the
        // creation date as null does. With neither method nor provider the middle part stays
        // empty, leaving two separators in a row.
        QTest::newRow("paid at no date") << Json { { "plan", "pro" }, { "paid_at", "soon" },
            { "created_at", "2025-01-02" }, { "status", "failed" } }
                                         << "PRO ·  · —"
                                         << "failed";
    }

    void payment()
    {
        QFETCH(Json, invoice);
        QFETCH(QString, detail);
        QFETCH(QString, badge);
        TestApp app;
        AppWindow window;
        Json reply = customerReply(amina());
        reply["invoices"] = Json::array({ invoice });
        const VpnCustomerScreen *page = openPage(app, window, reply);
        const AdminCardColumn<VpnPayment> *cards = page->paymentCards();
        const VpnPayment &row = cards->records().at(0);
        const AdminCardDelegate<VpnPayment>::Shape &card = cardsOf(cards).shape();
        // The first subtitle line joins plan, method and date, so a single text checks all three
        // choices.
        QCOMPARE(card.subtitle(row).at(0).text, detail);
        QCOMPARE(card.cornerBadge(row)->text, badge);
        QVERIFY(!card.buttons); // a payment is only read here
    }

    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // empty: nothing is sent
        const QString status = QStringLiteral("/admin/vpn/customers/42/status");
        const QString grant = QStringLiteral("/admin/vpn/customers/42/grant");
        const QString subscription = QStringLiteral("/admin/vpn/subscriptions/7/");
        QTest::newRow("suspend customer, no reason") << "suspendCustomer"
                                                     << "" << status << R"({"status":"suspended"})";
        // The spaces around the typed reason are trimmed before sending. In the row above, an
        // empty reason leaves the key out rather than sending an empty string.
        QTest::newRow("suspend customer, a reason")
            << "suspendCustomer"
            << "  Chargeback  " << status << R"({"status":"suspended","reason":"Chargeback"})";
        // The path is still given for a cancelled row: it is where the test looks to find that no
        // request arrived.
        QTest::newRow("suspend customer, cancelled")
            << "suspendCustomer" << kCancel << status << "";
        QTest::newRow("restore customer") << "restoreCustomer"
                                          << "" << status << R"({"status":"active"})";
        QTest::newRow("give plan, no note") << "givePlan"
                                            << "" << grant << R"({"plan_code":"monthly"})";
        QTest::newRow("give plan, a note")
            << "givePlan"
            << "Outage in May" << grant << R"({"plan_code":"monthly","note":"Outage in May"})";
        QTest::newRow("give plan, cancelled") << "givePlan" << kCancel << grant << "";
        // Nothing is typed, so the 30 comes from the prompt's own field. It is sent as a JSON
        // number, not as text.
        QTest::newRow("add days, as offered") << "addDays"
                                              << "" << subscription + "extend"
                                              << R"({"days":30})";
        QTest::newRow("add days, typed") << "addDays"
                                         << "365" << subscription + "extend"
                                         << R"({"days":365})";
        // An empty object is still a request with a body; only an empty string in this column
        // means that nothing is sent.
        QTest::newRow("suspend subscription, no reason") << "suspendSubscription"
                                                         << "" << subscription + "suspend"
                                                         << "{}";
        QTest::newRow("suspend subscription, a reason") << "suspendSubscription"
                                                        << "Abuse" << subscription + "suspend"
                                                        << R"({"reason":"Abuse"})";
        QTest::newRow("restore subscription") << "restoreSubscription"
                                              << "" << subscription + "restore"
                                              << "{}";
    }

    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QString, body);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("POST"), path, FakeReply::json({ { "message", "Done it." } }));
        // The state has to fit the action: Restore is offered only for something suspended, so
        // just the customer or just the subscription starts that way.
        const Json reply = customerReply(
            amina(action == QLatin1String("restoreCustomer") ? "suspended" : "active"),
            action == QLatin1String("restoreSubscription") ? "suspended" : "active");
        VpnCustomerScreen *page = openPage(app, window, reply);
        // Both customer actions share one toggle button, whose meaning follows the status.
        // Subscription names pass through unchanged for press() to turn into a card label.
        const QString pressed = action.endsWith(QLatin1String("Customer"))
            ? QStringLiteral("vpnCustomerToggle")
            : action == QLatin1String("givePlan") ? QStringLiteral("vpnGivePlanButton")
                                                  : action;
        press(page, pressed);
        if (action == QLatin1String("givePlan")) {
            pickPlan(window, "monthly");
        }
        // Restoring sends at once, without a prompt; waiting for one here would time out.
        if (!action.startsWith(QLatin1String("restore"))) {
            answer(window, typed);
        }
        if (body.isEmpty()) {
            QTRY_VERIFY(!window.sheet());
            // Lets events already queued run once after the sheet has gone, so a request sent by
            // mistake would have a chance to be recorded before the count.
            QTest::qWait(0);
            QCOMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 0);
            return;
        }
        QTRY_COMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 1);
        // Compared as text, so key order and spacing matter too: "status" has to come before
        // "reason".
        QCOMPARE(
            QString::fromUtf8(app.server.requests(QStringLiteral("POST"), path).at(0).body), body);
        QTRY_VERIFY(window.noticeShown(kDone));
        // The second read is the reload that follows a successful action; the first came from
        // opening the page.
        QTRY_COMPARE(customerReads(app), 2);
    }

    void aPlanIsGivenOnlyFromThoseOnSale()
    {
        TestApp app;
        AppWindow window;
        VpnCustomerScreen *page = openPage(app, window, customerReply(Json { { "id", 42 } }));
        QTest::mouseClick(button(page, QStringLiteral("vpnGivePlanButton")), Qt::LeftButton);
        QTRY_VERIFY(window.sheet());
        auto *family = window.sheet()->findChild<SheetRow *>(QStringLiteral("vpnPlan:family"));
        // The inactive plan is listed, not hidden, but its row is disabled and says why.
        QCOMPARE(family->subtitle(), QStringLiteral("365 days · inactive"));
        QVERIFY(!family->isEnabled());
        QTest::mouseClick(family, Qt::LeftButton);
        QTest::qWait(0);
        // The click on the disabled row must change nothing: the plan list is still open and no
        // prompt has replaced it.
        QVERIFY(window.sheet() && !promptSheet(window));
        pickPlan(window, "monthly");
        QTRY_VERIFY(promptSheet(window));
        // The question uses the plan's code, "monthly", and not its name, "Monthly".
        QCOMPARE(promptSheet(window)->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Give monthly to this customer?"));
    }

    void aRefusedActionReloadsNothing()
    {
        TestApp app;
        AppWindow window;
        // The 422 reply carries its reason in "message", which is expected as the notice in place
        // of a general error text.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/vpn/subscriptions/7/extend"),
            FakeReply::json({ { "message", "The subscription has ended." } }, 422));
        VpnCustomerScreen *page = openPage(app, window, customerReply(amina()));
        press(page, QStringLiteral("addDays"));
        answer(window, QString());
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The subscription has ended.")));
        // Waiting until the button is free again makes sure the action has ended, so a reload it
        // might have caused is not missed by counting too early.
        QTRY_VERIFY(pressable(page, QStringLiteral("addDays")));
        QCOMPARE(customerReads(app), 1);
    }

    void aTapWhileBusySendsNothing_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("path");
        // Only what started the action is busy: this stays free meanwhile.
        QTest::addColumn<QString>("other");
        QTest::newRow("the page's button") << "vpnCustomerToggle"
                                           << "/admin/vpn/customers/42/status"
                                           << "restoreSubscription";
        QTest::newRow("a subscription's") << "restoreSubscription"
                                          << "/admin/vpn/subscriptions/7/restore"
                                          << "vpnCustomerToggle";
    }

    void aTapWhileBusySendsNothing()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, path);
        QFETCH(QString, other);
        TestApp app;
        AppWindow window;
        // Holds the POST's answer back until release(), which keeps the action in progress for as
        // long as the checks below need.
        const HeldReply gate;
        app.server.on(QStringLiteral("POST"), path,
            gate.answering(FakeReply::json({ { "message", "Done it." } })));
        // Both are suspended so that either button restores. Restoring needs no prompt, so a press
        // leads straight to the request, and both buttons exist for the check on the other one.
        VpnCustomerScreen *page
            = openPage(app, window, customerReply(amina("suspended"), "suspended"));
        press(page, pressed);
        QTRY_VERIFY(!pressable(page, pressed));
        QVERIFY(pressable(page, other));
        // The second press falls while the first request is still held. It has to come before
        // release(), or the button could be free again and a second request would be right.
        press(page, pressed);
        gate.release();
        QTRY_VERIFY(window.noticeShown(kDone));
        QTRY_COMPARE(customerReads(app), 2);
        // Counted only after the notice and the reload, when a request from the second press would
        // have shown up as well.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), path).size(), 1);
    }

    void aClosedPageSendsNothing()
    {
        TestApp app;
        AppWindow window;
        QPointer<VpnCustomerScreen> page = openPage(app, window, customerReply(amina()));
        QTest::mouseClick(button(page, QStringLiteral("vpnCustomerToggle")), Qt::LeftButton);
        QTRY_VERIFY(promptSheet(window));
        // The page goes while its prompt is still open, so the answer would come back to a screen
        // that no longer exists.
        window.navigator.popPage(page);
        QTRY_VERIFY(!page);
        // The prompt may close along with the page or outlive it. If it is still there, confirming
        // it must neither reach the server nor touch the destroyed page.
        if (promptSheet(window)) {
            window.press("promptConfirm");
        }
        QTRY_VERIFY(!window.sheet());
        QTest::qWait(0);
        QCOMPARE(
            app.server
                .requests(QStringLiteral("POST"), QStringLiteral("/admin/vpn/customers/42/status"))
                .size(),
            0);
    }
};

ZELQA_TEST(VpnCustomerTest);
#include "vpn_customer_test.moc"
