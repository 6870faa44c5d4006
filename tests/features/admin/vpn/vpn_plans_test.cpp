/*
 * Checks the VPN plan editor and the list of plans that opens it. The editor tests start from one
 * sample plan, change a field and look at the other prices, the field's error or the body of the
 * PUT sent to the fake server. The list tests load a canned reply, read the cards through their
 * delegate's shape and follow a save or a sync to its notice. A successful save closes the editor
 * and fetches the plans again; a refused one leaves the editor open with its input. Replies have
 * to be registered before the action that asks for them.
 */
#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/vpn/plans/vpn_plan_edit_screen.h"
#include "features/admin/vpn/plans/vpn_plans_tab.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

namespace vpn_plans_test {

const QString kPlans = QStringLiteral("/admin/vpn/plans");
const QString kPlan = QStringLiteral("/admin/vpn/plans/901");
// Units of each currency for one shilling: a dollar is 1 / 0.0004 = 2,500 shillings, and 0.0028 /
// 0.0004 = 7 yuan.
const Json kRates = { { "USD", 0.0004 }, { "CNY", 0.0028 } };

// The three prices do not agree with kRates: 4.5 dollars would be 31.5 yuan and 11,250 shillings
// before rounding. A conversion that should not have run therefore shows up as a changed price.
Json monthly()
{
    return { { "id", 901 }, { "code", "monthly" }, { "name", "Monthly" }, { "days", 30 },
        { "max_devices", 3 }, { "price_usd", 4.5 }, { "price_cny", 30 }, { "price_tzs", 11000 },
        { "is_active", true } };
}

Json plansReply(Json products = { "Dravik VPN" })
{
    // The second plan is a copy with its own id, code and name, and off sale, so the two cards
    // differ in their badge but share days, devices and prices.
    Json off = monthly();
    off.update(
        { { "id", 902 }, { "code", "family" }, { "name", "Family" }, { "is_active", false } });
    return { { "data", { monthly(), off } }, { "vantiro_products", std::move(products) },
        { "rates", kRates } };
}

// Sends one key event per character, so the editor reacts to each partial text on the way: typing
// "10" passes through "1". Clearing first keeps the keys from being added to the old price.
void type(FormField *field, const QString &text)
{
    field->input()->clear();
    QTest::keyClicks(field->input(), text);
}

/// Pastes `text` over what the field holds: one edit, where typing makes one per key.
void paste(FormField *field, const QString &text)
{
    field->input()->selectAll();
    field->input()->insert(text);
}

/// The rates as the plans reply carries them.
VpnRates ratesOf(const Json &rates)
{
    // Goes through the parser for the whole plans reply, so tests get rates the way the tab does.
    // A reply without plans is enough for this.
    return VpnPlans::fromJson(Json { { "rates", rates } }).rates;
}

// The key is the form's field name, such as "price_usd", whereas priceField() takes the bare
// currency code.
FormField *field(const VpnPlanEditScreen &editor, const char *key)
{
    return editor.form().field(QLatin1String(key));
}

QLabel *planLabel(const QWidget *widget, const QString &text)
{
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

using PlanCards = AdminCardColumn<VpnPlan>;

/// Each plan's card as words: its title, its badge, then its lines.
QList<QStringList> planWords(const PlanCards *cards)
{
    const auto &shape = static_cast<AdminCardDelegate<VpnPlan> *>(cards->itemDelegate())->shape();
    QList<QStringList> words;
    for (const VpnPlan &plan : cards->records()) {
        // Dereferences the badge without a check, so each plan must have one; plans on sale and
        // off sale both do.
        QStringList card { shape.title(plan), shape.cornerBadge(plan)->text };
        for (const admin_person_card::Line &line : shape.subtitle(plan)) {
            card << line.text;
        }
        words << card;
    }
    return words;
}

/// The plans tab in a window, its plans loaded.
VpnPlansTab *openPlans(TestApp &app, AppWindow &window, const Json &reply = plansReply())
{
    // Set before the tab opens, so that its first fetch finds the reply. The function does not
    // wait for the answer: callers wait with QTRY before they touch the body.
    app.server.on(QStringLiteral("GET"), kPlans, FakeReply::json(reply));
    auto *tab = new VpnPlansTab;
    window.navigator.open(tab);
    return tab;
}

} // namespace vpn_plans_test

using namespace vpn_plans_test;

// Tests that send or open something create the TestApp first, then the AppWindow, so that the
// window and the screens in it are destroyed before the app they use.
class VpnPlansTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The columns hold the rates, whether the switch stays on, the field typed into, its text, and
    // the expected prices in the order dollars, yuan, shillings.
    void conversion_data()
    {
        QTest::addColumn<Json>("rates");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("prices");
        const Json noCny = { { "USD", 0.0004 }, { "CNY", 0 } };
        // 10 x 7 = 70 yuan and 10 / 0.0004 = 25,000 shillings.
        QTest::newRow("dollars") << kRates << true << "usd"
                                 << "10" << QStringList({ "10", "70", "25000" });
        // 1 / 7 = 0.142..., shown as 0.14. In shillings 1 / 0.0028 is about 357, which goes to the
        // nearest hundred, 400.
        QTest::newRow("yuan") << kRates << true << "cny"
                              << "1" << QStringList({ "0.14", "1", "400" });
        // 7,000 x 0.0028 = 19.6 yuan, rounded to 20. If that 20 were converted in turn, the
        // shillings would become about 7,100, so a price written by the editor must not start
        // another conversion.
        QTest::newRow("shillings, no cascade") << kRates << true << "tzs"
                                               << "7000" << QStringList({ "2.80", "20", "7000" });
        // 0.07 yuan is lifted to the minimum of 1, but 25 shillings round to 0 hundreds and stay
        // 0: the minimum applies to yuan only.
        QTest::newRow("floors") << kRates << true << "usd"
                                << "0.01" << QStringList({ "0.01", "1", "0" });
        QTest::newRow("no rates") << Json::object() << true << "usd"
                                  << "10" << QStringList({ "10", "30", "11000" });
        // A zero rate turns off all conversion, not just the one for yuan: the shillings stay at
        // 11,000 although the dollar rate is usable. It also avoids dividing by zero.
        QTest::newRow("a rate of 0") << noCny << true << "usd"
                                     << "10" << QStringList({ "10", "30", "11000" });
        QTest::newRow("switched off") << kRates << false << "usd"
                                      << "10" << QStringList({ "10", "30", "11000" });
        // Zero is a valid price but is not carried over, so the other two keep their stored
        // values. Letters and an emptied field below behave alike.
        QTest::newRow("zero") << kRates << true << "cny"
                              << "0" << QStringList({ "4.5", "0", "11000" });
        QTest::newRow("letters") << kRates << true << "tzs"
                                 << "abc" << QStringList({ "4.5", "30", "abc" });
        QTest::newRow("emptied") << kRates << true << "usd"
                                 << "" << QStringList({ "", "30", "11000" });
    }

