/*
 * Tests the cards of the VPN admin pages: the texts, badges and buttons of customers, devices and
 * payments, and what pressing those buttons sends. Card tests parse a row from JSON and ask the
 * card's shape for its parts, without reading pixels except for one button colour. Action tests
 * register replies on a fake server, open a tab or the customer page in a window, press a button
 * by name, and follow the prompt, the notice and the reload. The helpers at the top do the opening
 * and pressing and count requests. Sends and reloads finish asynchronously, so results are awaited
 * before requests are counted.
 */
#include "features/admin/vpn/vpn_customer_screen.h"
#include "features/admin/vpn/vpn_customers_tab.h"
#include "features/admin/vpn/vpn_device_row.h"
#include "features/admin/vpn/vpn_devices_tab.h"
#include "features/admin/vpn/vpn_payments_tab.h"
#include "support/app_window.h"
#include "support/held_reply.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/media/image_viewer.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

namespace vpn_cards_test {

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");

/// The texts of the labels under `widget`, in order, blanks dropped.
QStringList cardTexts(const QWidget *widget)
{
    // findChildren searches the whole subtree, so labels nested in inner widgets, and hidden ones,
    // are included.
    QStringList shown;
    for (const QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            shown << label->text();
        }
    }
    return shown;
}

/// The names of `shape`'s buttons for `row`, in order; only those that take a press with
/// `pressableOnly`.
template <typename T>
QStringList buttonNames(
    const typename AdminCardDelegate<T>::Shape &shape, const T &row, bool pressableOnly = false)
{
    // A button that is shown but disabled still counts by default. With pressableOnly the result
    // tells whether the card is busy, which is how the action tests see a send in progress.
    QStringList names;
    for (const admin_person_card::Button &shown : shape.buttons(row)) {
        if (!pressableOnly || shown.look.enabled) {
            names << shown.name;
        }
    }
    return names;
}

// Id 9 is the one in the approve, reject and proof paths below. 1999 cents in "usd" is what the
// cards show as USD 19.99.
Json pendingPayment()
{
    return { { "id", 9 }, { "status", "pending_review" },
        { "customer", { { "id", 4 }, { "email", "amina@example.com" } } }, { "amount_cents", 1999 },
        { "currency", "usd" }, { "plan", "pro" } };
}

// Has no connected_at or last_seen_at, so the activity texts that need a time can be tested with
// and without one. Id 31 appears in the remove and allow paths.
Json onlineDevice()
{
    return { { "id", 31 }, { "state", "online" }, { "model", "Pixel 8" },
        { "os_version", "Android 14" }, { "platform", "android" }, { "app_version", "1.2" } };
}

// Id 7 is the one in the suspend and extend paths; "active" is the state in which those rows press
// Suspend and Add days.
Json activeSubscription()
{
    return { { "id", 7 }, { "plan", "pro" }, { "status", "active" }, { "devices", 1 },
        { "max_devices", 3 } };
}

const QString kPaymentList = QStringLiteral("/admin/vpn/payments");
const QString kDeviceList = QStringLiteral("/admin/vpn/devices");
const QString kCustomerPage = QStringLiteral("/admin/vpn/customers/42");

/// A list tab of `Tab` shown in `window`, its one row `row` loaded from `path`; null when it
/// never is.
template <typename Tab>
Tab *listOf(AppWindow &window, TestApp &app, const QString &path, const Json &row)
{
    // The reply is registered before the tab opens, so that the first load already finds it. The
    // row is wrapped in a list under "data".
    app.server.on(kGet, path, FakeReply::json({ { "data", Json::array({ row }) } }));
    auto *tab = new Tab;
    window.navigator.open(tab);
    // Waits instead of checking at once, because the row arrives through the event loop. The null
    // result lets the caller stop with QVERIFY, which cannot be used in a function that returns a
    // value.
    const bool loaded = QTest::qWaitFor([tab] { return tab->model()->rowCount() == 1; });
    return loaded ? tab : nullptr;
}

VpnPaymentsTab *paymentsOf(AppWindow &window, TestApp &app, const Json &invoice)
{
    return listOf<VpnPaymentsTab>(window, app, kPaymentList, invoice);
}

VpnDevicesTab *devicesOf(AppWindow &window, TestApp &app, const Json &device)
{
    return listOf<VpnDevicesTab>(window, app, kDeviceList, device);
}

