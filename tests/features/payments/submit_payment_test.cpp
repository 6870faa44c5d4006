#include "data/member_api.h"
#include "features/orders/orders_repository.h"
#include "features/payments/pay_order_screen.h"
#include "features/payments/proof_picture.h"
#include "features/payments/submit_payment_screen.h"
#include "payment_fixture.h"
#include "support/test_registry.h"
#include "widgets/network_image.h"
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

const Json kMethods = Json::array(
        {{{"code", "mpesa"},
          {"name", "M-Pesa"},
          {"description", "Lipa kwa M-Pesa"},
          {"account_number", "555 111"},
          {"qr_image_url", "http://127.0.0.1:1/qr.png"}},
         {{"code", "bank"}, {"name", "Bank transfer"}, {"instructions", "Use the order number."}}});

QString writeImage(const QTemporaryDir &dir, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

QuibCard *tile(QWidget *screen, const char *code)
{
    return screen->findChild<QuibCard *>(QStringLiteral("method:") + QLatin1String(code));
}

} // namespace

class SubmitPaymentTest : public QObject
{
    Q_OBJECT

private:
    /// The manual tab of order 5's pay screen, once its methods are shown.
    SubmitPaymentScreen *open(TestApp &app, Host &host, const Json &methods = kMethods)
    {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders/5/payment-options"),
                      data({{"order_id", 5}, {"amount_label", "TZS 30,000"}, {"manual", true}}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payment-methods"), data(methods));
        host.navigator.open(new PayOrderScreen(5, QStringLiteral("Research Pro"),
                                               QStringLiteral("TZS 30,000")));
        SubmitPaymentScreen *screen = nullptr;
        const bool shown = QTest::qWaitFor(
                [&] {
                    screen = host.navigator.findChild<SubmitPaymentScreen *>();
                    return screen && screen->findChild<QuibButton *>(QStringLiteral("submit"));
                },
                5000);
        return shown ? screen : nullptr;
    }

    static void pressSubmit(SubmitPaymentScreen *screen)
    {
        QTest::mouseClick(screen->findChild<QuibButton *>(QStringLiteral("submit")),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    void proofPictureIsScaled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QSize>("size");

        QTest::newRow("wide photo") << "shot.jpeg" << QSize(3200, 1000) << "shot.jpg"
                                    << QSize(1600, 500);
        QTest::newRow("png stays png") << "screen.png" << QSize(2000, 4000) << "screen.png"
                                       << QSize(1600, 3200);
        QTest::newRow("narrow stays as it is") << "small.bmp" << QSize(800, 600) << "small.jpg"
                                               << QSize(800, 600);
    }

    void proofPictureIsScaled()
    {
        QFETCH(QString, name);
        QFETCH(QSize, source);
        QFETCH(QString, sent);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = writeImage(dir, name, source.width(), source.height());
        QVERIFY(!path.isEmpty());
        QString copy;
        {
            const auto picture = ProofPicture::prepare(path);
            QVERIFY(picture);
            copy = picture->path();
            QCOMPARE(QFileInfo(copy).fileName(), sent);
            QCOMPARE(QImage(copy).size(), size);
            QCOMPARE(QFileInfo(copy).dir().entryList(QDir::Files).size(), 1);
        }
        QVERIFY(!QFile::exists(copy)); // the private copy goes with it
        QVERIFY(!ProofPicture::prepare(dir.filePath(QStringLiteral("missing.png"))));
    }

    void validationComesFirst()
    {
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host);
        QVERIFY(screen);
        const int before = app.server.requestCount();
        pressSubmit(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("Choose the payment method you used."));
        QTest::mouseClick(tile(screen, "bank"), Qt::LeftButton);
        QCOMPARE(screen->chosenMethod(), QStringLiteral("bank"));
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
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("payTo")));
        screen->chooseMethod(QStringLiteral("mpesa"));
        QTRY_VERIFY(tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo")));
        QCOMPARE(tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo"))->text(),
                 QStringLiteral("555 111"));
        QVERIFY(tile(screen, "mpesa")->findChild<NetworkImage *>(QStringLiteral("qrImage")));
        screen->chooseMethod(QStringLiteral("bank"));
        QTRY_VERIFY(!tile(screen, "mpesa")->findChild<QLabel *>(QStringLiteral("payTo")));
        QVERIFY(!tile(screen, "bank")->findChild<NetworkImage *>());
    }

