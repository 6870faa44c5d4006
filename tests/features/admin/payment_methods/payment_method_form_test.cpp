/*
 * Drives the payment method form through its widgets and checks what it shows and what it sends to
 * a fake server. A form opened with `std::nullopt` adds a method; opened with the result of
 * `method()` it edits one built from `kVoda`. Replies are registered on `app.server` before the
 * click that needs them, and the tests wait with the QTRY macros because replies come in through
 * the event loop. The last two tests cover the surroundings: the list that opens the form and the
 * hub tile that leads to the payment methods screen.
 */
#include "core/json.h"
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_system_tiles.h"
#include "features/admin/image_upload_field.h"
#include "features/admin/payment_methods/admin_payment_methods_screen.h"
#include "features/admin/payment_methods/manual_payment_methods_tab.h"
#include "features/admin/payment_methods/payment_method_form_screen.h"
#include "features/admin/system/admin_system_screen.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_card.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace payment_method_form_test {

// Serves both as a row of the server's list and as the base of `method()`. Its id 4 is the one in
// the PUT and QR paths below. It has no `instructions` key, so an edited form is expected to open
// with that field empty.
const Json kVoda = { { "id", 4 }, { "code", "voda" }, { "name", "M-Pesa" },
    { "description", "Vodacom" }, { "account_number", "555 111" }, { "enabled", true },
    { "sort_order", 2 }, { "qr_url", nullptr } };

// Works on a copy, so `kVoda` stays the same for the next test. `update` overwrites key by key: a
// null in `changes` replaces the value with null and does not remove the key.
AdminPaymentMethod method(Json changes = Json::object())
{
    Json json = kVoda;
    json.update(changes);
    return AdminPaymentMethod::fromJson(json);
}

// The key must name a field this form has, since the result of `field()` is used unchecked. "code"
// exists while adding but not while editing.
QString textOf(const PaymentMethodFormScreen &form, const char *key)
{
    return form.form().field(QLatin1String(key))->text();
}

// Sets the whole text in one go instead of sending keys, so line breaks and outer blanks reach the
// form exactly as given.
void type(PaymentMethodFormScreen &form, const char *key, const QString &text)
{
    form.form().field(QLatin1String(key))->setText(text);
}

} // namespace payment_method_form_test

using namespace payment_method_form_test;

class PaymentMethodFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachModeShowsItsFields()
    {
        TestApp app;
        PaymentMethodFormScreen added(std::nullopt);
        QCOMPARE(added.title(), QStringLiteral("New payment method"));
        QCOMPARE(added.form().submitButton()->text(), QStringLiteral("Add method"));
        FormField *code = added.form().field(QStringLiteral("code"));
        QVERIFY(code);
        QCOMPARE(code->helpLabel()->text(), QStringLiteral("Short unique id, e.g. voda, crdb"));
        // The upload path contains the method's id, which a method not yet saved does not have.
        QVERIFY(!added.qrField());
        QCOMPARE(textOf(added, "sort_order"), QStringLiteral("0"));
        QVERIFY(added.isEnabledOn());
        QVERIFY(!added.deleteButton());

        // "enabled" that is not JSON true reads off; no "sort_order" opens at 0.
        PaymentMethodFormScreen edited(method({ { "enabled", 1 }, { "sort_order", nullptr } }));
        QCOMPARE(edited.title(), QStringLiteral("M-Pesa"));
        QCOMPARE(edited.form().submitButton()->text(), QStringLiteral("Save changes"));
        // The code can be given only while adding; the PUT body expected below leaves it out as
        // well.
        QVERIFY(!edited.form().field(QStringLiteral("code")));
        QVERIFY(edited.qrField());
        QCOMPARE(textOf(edited, "name"), QStringLiteral("M-Pesa"));
        QCOMPARE(textOf(edited, "instructions"), QString());
        QCOMPARE(textOf(edited, "sort_order"), QStringLiteral("0"));
        QVERIFY(!edited.isEnabledOn());
        // Asks the switch itself too, so that `isEnabledOn` and what the user sees cannot drift
        // apart.
        QVERIFY(!edited.findChild<FeaturedSwitch *>()->value());
        QVERIFY(!edited.deleteButton());
    }

    // Each row gives the mode, the text typed as sort order and the exact request body expected
    // from it.
    void theSortOrderIsAWholeNumber_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<Json>("sent"); // null: nothing is sent

        // The values here are already trimmed: the test types " airtel ", " Airtel " and "
        // Dial\n". The emptied description is still sent, as "", and " 7 " becomes the number 7,
        // not a string.
        const Json added = { { "name", "Airtel" }, { "description", "" }, { "account_number", "9" },
            { "instructions", "Dial" }, { "enabled", true }, { "sort_order", 7 },
            { "code", "airtel" } };
        Json edited = added;
        edited.erase("code");

        QTest::newRow("new, blanks around") << true << " 7 " << added;
        Json negative = edited;
        negative["sort_order"] = -3;
        QTest::newRow("existing, negative") << false << "-3" << negative;
        Json empty = edited;
        // A blank sort order is accepted and counts as 0, unlike letters or a fraction, which stop
        // the save.
        empty["sort_order"] = 0;
        QTest::newRow("existing, empty") << false << "" << empty;
        QTest::newRow("letters") << false << "abc" << Json();
        QTest::newRow("a fraction") << true << "1.5" << Json();
    }

    // Fills in the same values in both modes, submits, and then follows one of two paths: an error
    // on the field with no request, or one request followed by a notice and the form closing.
    void theSortOrderIsAWholeNumber()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, sort);
        QFETCH(Json, sent);

        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/payment-methods"),
            FakeReply::json({ { "message", "Payment method added." } }, 201));
        app.server.on(QStringLiteral("PUT"), QStringLiteral("/admin/payment-methods/4"),
            FakeReply::json({ { "message", "Payment method saved." } }));
        auto *form = new PaymentMethodFormScreen(isNew ? std::nullopt : std::optional(method()));
        // Turns null once the form is destroyed, which is how the end of the test sees it close.
        // The raw `form` must not be used after a successful save.
        QPointer<PaymentMethodFormScreen> alive(form);
        shown.navigator.open(form);
        // An edited form has no "code" field, and `type` would dereference null.
        if (isNew) {
            type(*form, "code", QStringLiteral(" airtel "));
        }
        type(*form, "name", QStringLiteral(" Airtel "));
        type(*form, "description", QString());
        type(*form, "account_number", QStringLiteral("9"));
        type(*form, "instructions", QStringLiteral(" Dial\n"));
        type(*form, "sort_order", sort);

        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        // Nothing to wait for here: the check runs within the click, so the error is already set
        // and the form never became busy.
        if (sent.is_null()) {
            QVERIFY(!form->form().field(QStringLiteral("sort_order"))->error().isEmpty());
            QVERIFY(!form->form().isBusy());
            QCOMPARE(app.server.requestCount(), 0);
            return;
        }
        QTRY_COMPARE(app.server.requestCount(), 1);
        QCOMPARE(app.server.lastRequest().method,
            isNew ? QStringLiteral("POST") : QStringLiteral("PUT"));
        QCOMPARE(app.server.lastRequest().json(), sent);
        // The notice expected is the short word of the form, not the `message` in the reply
        // registered above.
        QTRY_VERIFY(shown.noticeShown(isNew ? QStringLiteral("Added.") : QStringLiteral("Saved.")));
        QTRY_VERIFY(!alive);
    }

    // A 422 reply must leave the form on top with its text and switch as the user left them, and
    // no longer busy, so that the code can be corrected and sent again.
    void aRefusedSaveKeepsTheInput()
    {
        TestApp app;
        ShownNavigator shown;
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/payment-methods"),
            FakeReply::json(
                { { "message", "The code has already been taken." },
                    { "errors", { { "code", { "The code has already been taken." } } } } },
                422));
        auto *form = new PaymentMethodFormScreen(std::nullopt);
        shown.navigator.open(form);
        type(*form, "code", QStringLiteral("voda"));
        type(*form, "name", QStringLiteral("Another"));
        type(*form, "instructions", QStringLiteral("Line one\nLine two"));
        // A new form starts switched on, so turning it off lets the last check tell a kept state
        // from a reset one.
        QTest::mouseClick(form->findChild<FeaturedSwitch *>()->toggle(), Qt::LeftButton);

        QTest::mouseClick(form->form().submitButton(), Qt::LeftButton);
        QTRY_VERIFY(shown.noticeShown(QStringLiteral("The code has already been taken.")));
        QTRY_VERIFY(!form->form().isBusy());
        QCOMPARE(shown.navigator.top(), form);
        QCOMPARE(textOf(*form, "code"), QStringLiteral("voda"));
        QCOMPARE(textOf(*form, "name"), QStringLiteral("Another"));
        QCOMPARE(textOf(*form, "instructions"), QStringLiteral("Line one\nLine two"));
        QVERIFY(!form->isEnabledOn());
    }

    // Walks the whole path: open the list, open a row with the keyboard, pick a picture, and see
    // it uploaded and the list loaded again without the form being saved.
    void aQrCodeIsStoredAtOnceAndReloadsTheList()
    {
        TestApp app;
        ShownNavigator shown;
        QTemporaryDir dir;
        const QString picture = writeImage(dir, QStringLiteral("qr.png"), 40, 40);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/admin/payment-methods"),
            FakeReply::json({ { "data", { kVoda } } }));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/payment-methods/4/qr"),
            FakeReply::json({ { "message", "QR code uploaded." } }));
        auto *screen = new AdminPaymentMethodsScreen;
        shown.navigator.open(screen);
        screen->showTab(1);
        auto *tab = qobject_cast<ManualPaymentMethodsTab *>(screen->tabPage(1));
        QVERIFY(tab);
        // The list exists only after its GET has been answered, hence the wait before it is
        // touched.
        QTRY_VERIFY(tab->list());
        QVERIFY(tab->newButton()->isVisible());

        tab->list()->setCurrentIndex(tab->model()->index(0, 0));
        QTest::keyClick(tab->list(), Qt::Key_Return);
        auto *form = qobject_cast<PaymentMethodFormScreen *>(shown.navigator.top());
        QVERIFY(form);
        // Stands in for the file dialog: the coroutine returns the prepared path at once, so no
        // window blocks the test.
        form->qrField()->setChooser(
            [picture](QWidget *) -> QCoro::Task<QString> { co_return picture; });
        // Forgets the GET that first filled the list, so the single GET awaited below can only be
        // the reload.
        app.server.clearRequests();
        form->qrField()->pick();

        QTRY_COMPARE(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/admin/payment-methods"))
                .size(),
            1);
        const QList<RecordedRequest> uploads = app.server.requests(
            QStringLiteral("POST"), QStringLiteral("/admin/payment-methods/4/qr"));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().parts.size(), 1);
        QVERIFY(uploads.first().part(QStringLiteral("qr_image")));
        // The picture goes out by its own route; the other fields of the form must not be saved
        // along with it.
        QCOMPARE(
            app.server.requests(QStringLiteral("PUT"), QStringLiteral("/admin/payment-methods/4"))
                .size(),
            0);
        QTRY_VERIFY(!form->qrField()->isBusy());
        QCOMPARE(form->qrField()->error(), QString());
        QCOMPARE(shown.navigator.top(), form); // the form stays open
    }

    void theHubOpensPaymentMethodsInItsPlace()
    {
        TestApp app;
        ShownNavigator shown;
        auto *hub = new AdminSystemScreen(systemTiles());
        shown.navigator.open(hub);
        QStringList order;
        for (QuibCard *tile : hub->tiles()) {
            order << tile->accessibleName();
        }
        // `mid(2, 4)` takes the tiles at 2 to 5. "Payment methods" is the third of them, so it
        // sits at index 4, the tile clicked next.
        QCOMPARE(order.mid(2, 4),
            (QStringList {
                "Shared accounts", "AI plans we bought", "Payment methods", "Contact messages" }));
        QTest::mouseClick(hub->tiles().at(4), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AdminPaymentMethodsScreen *>(shown.navigator.top()));
    }
};

ZELQA_TEST(PaymentMethodFormTest);

#include "payment_method_form_test.moc"