/// The page of customer 42 with `key` holding `rows`; null when it never shows them.
VpnCustomerScreen *customerWith(AppWindow &window, TestApp &app, const char *key, const Json &rows)
{
    // `key` picks the section of the page, "devices" or "subscriptions", and becomes a key of the
    // reply next to the customer.
    app.server.on(
        kGet, kCustomerPage, FakeReply::json({ { "customer", { { "id", 42 } } }, { key, rows } }));
    auto *page = new VpnCustomerScreen(42);
    window.navigator.open(page);
    // Either kind of cards is enough, since a test fills one section. The caller still has to
    // check that the cards it wants are there.
    const bool shown
        = QTest::qWaitFor([page] { return page->deviceCards() || page->subscriptionCards(); });
    return shown ? page : nullptr;
}

// The cast is not checked at run time: `column` must not be null, and its item delegate must
// really be the card delegate for the same T.
template <typename T> AdminCardDelegate<T> &columnCards(const AdminCardColumn<T> *column)
{
    return *static_cast<AdminCardDelegate<T> *>(column->itemDelegate());
}

/// Presses the button `name` of the first card, as a click or the keyboard does.
template <typename Tab> void pressOn(Tab *tab, const QString &name)
{
    // Goes through the delegate by button name, so the tests depend on neither the layout nor the
    // pixel position of a button. Row 0 must exist, which the loading helpers ensure.
    tab->cards().pressButton(tab->model()->index(0, 0), name);
}

/// How often `path` was loaded again after the first time.
int reloads(const TestApp &app, const QString &path = kPaymentList)
{
    // Subtracts the first load, so two recorded GETs give 1. It is meaningful once the list or
    // page has loaded; before that it gives -1.
    return int(app.server.requests(kGet, path).size()) - 1;
}

/// The text the open prompt's field holds.
QString promptText(const AppWindow &window)
{
    // Tolerates a missing sheet or field and returns a marker text, so a comparison fails with a
    // readable message instead of following a null pointer.
    auto *field = window.sheet()
        ? window.sheet()->findChild<FormField *>(QStringLiteral("promptField"))
        : nullptr;
    return field ? field->text() : QStringLiteral("<no prompt>");
}

/// Puts `text` into the open prompt's field, in place of what it holds.
void typeIntoPrompt(const AppWindow &window, const QString &text)
{
    // Expects an open sheet, so callers wait for window.sheet() first. The QVERIFY below records a
    // failure but returns from this helper alone; the calling test goes on.
    auto *field = window.sheet()->findChild<FormField *>(QStringLiteral("promptField"));
    QVERIFY(field);
    field->setText(text);
}

} // namespace vpn_cards_test

using namespace vpn_cards_test;

class VpnCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void customerCard_data()
    {
        QTest::addColumn<Json>("customer");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("lines");
        // The badge follows the subscription, Active, while the customer's own state, Suspended,
        // goes into the notes.
        QTest::newRow("everything")
            << Json({ { "id", 4 }, { "email", "amina@example.com" }, { "phone", "+255700" },
                   { "name", "Amina" }, { "vantiro_user_id", 77 }, { "status", "suspended" },
                   { "subscription",
                       { { "status", "active" }, { "plan", "pro" },
                           { "expires_at", "2026-01-03T10:00:00" }, { "online", true },
                           { "devices", 2 }, { "max_devices", 5 } } } })
            << "Active"
            << QStringList({ "amina@example.com", "Amina · Vantiro #77 · Suspended",
                   "PRO · until 3 Jan 2026 · ● 2 / 5 devices" });
        // Without email or phone the title falls back to the id, and an empty name becomes a dash.
        // No subscription means no third line.
        QTest::newRow("nobody known, no plan") << Json({ { "id", 42 }, { "name", "" } })
                                               << "No plan" << QStringList({ "Customer #42", "—" });
        // The customer's state is not written out when it is active. "online": 1 is not a true
        // flag, so the dot is missing, and without expires_at the "until" part is dropped.
        QTest::newRow("phone, active, offline without an end")
            << Json({ { "id", 5 }, { "phone", "+255711" }, { "name", "Juma" },
                   { "status", "active" },
                   { "subscription",
                       { { "status", "expired" }, { "plan", "monthly" }, { "online", 1 },
                           { "devices", 0 }, { "max_devices", 1 } } } })
            << "Expired" << QStringList({ "+255711", "Juma", "MONTHLY · 0 / 1 devices" });
    }

    void customerCard()
    {
        QFETCH(Json, customer);
        QFETCH(QString, badge);
        QFETCH(QStringList, lines);
        const VpnCustomer row = VpnCustomer::fromJson(customer);
        const admin_person_card::Badge shown = vpn_customer_row::badge(row);
        // A badge with an appearance of its own carries its final text. Otherwise the text is a
        // status, which the shared status badge turns into the label that is seen.
        QCOMPARE(shown.appearance ? shown.text : QuibStatusBadge::labelFor(shown.text), badge);
        QCOMPARE(QStringList(row.title()) + vpn_customer_row::notes(row), lines);
    }

    void deviceCard_data()
    {
        QTest::addColumn<Json>("device");
        QTest::addColumn<bool>("showCustomer");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("buttons");
        const QStringList remove { "Remove" };
        // The customer is asked for but the device has none, so there is no "Open customer". The
        // text ends in a blank, as the app version that would follow is empty.
        QTest::newRow("nothing known") << Json({ { "id", 1 } }) << true << QString()
                                       << QStringList({ "Device", "never seen · — " }) << remove;
        QTest::newRow("online without connected_at")
            << onlineDevice() << false << "Online"
            << QStringList({ "Pixel 8 · Android 14", "online · Android 1.2" }) << remove;
        // With no model the system version becomes the title on its own. The two blanks after
        // "Ios" surround the missing app version.
        Json model = { { "id", 2 }, { "state", "idle" }, { "os_version", "iOS 17" },
            { "platform", "ios" }, { "protocol", "wireguard" } };
        QTest::newRow("os version alone, protocol")
            << model << true << "Idle"
            << QStringList({ "iOS 17", "never seen · Ios  · protocol wireguard" }) << remove;
        // An empty model counts like a missing one; with no system version either, the platform
        // name is used, with a capital first letter.
        QTest::newRow("platform names it")
            << Json({ { "id", 3 }, { "state", "offline" }, { "model", "" },
                   { "platform", "windows" } })
            << false << "Offline" << QStringList({ "Windows", "never seen · Windows " }) << remove;
        // Starts from the online device, and update() overwrites its state and adds the rest.
        // There is no time for the removal or the error, so both read "never".
        Json removed = onlineDevice();
        removed.update({ { "state", "removed" }, { "last_error", "Handshake failed" },
            { "customer", { { "id", 4 }, { "phone", "+255700" } } } });
        QTest::newRow("removed, with its customer and error")
            << removed << true << "Removed"
            << QStringList({ "+255700", "Pixel 8 · Android 14", "removed never · Android 1.2",
                   "Handshake failed (never)" })
            << QStringList({ "Open customer", "Allow again" });
        // The same device without its customer: the device's name moves up from the second line to
        // the title, and "Open customer" goes away.
        QTest::newRow("on the customer's page")
            << removed << false << "Removed"
            << QStringList({ "Pixel 8 · Android 14", "removed never · Android 1.2",
                   "Handshake failed (never)" })
            << QStringList({ "Allow again" });
    }

    // With its customer as the devices tab shows it, else as the customer's page does.
    void deviceCard()
    {
        QFETCH(Json, device);
        QFETCH(bool, showCustomer);
        QFETCH(QString, badge);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, buttons);
        TestApp app;
        AppWindow window;
        const AdminCardDelegate<VpnDevice> *cards = nullptr;
        // The tab's shape is a function of the row it is given, so no list has to be loaded here.
        // The customer page is different: its device cards are not there until the reply has
        // arrived, hence the wait in customerWith.
        if (showCustomer) {
            auto *tab = new VpnDevicesTab;
            window.navigator.open(tab);
            cards = &tab->cards();
        } else {
            VpnCustomerScreen *page = customerWith(window, app, "devices", Json::array({ device }));
            QVERIFY(page && page->deviceCards());
            cards = &columnCards(page->deviceCards());
        }
        const VpnDevice row = VpnDevice::fromJson(device);
        const AdminCardDelegate<VpnDevice>::Shape &card = cards->shape();
        // The badge is dereferenced without a check, so the shape has to give one for each row,
        // with empty text when the state is unknown.
        QCOMPARE(card.cornerBadge(row)->text, badge);
        QStringList shown { card.title(row) };
        for (const admin_person_card::Line &line : card.subtitle(row)) {
            shown << line.text;
        }
        QCOMPARE(shown, lines);
        QCOMPARE(buttonNames(card, row), buttons);
        for (const admin_person_card::Button &each : card.buttons(row)) {
            // The colour role is checked for the one button that removes something; the other
            // names are covered by the comparison above.
            if (each.name == QLatin1String("Remove")) {
                QCOMPARE(each.look.style, card_buttons::Style::dangerText); // outlined in red
            }
        }
    }

    void deviceActivity()
    {
        // Ninety minutes reads as 1 hour because the count is rounded down. It also lies half an
        // hour from either change of the text, so a slow run does not alter the result.
        const QString hourAgo
            = QDateTime::currentDateTimeUtc().addSecs(-90 * 60).toString(Qt::ISODate);
        Json device = onlineDevice();
        device["connected_at"] = hourAgo.toStdString();
        QCOMPARE(vpn_device_row::activityOf(VpnDevice::fromJson(device)),
            QStringLiteral("connected 1 hour ago"));
        // The same object is changed step by step and earlier times stay in it. An idle device
        // that still has connected_at must read "seen", so the state chooses the word and not
        // whichever time is present.
        device.update({ { "state", "idle" }, { "last_seen_at", hourAgo.toStdString() } });
        QCOMPARE(vpn_device_row::activityOf(VpnDevice::fromJson(device)),
            QStringLiteral("seen 1 hour ago"));
        // Now all three times are present, and the removed state still has to win with its own
        // wording.
        device.update({ { "state", "removed" }, { "revoked_at", hourAgo.toStdString() } });
        QCOMPARE(vpn_device_row::activityOf(VpnDevice::fromJson(device)),
            QStringLiteral("removed 1 hour ago"));
    }

    void invoiceCard_data()
    {
        QTest::addColumn<Json>("invoice");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("buttons");
        const QStringList decide { "Approve", "Reject" };
        // "method" is shown and "provider" is not when both are there. The status pending_review
        // is shortened to "pending" for the badge and still offers both decisions.
        Json full = pendingPayment();
        full.update(
            { { "method", "card" }, { "provider", "ignored" }, { "paid_at", "2025-03-05 14:07:00" },
                { "user_note", "Paid twice" }, { "review_note", "Checked" } });
        QTest::newRow("pending review, everything")
            << full << "pending"
            << QStringList({ "amina@example.com", "USD 19.99", "PRO · Card · 5 Mar 2025 14:07",
                   "“Paid twice”", "Checked" })
            << QStringList({ "Open customer" }) + decide;
        // Covers the fallbacks: provider when there is no method, created_at when there is no
        // paid_at, and the payment's id when there is no customer. TZS shows no decimals: 250000
        // becomes 2,500.
        QTest::newRow("pending, no customer, provider, created_at")
            << Json({ { "id", 10 }, { "status", "pending" }, { "plan", "monthly" },
                   { "provider", "mpesa" }, { "created_at", "2025-03-05T14:07:00" },
                   { "amount_cents", 250000 }, { "currency", "tzs" } })
            << "pending"
            << QStringList({ "Payment #10", "TZS 2,500", "MONTHLY · Mpesa · 5 Mar 2025 14:07" })
            << decide;
        // An unreadable paid_at becomes a dash. The missing currency and method leave their places
        // empty, which explains the leading blank in " 0.00" and the two blanks in the last line.
        QTest::newRow("paid, nothing to decide")
            << Json(
                   { { "id", 11 }, { "status", "paid" }, { "plan", "pro" }, { "paid_at", "soon" } })
            << "paid" << QStringList({ "Payment #11", " 0.00", "PRO ·  · —" }) << QStringList();
        // A decided payment keeps "Open customer" but loses Approve and Reject, so the customer
        // link does not depend on the status.
        QTest::newRow("rejected with its customer")
            << Json({ { "id", 12 }, { "status", "failed" }, { "plan", "pro" },
                   { "customer", { { "id", 4 }, { "phone", "+255700" } } } })
            << "failed" << QStringList({ "+255700", " 0.00", "PRO ·  · —" })
            << QStringList({ "Open customer" });
    }

    void invoiceCard()
    {
        QFETCH(Json, invoice);
        QFETCH(QString, status);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, buttons);
        TestApp app;
        const VpnPaymentsTab tab;
        const AdminCardDelegate<VpnPayment>::Shape &card = tab.cards().shape();
        const VpnPayment row = VpnPayment::fromJson(invoice);
        QCOMPARE(card.cornerBadge(row)->text, status);
        QStringList shown { card.title(row) };
        for (const admin_person_card::Line &line : card.subtitle(row)) {
            shown << line.text;
        }
        QCOMPARE(shown, lines);
        QStringList named;
        for (const admin_person_card::Button &button : card.buttons(row)) {
            named << button.name;
            if (button.name == QLatin1String("Approve")) {
                // The style and colour are checked first as data, then by painting, since a
                // correct look would not show whether the painter uses its colour.
                QCOMPARE(button.look.style, card_buttons::Style::filled);
                QCOMPARE(button.look.colour, QColor(0x05, 0x96, 0x69));
                // Painted filled in that green, not the theme's primary.
                QImage image(120, card_buttons::kHeight, QImage::Format_ARGB32);
                // White as the ground makes a button that was not filled show up as white in the
                // sampled pixel.
                image.fill(Qt::white);
                QPainter painter(&image);
                card_buttons::paint(painter, image.rect(), button.look);
                painter.end();
                // Samples four pixels from the left edge at half height, which lies inside the
                // fill. The painter has been ended before the image is read.
                QCOMPARE(
                    QColor(image.pixel(4, card_buttons::kHeight / 2)), QColor(0x05, 0x96, 0x69));
            }
            if (button.name == QLatin1String("Reject")) {
                QCOMPARE(button.look.style, card_buttons::Style::outlined);
                QCOMPARE(button.look.colour, QColor(0xDC, 0x26, 0x26));
            }
        }
        QCOMPARE(named, buttons);
        // None of these rows sets has_proof, so no card may offer a picture.
        QVERIFY(!card.picture(row));
    }

    void removeAsksForAnOptionalReason_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<Json>("body");
        // The body is not looked at when the prompt is cancelled, so a null value stands in its
        // column.
        QTest::newRow("cancelled") << false << QString() << Json();
        // With the field left empty the body is {}, with no "reason" key at all.
        QTest::newRow("no reason") << true << QString() << Json::object();
        // The blanks around the typed text are cut before it is sent.
        QTest::newRow("a reason") << true << QStringLiteral("  Lost phone ")
                                  << Json({ { "reason", "Lost phone" } });
    }

    void removeAsksForAnOptionalReason()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, reason);
        QFETCH(Json, body);
        TestApp app;
        AppWindow window;
        const QString path = QStringLiteral("/admin/vpn/devices/31/remove");
        app.server.on(kPost, path, FakeReply::json({ { "message", "Device removed." } }));
        VpnDevicesTab *tab = devicesOf(window, app, onlineDevice());
        QVERIFY(tab);
        pressOn(tab, QStringLiteral("Remove"));
        QTRY_VERIFY(window.sheet());
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Remove device"));
        if (!confirm) {
            window.press("promptCancel");
            QTRY_VERIFY(!window.sheet());
            // Lets pending events run, so that a request sent by mistake could still reach the
            // server before the count is checked.
            QCoreApplication::processEvents();
            QCOMPARE(app.server.requests(kPost, path).size(), 0);
            return;
        }
        if (!reason.isEmpty()) {
            typeIntoPrompt(window, reason);
        }
        window.press("promptConfirm");
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Device removed.")));
        // The list is loaded again after the notice, on its own request, so this is awaited
        // separately.
        QTRY_COMPARE(reloads(app, kDeviceList), 1);
        const QList<RecordedRequest> sent = app.server.requests(kPost, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json(), body);
    }

    void rejectNeedsAReason()
    {
        TestApp app;
        AppWindow window;
        const QString path = QStringLiteral("/admin/vpn/payments/9/reject");
        app.server.on(kPost, path, FakeReply::json({ { "message", "Payment rejected." } }));
        VpnPaymentsTab *tab = paymentsOf(window, app, pendingPayment());
        QVERIFY(tab);
        pressOn(tab, QStringLiteral("Reject"));
        QTRY_VERIFY(window.sheet());
        // Blanks alone must count as no reason here, unlike for removing a device, where the
        // reason is optional.
        typeIntoPrompt(window, QStringLiteral("   "));
        window.press("promptConfirm");
        QCoreApplication::processEvents();
        QVERIFY(window.sheet()); // a blank reason is refused
        typeIntoPrompt(window, QStringLiteral("Amount does not match"));
        window.press("promptConfirm");
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Payment rejected.")));
        QTRY_COMPARE(reloads(app), 1);
        const QList<RecordedRequest> sent = app.server.requests(kPost, path);
        // One request in total also proves that the blank attempt sent nothing.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json(), Json({ { "reason", "Amount does not match" } }));
    }

    // A refusal shows the server's words and opens the prompt again holding what was typed;
    // confirmed again, that is what goes.
    void aRefusedPromptReopensHoldingItsText_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::newRow("reject payment")
            << "invoice"
            << "Reject"
            << "Blurred proof"
            << "/admin/vpn/payments/9/reject" << Json({ { "reason", "Blurred proof" } });
        QTest::newRow("remove device")
            << "device"
            << "Remove"
            << "Lost phone"
            << "/admin/vpn/devices/31/remove" << Json({ { "reason", "Lost phone" } });
        QTest::newRow("suspend subscription")
            << "subscription"
            << "Suspend"
            << "Abuse"
            << "/admin/vpn/subscriptions/7/suspend" << Json({ { "reason", "Abuse" } });
        // The typed "45" has to go out as the number 45, not as text.
        QTest::newRow("add days") << "subscription"
                                  << "Add days"
                                  << "45"
                                  << "/admin/vpn/subscriptions/7/extend"
                                  << Json({ { "days", 45 } });
    }

    void aRefusedPromptReopensHoldingItsText()
    {
        QFETCH(QString, card);
        QFETCH(QString, pressed);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(Json, body);
        TestApp app;
        AppWindow window;
        // The server keeps the handler as a callable that may be copied; the shared pointer makes
        // copies count together, and the atomic keeps the count right if the handler runs on
        // another thread.
        auto calls = std::make_shared<std::atomic<int>>(0);
        app.server.on(kPost, path, [calls](const RecordedRequest &) {
            // The first send is refused with status 423 and a message; later ones succeed. That
            // gives one test both the reopened prompt and the final success.
            if (++*calls == 1) {
                return FakeReply::json({ { "message", "The finance section is locked." } }, 423);
            }
            return FakeReply::json({ { "message", "Done it." } });
        });
        // Each card is pressed where it lives; the list or page it is on loads again after a
        // send the server took.
        std::function<QStringList()> free;
        QString reloaded;
        if (card == QLatin1String("invoice")) {
            VpnPaymentsTab *tab = paymentsOf(window, app, pendingPayment());
            QVERIFY(tab);
            pressOn(tab, pressed);
            const VpnPayment row = VpnPayment::fromJson(pendingPayment());
            // Asks the shape again on each call, so the answer follows the card's current state
            // and is not a snapshot.
            free = [tab, row] { return buttonNames(tab->cards().shape(), row, true); };
            reloaded = kPaymentList;
        } else if (card == QLatin1String("device")) {
            VpnDevicesTab *tab = devicesOf(window, app, onlineDevice());
            QVERIFY(tab);
            pressOn(tab, pressed);
            const VpnDevice row = VpnDevice::fromJson(onlineDevice());
            free = [tab, row] { return buttonNames(tab->cards().shape(), row, true); };
            reloaded = kDeviceList;
        } else {
            VpnCustomerScreen *page
                = customerWith(window, app, "subscriptions", Json::array({ activeSubscription() }));
            QVERIFY(page && page->subscriptionCards());
            AdminCardColumn<VpnSubscription> *cards = page->subscriptionCards();
            // The customer page has no cards() like the tabs, so the press goes through the
            // column's delegate, with the first row of its model.
            columnCards(cards).pressButton(cards->model()->index(0, 0), pressed);
            const VpnSubscription row = VpnSubscription::fromJson(activeSubscription());
            // A QPointer turns null if the page is deleted. The lambda below also fetches the
            // cards afresh each time, and gives an empty list when there are none.
            const QPointer<VpnCustomerScreen> shown(page);
            free = [shown, row] {
                return shown && shown->subscriptionCards()
                    ? buttonNames(columnCards(shown->subscriptionCards()).shape(), row, true)
                    : QStringList();
            };
            reloaded = kCustomerPage;
        }
        // Taken before anything is sent, as the measure for the later check that a refusal leaves
        // the same buttons pressable.
        const QStringList offered = free();
        QTRY_VERIFY(window.sheet());
        typeIntoPrompt(window, typed);
        window.press("promptConfirm");

        // The refusal's notice is awaited first; after that, an open sheet is the reopened prompt
        // and not the one just confirmed.
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The finance section is locked.")));
        QTRY_VERIFY(window.sheet());
        QCOMPARE(promptText(window), typed);
        QCOMPARE(free(), offered);
        // A refusal changed nothing on the server, so the list or page must not be loaded again.
        QCOMPARE(reloads(app, reloaded), 0);
        // Confirmed without typing again, so the second body can match the first only if the
        // reopened field's text is what gets sent.
        window.press("promptConfirm");
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Done it.")));
        QTRY_COMPARE(reloads(app, reloaded), 1);
        const QList<RecordedRequest> sent = app.server.requests(kPost, path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].json(), body);
        QCOMPARE(sent[1].json(), body);
    }

    void approveAsksFirst()
    {
        TestApp app;
        AppWindow window;
        const QString path = QStringLiteral("/admin/vpn/payments/9/approve");
        app.server.on(kPost, path, FakeReply::json({ { "message", "VPN is on." } }));
        VpnPaymentsTab *tab = paymentsOf(window, app, pendingPayment());
        QVERIFY(tab);
        pressOn(tab, QStringLiteral("Approve"));
        QTRY_VERIFY(window.sheet());
        // The question names the amount, so the person confirming sees what is being approved.
        QVERIFY(cardTexts(window.sheet())
                    .contains(QStringLiteral("Approve USD 19.99 and switch the VPN on?")));
        window.press("promptCancel");
        QTRY_VERIFY(!window.sheet());
        QCOMPARE(app.server.requests(kPost, path).size(), 0);

        // Pressed a second time to show that cancelling leaves the button usable.
        pressOn(tab, QStringLiteral("Approve"));
        QTRY_VERIFY(window.sheet());
        window.press("promptConfirm");
        QTRY_VERIFY(window.noticeShown(QStringLiteral("VPN is on.")));
        QTRY_COMPARE(reloads(app), 1);
        QCOMPARE(app.server.requests(kPost, path).size(), 1);
        // Approving carries no data, yet the body is an empty object.
        QCOMPARE(app.server.requests(kPost, path)[0].json(), Json::object());
    }

    void aTapWhileBusySendsNothing()
    {
        TestApp app;
        AppWindow window;
        const QString path = QStringLiteral("/admin/vpn/devices/31/allow");
        // The reply is a list without a message, so the notice has to fall back to "Done.".
        app.server.on(kPost, path, FakeReply::json(Json::array()));
        Json device = onlineDevice();
        // The removed state brings "Allow again", and the customer brings "Open customer", so the
        // busy check covers a button that sends nothing itself too.
        device.update({ { "state", "removed" }, { "customer", { { "id", 4 } } } });
        VpnDevicesTab *tab = devicesOf(window, app, device);
        QVERIFY(tab);
        const VpnDevice row = VpnDevice::fromJson(device);
        pressOn(tab, QStringLiteral("Allow again"));
        // Checked right after the press, before the event loop can deliver the reply. While the
        // request is on its way none of the card's buttons is pressable, not just the one pressed.
        QCOMPARE(buttonNames(tab->cards().shape(), row, true), QStringList());
        // The press goes to the delegate by name, so it reaches the code that handles presses even
        // though the button is disabled; that code has to ignore it.
        pressOn(tab, QStringLiteral("Allow again"));
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Done.")));
        QTRY_COMPARE(reloads(app, kDeviceList), 1);
        QCOMPARE(app.server.requests(kPost, path).size(), 1);
        // Once the reply is in, both buttons are pressable again.
        QCOMPARE(buttonNames(tab->cards().shape(), row, true),
            QStringList({ "Open customer", "Allow again" }));
    }

    void aRefusedActionReloadsNothing()
    {
        TestApp app;
        AppWindow window;
        app.server.on(kPost, QStringLiteral("/admin/vpn/devices/31/allow"),
            FakeReply::json({ { "message", "The device is blocked by the node." } }, 422));
        Json device = onlineDevice();
        device["state"] = "removed";
        VpnDevicesTab *tab = devicesOf(window, app, device);
        QVERIFY(tab);
        pressOn(tab, QStringLiteral("Allow again"));
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The device is blocked by the node.")));
        const VpnDevice row = VpnDevice::fromJson(device);
        // Awaited, because the card may be freed a moment after the notice appears.
        QTRY_COMPARE(buttonNames(tab->cards().shape(), row, true), QStringList({ "Allow again" }));
        QCOMPARE(reloads(app, kDeviceList), 0);
    }

    void aRowWithoutNumericIdSendsNothing()
    {
        TestApp app;
        AppWindow window;
        Json device = onlineDevice();
        // The id is the text "31" and not a number. The row is still listed and offers its button,
        // but the id is not good enough to build a request from.
        device.update({ { "state", "removed" }, { "id", "31" } });
        VpnDevicesTab *tab = devicesOf(window, app, device);
        QVERIFY(tab);
        pressOn(tab, QStringLiteral("Allow again"));
        const VpnDevice row = VpnDevice::fromJson(device);
        QTRY_COMPARE(buttonNames(tab->cards().shape(), row, true), QStringList({ "Allow again" }));
        const QList<RecordedRequest> sent = app.server.requests();
        // Looks for a POST to whatever path, as a wrong id could also end up in a path the test
        // does not foresee.
        QVERIFY(std::none_of(sent.begin(), sent.end(),
            [](const RecordedRequest &request) { return request.method == kPost; }));
    }

    void proof_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("status");
        // "note" is the text on the card in place of the picture, empty when the picture is shown.
        // "viewer" is the text in the opened dialog, empty when that shows an image.
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("viewer");
        QTest::newRow("picture") << pngBytes(QSize(40, 30)) << QByteArray("image/png") << 200
                                 << QString() << QString();
        // The download succeeds with status 200, but the bytes are no picture, so the card and the
        // dialog each explain it in their own words.
        QTest::newRow("pdf") << QByteArray("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n")
                             << QByteArray("application/pdf") << 200
                             << "Proof attached (not an image). Open it on the web admin."
                             << "This proof is not an image (PDF?).";
        QTest::newRow("missing") << QByteArray() << QByteArray() << 404
                                 << "Could not load the screenshot: Request failed (404)."
                                 << QString();
    }

    void proof()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QFETCH(int, status);
        QFETCH(QString, note);
        QFETCH(QString, viewer);
        TestApp app;
        AppWindow window;
        const QString path = QStringLiteral("/admin/vpn/payments/9/proof");
        app.server.on(
            kGet, path, status == 200 ? FakeReply::raw(bytes, type) : FakeReply::empty(status));
        Json invoice = pendingPayment();
        invoice["has_proof"] = true;
        VpnPaymentsTab *tab = paymentsOf(window, app, invoice);
        QVERIFY(tab);
        using State = admin_person_card::Picture::State;
        const QString id = QStringLiteral("9");
        // Polls until the proof is no longer loading, whether it came or failed.
        QTRY_VERIFY(tab->proofs()->request(id) != State::loading);
        // The note is held as separate lines, so they are joined with blanks to compare the
        // wording regardless of where it was broken.
        QCOMPARE(tab->rowLayout(0).pictureNote.join(QLatin1Char(' ')), note);
        // There is an image exactly when there is no note, so a card shows one or the other.
        QCOMPARE(tab->proofs()->image(id).isNull(), !note.isEmpty());
        if (status != 200) {
            // Calls request() on the failed proof once more; the count in the next line shows that
            // this does not start a new download.
            QCOMPARE(tab->proofs()->request(id), State::failed);
            QCOMPARE(app.server.requests(kGet, path).size(), 1);
            // The list's next first page (F5, say) asks for a failed proof again, once it came:
            // not while it loads under the rows still shown.
            const HeldReply held;
            app.server.on(kGet, kPaymentList,
                held.answering(FakeReply::json({ { "data", Json::array({ invoice }) } })));
            // The held reply keeps the list loading. The second list request is awaited next, so
            // the repaint happens while the old rows are still on screen.
            tab->view().refresh();
            QTRY_COMPARE(app.server.requests(kGet, kPaymentList).size(), 2);
            // repaint() draws at once, so a proof request caused by drawing the old rows would
            // already show in the count.
            tab->list()->viewport()->repaint();
            QCOMPARE(app.server.requests(kGet, path).size(), 1);
            // With the new first page delivered the proof is asked for a second time. It fails
            // again, and another repaint must not lead to a third request.
            held.release();
            QTRY_COMPARE(app.server.requests(kGet, path).size(), 2);
            QTRY_COMPARE(tab->proofs()->request(id), State::failed);
            tab->list()->viewport()->repaint();
            QCOMPARE(app.server.requests(kGet, path).size(), 2);
            return;
        }
        QTest::mouseClick(
            tab->list()->viewport(), Qt::LeftButton, {}, tab->rowLayout(0).picture.center());
        QDialog *dialog = nullptr;
        // The search is repeated inside the macro until the dialog exists, and the assignment
        // keeps the one found for the checks below.
        QTRY_VERIFY((dialog
            = window.navigator.window()->findChild<QDialog *>(QStringLiteral("vpnProofViewer"))));
        if (viewer.isEmpty()) {
            QVERIFY(dialog->findChild<ZoomImageView *>());
        } else {
            QCOMPARE(cardTexts(dialog), QStringList({ viewer }));
        }
        dialog->close();
        // Opening the viewer uses what the card already loaded, so there is still a single
        // download.
        QCOMPARE(app.server.requests(kGet, path).size(), 1);
        // One that came is kept through the next first page.
        const qsizetype pages
            = app.server.requests(kGet, QStringLiteral("/admin/vpn/payments")).size();
        // Compared with the count taken just before, so this check does not depend on how many
        // loads came earlier.
        tab->view().refresh();
        QTRY_COMPARE(
            app.server.requests(kGet, QStringLiteral("/admin/vpn/payments")).size(), pages + 1);
        // Waits until the view shows data again, so the repaint draws the new page. A proof that
        // came is not fetched again, in contrast to a failed one.
        QTRY_COMPARE(tab->view().shown(), AsyncValueViewBase::Shown::data);
        tab->list()->viewport()->repaint();
        QCOMPARE(app.server.requests(kGet, path).size(), 1);
    }

    void noProofNoRequest_data()
    {
        QTest::addColumn<Json>("hasProof");
        QTest::newRow("false") << Json(false);
        // Json() is a null value, which must count as no proof, just like false.
        QTest::newRow("absent") << Json();
        // The number 1 is not a true flag, so it must not lead to a request either.
        QTest::newRow("one") << Json(1);
    }

    void noProofNoRequest()
    {
        QFETCH(Json, hasProof);
        TestApp app;
        AppWindow window;
        Json invoice = pendingPayment();
        invoice["has_proof"] = hasProof;
        VpnPaymentsTab *tab = paymentsOf(window, app, invoice);
        QVERIFY(tab);
        // No space is set aside for a picture in the row's layout, so there is nothing to click.
        QVERIFY(tab->rowLayout(0).picture.isNull());
        // Gives a request that was wrongly started a chance to arrive before the count is taken.
        QCoreApplication::processEvents();
        QCOMPARE(
            app.server.requests(kGet, QStringLiteral("/admin/vpn/payments/9/proof")).size(), 0);
    }
};

// Registers the class with the test runner; a test class without this line would compile but not
// be registered here.
ZELQA_TEST(VpnCardsTest);
#include "vpn_cards_test.moc"