    void conversion()
    {
        QFETCH(Json, rates);
        QFETCH(bool, convert);
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(QStringList, prices);
        TestApp app;
        VpnPlanEditScreen editor(VpnPlan::fromJson(monthly()), ratesOf(rates));
        auto *autoSwitch = editor.findChild<QCheckBox *>(QStringLiteral("autoConvert"));
        // The switch exists exactly when conversion is possible, so it is missing in the rows with
        // no rates or a zero rate. The row that turns it off therefore needs full rates, or the
        // click below would have no target.
        QCOMPARE(autoSwitch != nullptr, editor.canConvert());
        if (!convert) {
            autoSwitch->click();
        }
        type(editor.priceField(source), typed);
        QStringList shown;
        // Must list the currencies in the same order as the `prices` column.
        for (const char *currency : { "usd", "cny", "tzs" }) {
            shown << editor.priceField(QLatin1String(currency))->text();
        }
        QCOMPARE(shown, prices);
    }

    void theRateNoteNeedsBothRates()
    {
        TestApp app;
        VpnPlanEditScreen converting(VpnPlan::fromJson(monthly()), ratesOf(kRates));
        auto *note = converting.findChild<QLabel *>(QStringLiteral("rateNote"));
        QVERIFY(note);
        // 0.0028 / 0.0004 = 7.00 yuan and 1 / 0.0004 = 2,500 shillings for one dollar.
        QCOMPARE(note->text(), QStringLiteral("Today's rate: $1 = ¥7.00 = TSh 2,500"));
        QCOMPARE(converting.title(), QStringLiteral("MONTHLY"));
        // The dollar rate alone would be enough for half the sentence, but the note is left out
        // altogether.
        VpnPlanEditScreen plain(VpnPlan::fromJson(monthly()), ratesOf(Json { { "USD", 0.0004 } }));
        QVERIFY(!plain.findChild<QLabel *>(QStringLiteral("rateNote")));
    }

