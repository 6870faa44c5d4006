/*
 * Drives the manual payment form from choosing a method to the upload, with a fake server
 * recording what is sent. The tests go through open(), which registers the order's options and the
 * methods, opens the whole pay screen and waits for the form inside it. A test then picks a tile,
 * attaches a picture and presses submit, and looks both at the widgets and at the parts of the
 * recorded request. A reply to the upload has to be registered before the press that sends it. The
 * cases cover refusal before sending, success, and a server refusal that leaves the form filled
 * in.
 */
#include "data/member/orders_repository.h"
#include "data/member/payments_repository.h"
#include "features/payments/pay_order_screen.h"
#include "features/payments/submit_payment_screen.h"
#include "payment_fixture.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/media/network_image.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace std::chrono_literals;

using namespace payment_test;

namespace {

// The two methods differ on purpose: the first has an account number and a QR picture, the second
// only instructions. The picture's URL does not lead to the fake server, so tests using this list
// check only that the image widget exists.
const Json kMethods = Json::array(
    { { { "code", "mpesa" }, { "name", "M-Pesa" }, { "description", "Lipa kwa M-Pesa" },
          { "account_number", "555 111" }, { "qr_image_url", "http://127.0.0.1:1/qr.png" } },
        { { "code", "bank" }, { "name", "Bank transfer" },
            { "instructions", "Use the order number." } } });

// Finds a tile by its object name, which ends in the method's code. An empty code therefore gives
// the name "method:", and an unknown one gives null.
QuibCard *tile(QWidget *screen, const char *code)
{
    return screen->findChild<QuibCard *>(QStringLiteral("method:") + QLatin1String(code));
}

/// The chosen method's code, "<none>" while none is chosen.
QString chosen(const SubmitPaymentScreen *screen)
{
    // The marker keeps "nothing chosen" apart from a chosen method whose code is empty.
    return screen->chosenMethod().value_or(QStringLiteral("<none>"));
}

} // namespace