    void noMethodsConfigured()
    {
        TestApp app;
        Host host;
        SubmitPaymentScreen *screen = open(app, host, Json::array());
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("noMethods"))->text(),
                 QStringLiteral("No payment methods are available right now."));
        pressSubmit(screen);
        QCOMPARE(screen->errorText(), QStringLiteral("Choose the payment method you used."));
    }

    void uploadSendsThePartsAndCloses()
    {
        TestApp app;
        Host host;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders/5"), data({{"id", 5}}));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/orders"), data(Json::array()));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/payments"), data(Json::array()));
        auto detail = app.container.listen(orderDetailProvider(5), [] { });
        auto orders = app.container.listen(ordersProvider, [] { });
        auto payments = app.container.listen(paymentsProvider, [] { });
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
        const QString copy = screen->proofPath();
        screen->chooseMethod(QStringLiteral("mpesa"));
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("reference")),
                         QStringLiteral("   "));
        QTest::keyClicks(screen->findChild<QPlainTextEdit *>(QStringLiteral("note")),
                         QStringLiteral(" Paid from my sister's phone "));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"),
                      FakeReply::json({{"data", {{"id", 12}}}}, 201).after(300ms));
        pressSubmit(screen);
        QVERIFY(screen->isBusy());
        QVERIFY(!screen->findChild<QuibButton *>(QStringLiteral("chooseImage"))->isEnabled());
        QVERIFY(!screen->findChild<QuibButton *>(QStringLiteral("submit"))->isEnabled());

        QTRY_COMPARE(host.navigator.depth(), 1);
        QCOMPARE(notice(&host.navigator), QStringLiteral("Payment submitted. Awaiting review."));
        const RecordedRequest sent = app.server.requests(QStringLiteral("POST"),
                                                         QStringLiteral("/orders/5/payments"))
                                             .constFirst();
        QStringList names;
        for (const auto &part : sent.parts) {
            names << part.name;
        }
        QCOMPARE(names, (QStringList{QStringLiteral("payment_method"), QStringLiteral("note"),
                                     QStringLiteral("payment_proof")}));
        QCOMPARE(sent.part(QStringLiteral("payment_method"))->content, QByteArray("mpesa"));
        QCOMPARE(sent.part(QStringLiteral("note"))->content,
                 QByteArray("Paid from my sister's phone"));
        const auto *proof = sent.part(QStringLiteral("payment_proof"));
        QCOMPARE(proof->fileName, QStringLiteral("shot.jpg"));
        QCOMPARE(proof->contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(QImage::fromData(proof->content).size(), QSize(1600, 500));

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
        auto *reference = screen->findChild<QLineEdit *>(QStringLiteral("reference"));
        QTest::keyClicks(reference, QStringLiteral("QWE123"));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/orders/5/payments"),
                      FakeReply::json({{"message", "The payment proof is too large."},
                                       {"errors", {{"payment_proof", {"Too large."}}}}},
                                      422));
        pressSubmit(screen);
        QTRY_COMPARE(screen->errorText(), QStringLiteral("The payment proof is too large."));
        QVERIFY(!screen->isBusy());
        QCOMPARE(screen->chosenMethod(), QStringLiteral("bank"));
        QCOMPARE(reference->text(), QStringLiteral("QWE123"));
        QVERIFY(QFile::exists(screen->proofPath()));
        QCOMPARE(notice(screen), QString());
        QCOMPARE(host.navigator.depth(), 2);
        const RecordedRequest sent = app.server.lastRequest();
        QCOMPARE(sent.part(QStringLiteral("transaction_reference"))->content, QByteArray("QWE123"));
        QVERIFY(!sent.part(QStringLiteral("note")));
        QCOMPARE(sent.part(QStringLiteral("payment_proof"))->contentType,
                 QStringLiteral("image/png"));
    }
};

ZELQA_TEST(SubmitPaymentTest);
#include "submit_payment_test.moc"