    void aBarePlanOpensWithZeroPrices()
    {
        TestApp app;
        VpnPlanEditScreen editor(VpnPlan::fromJson(Json { { "id", 5 } }), ratesOf(kRates));
        QStringList shown;
        for (const char *key :
            { "name", "days", "max_devices", "price_usd", "price_cny", "price_tzs" }) {
            shown << field(editor, key)->text();
        }
        // Missing numbers differ by field: days and devices open blank, so they must be filled in
        // before saving, while prices open as 0. A missing `is_active` means off sale.
        QCOMPARE(shown, QStringList({ "", "", "", "0", "0", "0" }));
        QVERIFY(!editor.findChild<QCheckBox *>(QStringLiteral("onSale"))->isChecked());
    }

    void save_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        // An empty expected body marks a row whose save must be refused before anything is sent.
        const QString refused;
        QTest::newRow("days of 30.5") << "days"
                                      << "30.5" << refused;
        QTest::newRow("a name of spaces") << "name"
                                          << "   " << refused;
        // NaN and infinity are not usable prices, and JSON has no number for them, so they are
        // refused like words.
        QTest::newRow("NaN price") << "price_usd"
                                   << "NaN" << refused;
        QTest::newRow("infinite price") << "price_cny"
                                        << "inf" << refused;
        QTest::newRow("devices as a word") << "max_devices"
                                           << "three" << refused;
        // The spaces are trimmed and 0 is allowed. Days and devices go out as whole numbers and
        // prices as decimals, so the stored 30 yuan is written 30.0.
        QTest::newRow("zero and trimmed are sent")
            << "max_devices"
            << " 0 "
            << R"({"name":"Monthly","days":30,"max_devices":0,"price_usd":4.5,)"
               R"("price_cny":30.0,"price_tzs":11000.0,"is_active":true})";
        // The editor checks only that the text is a number it can hold; the sign is left for the
        // server to judge.
        QTest::newRow("a negative price is sent")
            << "price_tzs"
            << "-5"
            << R"({"name":"Monthly","days":30,"max_devices":3,"price_usd":4.5,)"
               R"("price_cny":30.0,"price_tzs":-5.0,"is_active":true})";
    }

    void save()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, body);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("PUT"), kPlan, FakeReply::json(Json::object()));
        // With no rates nothing is converted, so the body differs from the sample plan only in the
        // field under test.
        auto *editor = new VpnPlanEditScreen(VpnPlan::fromJson(monthly()), ratesOf(Json::object()));
        window.navigator.open(editor);
        // The Latin-1 bytes are a temporary that lives until the end of this statement, so the
        // pointer must not be kept for later use.
        field(*editor, key.toLatin1().constData())->setText(typed);
        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton);
        if (body.isEmpty()) {
            QTRY_VERIFY(window.noticeShown(QStringLiteral("Fill in every field with a number.")));
            // The notice has already appeared, so the submit was handled and nothing went out with
            // it.
            QCOMPARE(app.server.requestCount(), 0);
            return;
        }
        QTRY_COMPARE(app.server.requests(QStringLiteral("PUT"), kPlan).size(), 1);
        // Compares the raw text, so the order of the keys and the form of the numbers matter. The
        // plan's id goes in the path, and neither it nor the code is in the body.
        QCOMPARE(QString::fromUtf8(app.server.lastRequest().body), body);
    }

    // A price the editor cannot hold is refused under its field and never sent; a conversion
    // writes a large price whole, never wrapped.
    void aPriceTooLargeToHoldIsRefused_data()
    {
        QTest::addColumn<Json>("rates");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("refused"); // the field under which; empty: the save goes
        // At 2^-40 a dollar is worth 2^40 = 1,099,511,627,776 shillings. A power of two keeps the
        // division exact, so the long expected number does not depend on rounding.
        const Json tiny = { { "USD", std::ldexp(1.0, -40) }, { "CNY", std::ldexp(1.0, -40) } };
        QTest::newRow("typed, it converts nothing")
            << kRates << "tzs"
            << "1e30" << QStringList({ "4.5", "30", "1e30" }) << "price_tzs";
        // 100,000,000 x 2^40 is about 1.1e20, beyond the 9.2e18 a signed 64-bit integer can hold,
        // yet it must be written out in full. The typed dollars are fine; the refusal appears
        // under the shillings that were worked out from them.
        QTest::newRow("converted, it is written whole")
            << tiny << "usd"
            << "100000000" << QStringList({ "100000000", "100000000", "109951162777600000000" })
            << "price_tzs";
        QTest::newRow("the largest price held is sent")
            << Json::object() << "usd"
            << "90000000000000" << QStringList({ "90000000000000", "30", "11000" }) << QString();
    }

    void aPriceTooLargeToHoldIsRefused()
    {
        QFETCH(Json, rates);
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(QStringList, prices);
        QFETCH(QString, refused);
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("PUT"), kPlan, FakeReply::json(Json::object()));
        auto *editor = new VpnPlanEditScreen(VpnPlan::fromJson(monthly()), ratesOf(rates));
        window.navigator.open(editor);
        // Pasted because typing "1e30" would pass through "1", a price that converts, and the
        // other two fields would no longer hold 4.5 and 30.
        paste(editor->priceField(source), typed);
        QStringList shown;
        for (const char *currency : { "usd", "cny", "tzs" }) {
            shown << editor->priceField(QLatin1String(currency))->text();
        }
        QCOMPARE(shown, prices);

        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton);
        if (refused.isEmpty()) {
            QTRY_COMPARE(app.server.requests(QStringLiteral("PUT"), kPlan).size(), 1);
            QCOMPARE(app.server.lastRequest().json().at("price_usd").get<double>(), 9e13);
            return;
        }
        // The refusal is shown at the field that caused it, which need not be the one the text was
        // entered in.
        QTRY_COMPARE(field(*editor, refused.toLatin1().constData())->error(),
            QStringLiteral("Too large for a price."));
        // Runs what is still queued, so that a request sent late would be counted by the check
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(app.server.requestCount(), 0);
    }

    void aSaveReloadsThePlansAndCloses()
    {
        TestApp app;
        AppWindow window;
        openPlans(app, window);
        app.server.on(QStringLiteral("PUT"), kPlan, FakeReply::json(Json::object()));
        QTRY_VERIFY(window.navigator.top()->findChild<PlanCards *>(QStringLiteral("vpnPlans")));
        auto *cards = window.navigator.top()->findChild<PlanCards *>(QStringLiteral("vpnPlans"));
        // Clicks the middle of the first card, which is the sample plan with id 901, the one kPlan
        // answers for. The click is sent to the viewport because the list draws its items there.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
            cards->visualRect(cards->model()->index(0, 0)).center());
        QTRY_VERIFY(qobject_cast<VpnPlanEditScreen *>(window.navigator.top()));
        // A QPointer turns null when the editor is deleted, which is how the test sees that it
        // closed; a plain pointer would be left dangling.
        const QPointer<VpnPlanEditScreen> editor
            = qobject_cast<VpnPlanEditScreen *>(window.navigator.top());
        // The sample plan is on sale, so one click takes it off and `is_active` must be sent as
        // false.
        editor->findChild<QCheckBox *>(QStringLiteral("onSale"))->click();
        field(*editor, "name")->setText(QStringLiteral("Monthly plus"));
        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Saved.")));
        QTRY_VERIFY(!editor);
        // The first fetch filled the list and the second follows the save, so the cards do not go
        // on showing the old name.
        QTRY_COMPARE(app.server.requests(QStringLiteral("GET"), kPlans).size(), 2);
        const Json sent = app.server.requests(QStringLiteral("PUT"), kPlan).at(0).json();
        QCOMPARE(sent.at("name").get<std::string>(), "Monthly plus");
        QCOMPARE(sent.at("is_active").get<bool>(), false);
    }

    // The editor is opened alone, without the list behind it, so a fetch of the plans could only
    // come from the save, and a refused save must not cause one.
    void aRefusedSaveKeepsWhatWasTyped()
    {
        TestApp app;
        AppWindow window;
        app.server.on(QStringLiteral("PUT"), kPlan,
            FakeReply::json({ { "message", "The days must be at most 3650." } }, 422));
        auto *editor = new VpnPlanEditScreen(VpnPlan::fromJson(monthly()), ratesOf(kRates));
        window.navigator.open(editor);
        field(*editor, "days")->setText(QStringLiteral("4000"));
        QTest::mouseClick(editor->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("The days must be at most 3650.")));
        // The form is blocked while the request runs and has to be free again after the refusal,
        // or the days could not be corrected and sent once more.
        QTRY_VERIFY(!editor->form().isBusy());
        QCOMPARE(window.navigator.top(), editor);
        QCOMPARE(field(*editor, "days")->text(), QStringLiteral("4000"));
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kPlans).size(), 0);
    }

    void theListShowsEachPlanAndUpdatesVantiro()
    {
        TestApp app;
        AppWindow window;
        VpnPlansTab *tab = openPlans(app, window);
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/vpn/plans/sync"),
            FakeReply::json({ { "message", "Vantiro updated." } }));
        QTRY_VERIFY(
            tab->body() && tab->body()->findChild<QuibButton *>(QStringLiteral("syncPlans")));
        QWidget *body = tab->body();
        const QList<QStringList> plans
            = planWords(body->findChild<PlanCards *>(QStringLiteral("vpnPlans")));
        QCOMPARE(plans.size(), 2);
        // Prices are printed without grouping or padding: 4.5 stays "4.5" and 11000 gets no comma,
        // unlike the rate note in the editor.
        QCOMPARE(plans.at(0),
            QStringList({ "Monthly", "On sale", "MONTHLY · 30 days · 3 devices",
                "$4.5 · ¥30 · TSh 11000" }));
        QCOMPARE(plans.at(1).at(1), QStringLiteral("Off sale"));
        // The product name in this sentence is the one entry of `vantiro_products` in the reply.
        QVERIFY(planLabel(body,
            QStringLiteral(
                "Sold on Vantiro as Dravik VPN: saving a plan here updates its name, days and TZS "
                "price there too. Plans off sale or without a TZS price are hidden on Vantiro.")));
        QTest::mouseClick(
            body->findChild<QuibButton *>(QStringLiteral("syncPlans")), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Vantiro updated.")));
        // A sync changes nothing in the plans shown here, so the list is not fetched again; the
        // one request is from opening the tab.
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kPlans).size(), 1);
    }

    void withoutProductsThePlansAreOnlyInTheApp()
    {
        TestApp app;
        AppWindow window;
        // An empty product list switches the note to its other wording and removes the sync
        // button, as there is nothing to update elsewhere.
        VpnPlansTab *tab = openPlans(app, window, plansReply(Json::array()));
        QTRY_VERIFY(tab->body());
        QVERIFY(planLabel(tab->body(),
            QStringLiteral("No Vantiro product of type \"vpn\" yet, so these plans are only sold "
                           "in the VPN app.")));
        QVERIFY(!tab->body()->findChild<QuibButton *>(QStringLiteral("syncPlans")));
    }
};

ZELQA_TEST(VpnPlansTest);
#include "vpn_plans_test.moc"