class SubmitPaymentTest : public QObject
{
    Q_OBJECT

private:
    /// The manual tab of order 5's pay screen, once its methods are shown.
    SubmitPaymentScreen *open(TestApp &app, Host &host, const Json &methods = kMethods)
    {
        // Both replies are registered before the screen opens, because opening it can start the
        // requests.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders/5/payment-options"),
            data({ { "order_id", 5 }, { "amount_label", "TZS 30,000" }, { "manual", true } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payment-methods"), data(methods));
        host.navigator.open(
            new PayOrderScreen(5, QStringLiteral("Research Pro"), QStringLiteral("TZS 30,000")));
        SubmitPaymentScreen *screen = nullptr;
        // The form and its button appear only after the replies, so both are looked up again at
        // each poll.
        const bool shown = QTest::qWaitFor(
            [&] {
                screen = host.navigator.findChild<SubmitPaymentScreen *>();
                return screen && screen->findChild<QuibButton *>(QStringLiteral("submit"));
            },
            5000);
        // Null after five seconds without a form; callers verify the pointer before using it.
        return shown ? screen : nullptr;
    }

    // Relies on open() having seen the button, as the lookup is not checked here.
    static void pressSubmit(SubmitPaymentScreen *screen)
    {
        QTest::mouseClick(
            screen->findChild<QuibButton *>(QStringLiteral("submit")), Qt::LeftButton);
    }

private Q_SLOTS:
    void validationComesFirst()
    {
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host);
        QVERIFY(screen);
        // Counted after loading, so the requests made by open() do not matter to the comparison at
        // the end.
        const int before = app.server.requestCount();
        // Neither method nor picture is set, and the method's message comes first; once a method
        // is chosen, the picture's message follows.
        pressSubmit(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("Choose the payment method you used."));
        QTest::mouseClick(tile(screen, "bank"), Qt::LeftButton);
        QCOMPARE(chosen(screen), QStringLiteral("bank"));
        pressSubmit(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("Attach a screenshot of your payment."));
        QCOMPARE(app.server.requestCount(), before);
    }

    void onlyTheChosenTileShowsItsDetails()
    {
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host);
        QVERIFY(screen);
        // Searches the whole screen: no tile is open before a choice is made.
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("payTo")));
        screen->chooseMethod(QStringLiteral("mpesa"));
        // Polled, so the details may also be built later in the event loop.
        QTRY_VERIFY(tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo")));
        QCOMPARE(tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo"))->text(),
            QStringLiteral("555 111"));
        QVERIFY(tile(screen, "mpesa")->findChild<NetworkImage *>(QStringLiteral("qrImage")));
        screen->chooseMethod(QStringLiteral("bank"));
        // Choosing another method must remove the first tile's details, not just add new ones.
        QTRY_VERIFY(!tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo")));
        // The bank method has no picture URL, so its open tile has no image at all.
        QVERIFY(!tile(screen, "bank")->findChild<NetworkImage *>());
    }

    void qrPictureKeepsItsShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");

        // Exactly 160 high, so it keeps its size although it is 320 wide.
        QTest::newRow("wide") << QSize(320, 160) << QSize(320, 160);
        // Too high: 180 is reduced to 160 and the width by the same factor, 90 × 160 / 180 = 80.
        QTest::newRow("tall") << QSize(90, 180) << QSize(80, 160);
        QTest::newRow("large square") << QSize(600, 600) << QSize(160, 160);
    }

    void qrPictureKeepsItsShape()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        TestApp app;
        Host host;
        // The size is part of the path, so each row asks for its own picture and cannot be given
        // one loaded for another row.
        const QString path
            = QStringLiteral("/qr-%1x%2.png").arg(picture.width()).arg(picture.height());
        app.server.on(QStringLiteral("GET"), path, FakeReply::raw(pngBytes(picture), "image/png"));
        const Json methods = Json::array({ { { "code", "lipa" }, { "name", "Lipa Namba" },
            { "qr_image_url", app.server.url(path).toStdString() } } });
        SubmitPaymentScreen *screen = open(app, host, methods);
        QVERIFY(screen);
        screen->chooseMethod(QStringLiteral("lipa"));
        NetworkImage *qr = nullptr;
        // The assignment runs again at each poll and leaves qr pointing at the image once the tile
        // has built it.
        QTRY_VERIFY(
            (qr = tile(screen, "lipa")->findChild<NetworkImage *>(QStringLiteral("qrImage"))));
        // The size is compared only after loading, because the picture's proportions are not known
        // earlier.
        QTRY_VERIFY(qr->state() == NetworkImage::State::ready);
        QTRY_COMPARE(qr->size(), shown);
    }

    // A method the server sends without a code is still a choice, and its code is "".
    void methodWithoutCodeIsSentEmpty_data()
    {
        QTest::addColumn<Json>("method");

        QTest::newRow("no code") << Json { { "name", "Cash at the office" } };
        QTest::newRow("empty code") << Json { { "code", "" }, { "name", "Cash at the office" } };
    }

    void methodWithoutCodeIsSentEmpty()
    {
        QFETCH(Json, method);
        // Gives the tile a text to look for once it is open.
        method["instructions"] = "Bring the order number.";
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host, Json::array({ method, kMethods[1] }));
        QVERIFY(screen);
        QTemporaryDir dir;
        // With a picture attached, the missing method is the only thing left to stop the next
        // press.
        QVERIFY(screen->useProofPicture(writeImage(dir, QStringLiteral("shot.png"), 40, 30)));
        pressSubmit(screen);
        // The empty code must not count as chosen before its tile is clicked.
        QCOMPARE(screen->errorText(), QStringLiteral("Choose the payment method you used."));

        QTest::mouseClick(tile(screen, ""), Qt::LeftButton);
        QCOMPARE(chosen(screen), QString());
        // Chosen, its tile opens.
        QTRY_VERIFY([&] {
            // The labels are collected anew at each poll, since the details may be added after the
            // click.
            const auto texts = tile(screen, "")->findChildren<QLabel *>();
            return std::any_of(texts.begin(), texts.end(), [](const QLabel *label) {
                return label->text() == QStringLiteral("Bring the order number.");
            });
        }());
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"),
            FakeReply::json({ { "data", { { "id", 12 } } } }, 201));
        pressSubmit(screen);
        // The request has to be recorded before constFirst() below, which needs a list that is not
        // empty.
        QTRY_COMPARE(count(app, "POST", "/orders/5/payments"), 1);
        const RecordedRequest sent
            = app.server.requests(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"))
                  .constFirst();
        // Separates a part that is present but empty from one that was left out, and guards the
        // dereference that follows.
        QVERIFY(sent.part(QStringLiteral("payment_method")));
        QCOMPARE(sent.part(QStringLiteral("payment_method"))->content, QByteArray());
    }

    void noMethodsConfigured()
    {
        TestApp app;
        Host host;
        // An empty list still yields a form with a submit button, so open() succeeds.
        SubmitPaymentScreen *screen = open(app, host, Json::array());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("noMethods"))->text(),
            QStringLiteral("No payment methods are available right now."));
        // Pressing submit gives the same message as an ordinary missing choice.
        pressSubmit(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("Choose the payment method you used."));
    }

    void uploadSendsThePartsAndCloses()
    {
        TestApp app;
        Host host;
        // The order, the order list and the payments are loaded here only so that their reloading
        // can be seen later.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders/5"), data({ { "id", 5 } }));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"), data(Json::array()));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payments"), data(Json::array()));
        // The three subscriptions live until the test ends and keep the providers in use while the
        // payment is made.
        auto detail = app.container.listen(orderDetailProvider(5), [] {});
        auto orders = app.container.listen(ordersProvider, [] {});
        auto payments = app.container.listen(paymentsProvider, [] {});
        // Each first load must have arrived before the payment; otherwise a count of two later
        // would not prove a reload.
        QTRY_COMPARE(count(app, "GET", "/payments"), 1);
        QTRY_COMPARE(count(app, "GET", "/orders"), 1);
        QTRY_COMPARE(count(app, "GET", "/orders/5"), 1);

        SubmitPaymentScreen *screen = open(app, host);
        QVERIFY(screen);
        QTemporaryDir dir;
        QVERIFY(screen->useProofPicture(writeImage(dir, QStringLiteral("shot.jpeg"), 3200, 1000)));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("proofPreview")));
        QCOMPARE(screen->findChild<QuibButton *>(QStringLiteral("chooseImage"))->text(),
            QStringLiteral("Replace image"));
        // Kept now because the screen closes on success, while the file's removal is checked
        // afterwards.
        const QString copy = screen->proofPath();
        screen->chooseMethod(QStringLiteral("mpesa"));
        // Only spaces, which count as no reference: the list of sent parts below has none.
        QTest::keyClicks(
            screen->findChild<QLineEdit *>(QStringLiteral("reference")), QStringLiteral("   "));
        // The outer spaces are trimmed before sending, the inner ones stay.
        QTest::keyClicks(screen->findChild<QPlainTextEdit *>(QStringLiteral("note")),
            QStringLiteral(" Paid from my sister's phone "));
        // The delay keeps the request open long enough for the busy state to be checked.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"),
            FakeReply::json({ { "data", { { "id", 12 } } } }, 201).after(300ms));
        pressSubmit(screen);
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->findChild<QuibButton *>(QStringLiteral("chooseImage"))->isEnabled());
        QVERIFY(!screen->findChild<QuibButton *>(QStringLiteral("submit"))->isEnabled());

        // Only the host's first page is left, so screen must not be used from here on; the notice
        // is looked for under the navigator instead.
        QTRY_COMPARE(host.navigator.depth(), 1);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Payment submitted. Awaiting review."));
        const RecordedRequest sent
            = app.server.requests(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"))
                  .constFirst();
        QStringList names;
        for (const auto &part : sent.parts) {
            names << part.name;
        }
        // Compares names and order together, which also shows that no further part was sent.
        QCOMPARE(names,
            (QStringList { QStringLiteral("payment_method"), QStringLiteral("note"),
                QStringLiteral("payment_proof") }));
        QCOMPARE(sent.part(QStringLiteral("payment_method"))->content, QByteArray("mpesa"));
        QCOMPARE(
            sent.part(QStringLiteral("note"))->content, QByteArray("Paid from my sister's phone"));
        const auto *proof = sent.part(QStringLiteral("payment_proof"));
        // The extension is changed from .jpeg to .jpg on the way.
        QCOMPARE(proof->fileName, QStringLiteral("shot.jpg"));
        QCOMPARE(proof->contentType, QStringLiteral("image/jpeg"));
        // The 3200 × 1000 picture is sent at half its size, with its proportions kept.
        QCOMPARE(QImage::fromData(proof->content).size(), QSize(1600, 500));

        // One load from the subscription and one after the payment, for each of the three
        // providers.
        QTRY_COMPARE(count(app, "GET", "/orders/5"), 2);
        QTRY_COMPARE(count(app, "GET", "/orders"), 2);
        QTRY_COMPARE(count(app, "GET", "/payments"), 2);
        QTRY_VERIFY(!QFile::exists(copy));
    }

    void failedUploadKeepsTheForm()
    {
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host);
        QVERIFY(screen);
        QTemporaryDir dir;
        QVERIFY(screen->useProofPicture(writeImage(dir, QStringLiteral("shot.png"), 300, 200)));
        screen->chooseMethod(QStringLiteral("bank"));
        // This same widget is read again after the failure, so the form may not be rebuilt in
        // between.
        auto *reference = screen->findChild<QLineEdit *>(QStringLiteral("reference"));
        QTest::keyClicks(reference, QStringLiteral("QWE123"));
        // The reply has a general message and one for the field; the form shows the general one.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"),
            FakeReply::json({ { "message", "The payment proof is too large." },
                                { "errors", { { "payment_proof", { "Too large." } } } } },
                422));
        pressSubmit(screen);
        QTRY_COMPARE(screen->errorText(), QStringLiteral("The payment proof is too large."));
        QVERIFY(!screen->isBusy());
        QCOMPARE(chosen(screen), QStringLiteral("bank"));
        QCOMPARE(reference->text(), QStringLiteral("QWE123"));
        // The picture's copy stays on disk, so the form can be sent again without choosing it
        // anew.
        QVERIFY(QFile::exists(screen->proofPath()));
        QCOMPARE(notice(screen), QString());
        // The pay screen is still open above the host's first page.
        QCOMPARE(host.navigator.depth(), 2);
        const RecordedRequest sent = app.server.lastRequest();
        QCOMPARE(sent.part(QStringLiteral("transaction_reference"))->content, QByteArray("QWE123"));
        // A note left untouched has no part at all, rather than an empty one.
        QVERIFY(!sent.part(QStringLiteral("note")));
        // A PNG of 300 × 200 is sent as PNG, not turned into JPEG.
        QCOMPARE(
            sent.part(QStringLiteral("payment_proof"))->contentType, QStringLiteral("image/png"));
    }
};

ZELQA_TEST(SubmitPaymentTest);
#include "submit_payment_test.moc"
