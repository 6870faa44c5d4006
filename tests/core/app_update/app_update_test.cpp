#include "core/app_update.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

AppUpdate::Options optionsFor(const FakeServer &server, QWidget *window = nullptr)
{
    AppUpdate::Options options;
    options.window = [window = QPointer<QWidget>(window)] { return window.data(); };
    options.delay = 10ms;
    options.manifestUrl = server.baseUrl() + QStringLiteral("/app/latest");
    options.platform = QStringLiteral("linux");
    options.connectTimeout = 2s;
    options.receiveTimeout = 2s;
    return options;
}

QByteArray manifest(const Json &entry)
{
    return QByteArray::fromStdString(Json { { "platforms", { { "linux", entry } } } }.dump());
}

QByteArray offering(const char *version, const char *url = "https://example.org/download")
{
    return manifest({ { "version", version }, { "url", url } });
}

QDialog *findPrompt(QWidget &window)
{
    return window.findChild<QDialog *>(QStringLiteral("updatePrompt"));
}

} // namespace

class AppUpdateTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void openUrl(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void isNewer_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");

        QTest::newRow("patch") << "1.2.4" << true;
        QTest::newRow("minor, two pieces") << "1.3" << true;
        QTest::newRow("letter in front") << "v1.3.0" << true;
        QTest::newRow("major alone") << "2" << true;
        QTest::newRow("numeric, not textual") << "1.10.0" << true;
        QTest::newRow("other separators") << "1-2-4 beta" << true;
        QTest::newRow("leading zeros") << "01.02.04" << true;
        QTest::newRow("same") << "1.2.3" << false;
        QTest::newRow("missing piece is 0") << "1.2" << false;
        QTest::newRow("fourth piece ignored") << "1.2.3.9" << false;
        QTest::newRow("older patch, larger minor") << "1.1.99" << false;
        QTest::newRow("older major") << "0.9" << false;
        QTest::newRow("no digits") << "latest" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too large to read") << "99999999999999999999" << false;
        QTest::newRow("too large past the third piece") << "1.2.4.99999999999999999999" << false;
        QTest::newRow("other scripts' digits separate") << QStringLiteral("1.\u0663.9") << true;
        QTest::newRow("not valid UTF-16") << QStringLiteral("1.3.0\xD800") << false;
    }

    void isNewer()
    {
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        QCOMPARE(AppUpdate::isNewer(offered), newer);
    }

    void check_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("offered"); // empty: no offer

        QTest::newRow("newer") << 200 << offering("1.3.0") << "1.3.0";
        QTest::newRow("newer, http page") << 200 << offering("2.0.0", "http://example.org/dl")
                                          << "2.0.0";
        QTest::newRow("same") << 200 << offering("1.2.3") << "";
        QTest::newRow("older") << 200 << offering("1.1.0") << "";
        QTest::newRow("404") << 404 << offering("9.0.0") << "";
        QTest::newRow("500") << 500 << offering("9.0.0") << "";
        QTest::newRow("302 without location") << 302 << offering("9.0.0") << "";
        QTest::newRow("bad JSON") << 200 << QByteArray("{\"platforms\":") << "";
        QTest::newRow("empty body") << 200 << QByteArray() << "";
        QTest::newRow("a list") << 200 << QByteArray("[]") << "";
        QTest::newRow("no platforms") << 200 << QByteArray("{}") << "";
        QTest::newRow("platforms a list") << 200 << QByteArray("{\"platforms\":[]}") << "";
        QTest::newRow("other platform only")
            << 200
            << QByteArray::fromStdString(
                   Json { { "platforms",
                              { { "macos", { { "version", "9.0.0" }, { "url", "https://x.org" } } } } } }
                       .dump())
            << "";
        QTest::newRow("null url") << 200 << manifest({ { "version", "9.0.0" }, { "url", nullptr } })
                                  << "";
        QTest::newRow("no version") << 200 << manifest({ { "url", "https://x.org" } }) << "";
        QTest::newRow("version a number")
            << 200 << manifest({ { "version", 9 }, { "url", "https://x.org" } }) << "";
        QTest::newRow("version too large")
            << 200 << offering("1.99999999999999999999999.0") << "";
        QTest::newRow("file page") << 200 << offering("9.0.0", "file:///etc/passwd") << "";
        QTest::newRow("script page") << 200 << offering("9.0.0", "javascript:alert(1)") << "";
        QTest::newRow("relative page") << 200 << offering("9.0.0", "/download") << "";
        QTest::newRow("unparsable page") << 200 << offering("9.0.0", "https://exa mple.org/%zz")
                                         << "";
        QTest::newRow("larger than any manifest")
            << 200 << offering("9.0.0") + QByteArray(1 << 20, ' ') << "";
    }

    void check()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, offered);

        TestApp app; // a signed-in token lies around, and must stay out of the request
        app.saveToken(QStringLiteral("secret-token"));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(body, "application/json", status));

        std::optional<UpdateOffer> offer;
        {
            LogCapture log;
            offer = runTask(AppUpdate::check(optionsFor(app.server)));
        }

        QCOMPARE(offer.has_value(), !offered.isEmpty());
        if (offer) {
            QCOMPARE(offer->version, offered);
            QVERIFY(offer->url.scheme().startsWith(QLatin1String("http")));
        }
        QCOMPARE(LogCapture::lines(), QStringList());

        const auto request = app.server.lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/app/latest"));
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));
        QCOMPARE(request.header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        QVERIFY(request.header(QStringLiteral("User-Agent")).startsWith(QLatin1String("ZelqaApp/1.2.3 (+")));
        QVERIFY(request.hasHeader(QStringLiteral("X-Requested-With")));
    }

    void unreachableOrSlowServerGivesNoOffer()
    {
        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("9.0.0"), "application/json").after(5s));
        auto slow = optionsFor(server);
        slow.receiveTimeout = 300ms;

        auto refused = optionsFor(server);
        refused.manifestUrl = FakeServer::refusedOrigin() + QStringLiteral("/api/app/latest");

        std::optional<UpdateOffer> slowOffer;
        std::optional<UpdateOffer> refusedOffer;
        qint64 slowTime = 0;
        {
            LogCapture log;
            QElapsedTimer clock;
            clock.start();
            slowOffer = runTask(AppUpdate::check(slow));
            slowTime = clock.elapsed();
            refusedOffer = runTask(AppUpdate::check(refused));
        }

        QVERIFY(!slowOffer);
        QVERIFY2(slowTime < 3000, "the receive limit did not end the check");
        QVERIFY(!refusedOffer);
        QCOMPARE(LogCapture::lines(), QStringList());
    }

    void platformKeyIsThisSystems()
    {
#if defined(Q_OS_LINUX)
        QCOMPARE(AppUpdate::platformKey(), QStringLiteral("linux"));
#endif
        QCOMPARE(AppUpdate::Options().platform, AppUpdate::platformKey());
        QVERIFY(AppUpdate::Options().manifestUrl.endsWith(QLatin1String("/api/app/latest")));
    }

    void promptAnswers_data()
    {
        QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
        QTest::addColumn<bool>("opens");

        QTest::newRow("Update") << "Update" << true;
        QTest::newRow("Later") << "Later" << false;
        QTest::newRow("dismissed") << "Escape" << false;
    }

    void promptAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opens);

        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.4.0", "https://example.org/zelqa"), "application/json"));
        QWidget window;
        window.show();
        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");

        auto run = AppUpdate::run(optionsFor(server, &window));
        QTRY_VERIFY(findPrompt(window) && findPrompt(window)->isVisible());
        QDialog *prompt = findPrompt(window);
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("updateTitle"))->text(),
            QStringLiteral("Zelqa 1.4.0 is available"));
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("updateMessage"))->text(),
            QStringLiteral("You have 1.2.3. Update now to get the newest features and fixes.\n\n"
                           "Toleo jipya la Zelqa (1.4.0) lipo. Sasisha sasa."));

        if (answer == QLatin1String("Escape")) {
            QTest::keyClick(prompt, Qt::Key_Escape);
        } else {
            QPushButton *button = nullptr;
            for (auto *candidate : prompt->findChildren<QPushButton *>()) {
                if (candidate->text() == answer) {
                    button = candidate;
                }
            }
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        runTask(std::move(run));

        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_opened,
            opens ? QList<QUrl> { QUrl(QStringLiteral("https://example.org/zelqa")) } : QList<QUrl> {});
    }

    void noPromptWithoutAShownWindow()
    {
        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.4.0"), "application/json"));
        QWidget window; // never shown
        runTask(AppUpdate::run(optionsFor(server, &window)));
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(!findPrompt(window));
    }

    // Last: the flag it sets holds for the rest of the process.
    void scheduleCheckArmsOnlyOnce()
    {
        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.2.3"), "application/json"));
        QVERIFY(AppUpdate::scheduleCheck(optionsFor(server)));
        QVERIFY(!AppUpdate::scheduleCheck(optionsFor(server)));
        QTRY_COMPARE(server.requestCount(), 1);
        QTest::qWait(300); // a second check would have asked by now
        QCOMPARE(server.requestCount(), 1);
    }

private:
    QList<QUrl> m_opened;
};

ZELQA_TEST(AppUpdateTest);
#include "app_update_test.moc"
