/*
 * Tests the editor of one payment gateway: what its fields reveal, which values its switches and
 * mode boxes share, and what its test and save buttons send. gatewayJson describes a single
 * gateway, and gateway() parses it into the record the editor is built from. Tests that only read
 * widgets keep the editor on the stack, while those about notices, copying or closing open it
 * through ShownNavigator. Answers arrive later, so they wait for the notice before they look at
 * the requests. The last test reaches the editor through the list instead.
 */
#include "core/json.h"
#include "data/admin/payment_gateways_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/payment_methods/admin_payment_methods_screen.h"
#include "features/admin/payment_methods/gateway_screen.h"
#include "features/admin/payment_methods/payment_gateways_tab.h"
#include "support/held_reply.h"
#include "support/log_capture.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTest>

namespace gateway_editor_test {

// One field of the form. The label is derived from the key, so a caption such as "L-pin" shows
// which field it belongs to.
Json field(const char *key, const char *type, Json extra = Json::object())
{
    Json json = { { "key", key }, { "label", std::string("L-") + key }, { "type", type } };
    json.update(extra);
    return json;
}

/// A gateway with every kind of field, two switches and two modes, the first of them holding
/// a mode the client does not offer.
Json gatewayJson(Json callback = "https://pay.example.org/hook")
{
    // Some values contradict each other on purpose: the gateway is enabled while its "enabled"
    // field says false, and the two mode fields hold "production" and "live". "pin" is a type the
    // editor does not know.
    Json gateway = { { "key", "azampay" }, { "label", "AzamPay" }, { "enabled", true },
        { "fields",
            { field("app_name", "text", { { "value", "Orlavane" } }),
                field("client_secret", "secret", { { "is_set", true } }),
                field("api_key", "secret"), field("pin", "pin", { { "is_set", true } }),
                field("mode", "mode", { { "value", "production" } }),
                field("enabled", "toggle", { { "value", false } }), field("checkout", "toggle"),
                field("env", "mode", { { "value", "live" } }) } } };
    // A discarded value means that the key is left out, which differs from null: null is stored
    // under callback_url.
    if (!callback.is_discarded()) {
        gateway["callback_url"] = std::move(callback);
    }
    return gateway;
}

// Goes through fromJson like a server reply, so the tests cover the parsing as well.
GatewaySetting gateway(Json callback = "https://pay.example.org/hook")
{
    return GatewaySetting::fromJson(gatewayJson(std::move(callback)));
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

// Chooses an item as a user would. The word is matched against the item's data, not its visible
// text. setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so it is
// emitted by hand.
void pick(StatusDropdown *box, const QString &word)
{
    const int index = box->findData(word);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

} // namespace gateway_editor_test

using namespace gateway_editor_test;

class GatewayEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the plain text field shows its value. A kind the editor does not know is masked like a
    // secret, so a new kind on the server does not reveal what it holds; the hint tells whether
    // something is stored.
    void fieldsShowWhatIsStoredButNoSecret_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("text");

        QTest::newRow("text") << "app_name" << false << ""
                              << "Orlavane";
        QTest::newRow("secret set") << "client_secret" << true << "Saved. Leave blank to keep"
                                    << "";
        QTest::newRow("secret not set") << "api_key" << true << "Paste here"
                                        << "";
        QTest::newRow("unknown kind") << "pin" << true << "Saved. Leave blank to keep"
                                      << "";
    }

    void fieldsShowWhatIsStoredButNoSecret()
    {
        QFETCH(QString, key);
        QFETCH(bool, masked);
        QFETCH(QString, hint);
        QFETCH(QString, text);

        TestApp app;
        GatewayScreen editor(gateway());
        QCOMPARE(editor.title(), QStringLiteral("AzamPay"));
        FormField *input = editor.textField(key);
        QVERIFY(input);
        QCOMPARE(input->captionLabel()->text(), QStringLiteral("L-") + key);
        QCOMPARE(input->input()->echoMode() == QLineEdit::Password, masked);
        QCOMPARE(input->input()->placeholderText(), hint);
        QCOMPARE(input->text(), text);
        if (masked) {
            // Asked with the input itself, because the style's answer can depend on the widget.
            QCOMPARE(input->input()->style()->styleHint(
                         QStyle::SH_LineEdit_PasswordCharacter, nullptr, input->input()),
                0x2022);
        }
    }

    void switchesAndModesShareOneValue()
    {
        TestApp app;
        GatewayScreen editor(gateway());
        QCOMPARE(editor.switches().size(), 2);
        QCOMPARE(editor.modes().size(), 2);
        // The gateway's flag, not the field's own value.
        for (FeaturedSwitch *toggle : editor.switches()) {
            QVERIFY(toggle->value());
        }
        // The first mode field's stored word, kept as an extra first item.
        QCOMPARE(itemTexts(editor.modes().at(0)),
            (QStringList { "Production", "Sandbox (testing)", "Live (real money)" }));
        // This field stored "live", yet it shows the first mode field's word: the gateway has one
        // mode, however many boxes display it.
        QCOMPARE(editor.modes().at(1)->value(), QStringLiteral("production"));
        QCOMPARE(editor.draft().mode, QStringLiteral("production"));

        // Changes the second switch and looks at the first, then does the same for the modes,
        // which proves that the widgets follow each other and the draft follows them.
        QTest::mouseClick(editor.switches().at(1)->toggle(), Qt::LeftButton);
        QVERIFY(!editor.switches().at(0)->value());
        pick(editor.modes().at(1), QStringLiteral("live"));
        QCOMPARE(editor.modes().at(0)->value(), QStringLiteral("live"));
        QCOMPARE(editor.draft().enabled, false);
        QCOMPARE(editor.draft().mode, QStringLiteral("live"));
    }

    // An empty address still counts as given and gets a card; null and a missing key do not.
    void theCallbackCardShowsAnyAddressGiven_data()
    {
        QTest::addColumn<Json>("callback");
        QTest::addColumn<bool>("card");

        QTest::newRow("address") << Json("https://pay.example.org/hook") << true;
        QTest::newRow("empty") << Json("") << true;
        QTest::newRow("null") << Json(nullptr) << false;
        QTest::newRow("absent") << Json(Json::value_t::discarded) << false;
    }

    void theCallbackCardShowsAnyAddressGiven()
    {
        QFETCH(Json, callback);
        QFETCH(bool, card);

        TestApp app;
        GatewayScreen editor(gateway(callback));
        QCOMPARE(editor.callbackAddress() != nullptr, card);
        QCOMPARE(editor.copyButton() != nullptr, card);
        if (card) {
            // Read only when a card is expected, since null and discarded values hold no string to
            // convert.
            QCOMPARE(editor.callbackAddress()->text(),
                QString::fromStdString(callback.get<std::string>()));
            // The address can be selected by hand as well as copied with the button.
            QVERIFY(editor.callbackAddress()->textInteractionFlags() & Qt::TextSelectableByMouse);
            const auto captions = editor.findChildren<QLabel *>();
            QVERIFY(std::any_of(captions.begin(), captions.end(), [](QLabel *label) {
                return label->text()
                    == QLatin1String("Callback URL (paste on the AzamPay dashboard)");
            }));
        }
    }

    void copyPutsTheAddressOnTheClipboard()
    {
        TestApp app;
        ShownNavigator shown;
        // Cleared so that an address copied earlier cannot make the check pass.
        QGuiApplication::clipboard()->clear();
        auto *editor = new GatewayScreen(gateway());
        shown.navigator.open(editor);
        QTest::mouseClick(editor->copyButton(), Qt::LeftButton);
        QCOMPARE(
            QGuiApplication::clipboard()->text(), QStringLiteral("https://pay.example.org/hook"));
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Callback URL copied.")));
    }

    void theTestSendsNothingTypedAndHoldsSave()
    {
        TestApp app;
        ShownNavigator shown;
        // Keeps the answer back until release(), which leaves time to look at the form while the
        // request is under way.
        HeldReply held;
        app.server.on(QStringLiteral("POST"),
            QStringLiteral("/admin/payment-gateways/azampay/test"),
            held.answering(FakeReply::json(Json::object())));
        auto *editor = new GatewayScreen(gateway());
        shown.navigator.open(editor);
        // Typed but not saved: the test must neither send it nor lose it.
        editor->textField(QStringLiteral("api_key"))->setText(QStringLiteral("typed-key"));

        QTest::mouseClick(editor->testButton(), Qt::LeftButton);
        QTRY_VERIFY(editor->form().isBusy());
        QVERIFY(editor->form().submitButton()->isBusy());
        QVERIFY(!editor->testButton()->isEnabled());
        // Save is pressed while the form is busy. The count of one request below shows that this
        // click sent nothing.
        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton); // withheld
        held.release();

        // The reply is an empty object, so these are the client's own words for a reply without a
        // message.
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("Connected.")));
        QTRY_VERIFY(!editor->form().isBusy());
        QVERIFY(editor->testButton()->isEnabled());
        QCOMPARE(app.server.requestCount(), 1);
        // No body at all: the typed key stays in the editor, and the request carries none of its
        // values.
        QVERIFY(app.server.lastRequest().body.isEmpty());
        QCOMPARE(shown.navigator.top(), editor); // a test never closes the editor
        QCOMPARE(editor->textField(QStringLiteral("api_key"))->text(), QStringLiteral("typed-key"));
    }

    void theTestShowsTheServersWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");

        // The server's message is shown for a success and for a refusal alike, and the editor
        // stays open in both cases.
        QTest::newRow("connected") << 200 << "Connected to AzamPay (sandbox).";
        QTest::newRow("missing keys") << 422 << "Missing keys: API key.";
    }

    void theTestShowsTheServersWords()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"),
            QStringLiteral("/admin/payment-gateways/azampay/test"),
            FakeReply::json({ { "message", notice.toStdString() } }, status));
        auto *editor = new GatewayScreen(gateway());
        shown.navigator.open(editor);
        QTest::mouseClick(editor->testButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(notice));
        QTRY_VERIFY(!editor->form().isBusy());
        QCOMPARE(shown.navigator.top(), editor);
    }

    void saveSendsTheEditorsValuesAndNoSecretIsLogged_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");

        QTest::newRow("saved") << 200 << "AzamPay settings saved." << true;
        // "Saved." doubles as the mark for a reply without a message; the test below builds an
        // empty object when it sees it.
        QTest::newRow("saved without words") << 200 << "Saved." << true;
        QTest::newRow("refused") << 422 << "The selected mode is invalid." << false;
    }

    void saveSendsTheEditorsValuesAndNoSecretIsLogged()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        QFETCH(bool, closes);

        // Set up before the app, so that lines logged from its start onwards are captured too.
        LogCapture log;
        TestApp app;
        ShownNavigator shown;
        const Json reply = notice == QLatin1String("Saved.")
            ? Json::object()
            : Json { { "message", notice.toStdString() } };
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/payment-gateways/azampay"),
            FakeReply::json(reply, status));
        auto *editor = new GatewayScreen(gateway());
        // Turns null when the editor is destroyed, which is how the test learns that a save closed
        // it.
        QPointer<GatewayScreen> alive(editor);
        shown.navigator.open(editor);
        // Three kinds of input: a text emptied on purpose, a secret with stray spaces, and a
        // secret of nothing but spaces.
        editor->textField(QStringLiteral("app_name"))->setText(QString());
        editor->textField(QStringLiteral("api_key"))->setText(QStringLiteral("  sk-4242-secret "));
        editor->textField(QStringLiteral("pin"))->setText(QStringLiteral("   "));

        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(notice));
        QCOMPARE(app.server.requestCount(), 1);
        // The emptied text is sent as "", since that clears it. The secret is trimmed, while the
        // blank pin and the untouched client_secret are left out, so the stored ones are kept.
        // Both mode fields carry "production" and both switches true, because each pair shares one
        // value.
        QCOMPARE(app.server.lastRequest().json(),
            Json({ { "app_name", "" }, { "api_key", "sk-4242-secret" }, { "mode", "production" },
                { "enabled", true }, { "checkout", true }, { "env", "production" } }));
        if (closes) {
            QTRY_VERIFY(!alive);
        } else {
            QTRY_VERIFY(!editor->form().isBusy());
            QCOMPARE(shown.navigator.top(), editor);
            // After a refusal the field still holds what was typed, spaces included; trimming
            // applies to what is sent and not to the input.
            QCOMPARE(editor->textField(QStringLiteral("api_key"))->text(),
                QStringLiteral("  sk-4242-secret "));
        }
        // Searches for a part of the key that the typed and the trimmed form have in common, so
        // either one in the log fails the test.
        for (const QString &line : LogCapture::lines()) {
            QVERIFY2(!line.contains(QLatin1String("sk-4242")), qPrintable(line));
        }
    }

    void theListReloadsWhenTheEditorCloses()
    {
        TestApp app;
        ShownNavigator shown;
        // The same reply serves both loads; only the number of GETs tells them apart.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payment-gateways"),
            FakeReply::json({ { "data", { gatewayJson() } } }));
        auto *screen = new AdminPaymentMethodsScreen;
        shown.navigator.open(screen);
        QCOMPARE(screen->tabs()->tabText(0), QStringLiteral("Automatic"));
        QCOMPARE(screen->tabs()->tabText(1), QStringLiteral("Manual"));
        auto *tab = qobject_cast<PaymentGatewaysTab *>(screen->tabPage(0));
        QVERIFY(tab);
        // The list exists only after the first reply, so the count that follows is taken once that
        // load is done.
        QTRY_VERIFY(tab->list());
        QCOMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payment-gateways"))
                .size(),
            1);

        // Opens the row by keyboard: the row is made current, then Return activates it.
        tab->list()->setCurrentIndex(tab->model()->index(0, 0));
        QTest::keyClick(tab->list(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<GatewayScreen *>(shown.navigator.top()));
        // Leaves without saving, and the list must still reload: the closing itself triggers it,
        // not a successful save.
        shown.navigator.popPage(shown.navigator.top()); // back, without saving
        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payment-gateways"))
                .size(),
            2);
    }
};

ZELQA_TEST(GatewayEditorTest);

#include "gateway_editor_test.moc"
