/*
 * Drives AppUpdate against a local FakeServer and checks which offered versions and manifests lead
 * to an UpdateOffer. The small builders make the options and the JSON bodies, and each data slot
 * fills the table that its partner runs through row by row. Version comparison is tried alone
 * first, then as part of a full check over HTTP. A refused manifest and a failed request must both
 * end in an empty optional with nothing logged.
 */
#include "core/app_update.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

AppUpdate::Options optionsFor(const FakeServer &server)
{
    // The platform is fixed instead of taken from the running system, so it matches the key that
    // manifest() writes wherever the tests run.
    AppUpdate::Options options;
    options.manifestUrl = server.baseUrl() + QStringLiteral("/app/latest");
    options.platform = QStringLiteral("linux");
    options.connectTimeout = 2s;
    options.receiveTimeout = 2s;
    return options;
}

QByteArray manifest(const Json &entry)
{
    // A braced list of pairs that begin with a string becomes a JSON object, so offering("1.3.0")
    // gives {"platforms":{"linux":{"version":"1.3.0","url":...}}}.
    return QByteArray::fromStdString(Json { { "platforms", { { "linux", entry } } } }.dump());
}

QByteArray offering(const char *version, const char *url = "https://example.org/download")
{
    return manifest({ { "version", version }, { "url", url } });
}

} // namespace

class AppUpdateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isNewer_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");

        // Each row is measured against the running version, 1.2.3, the one the User-Agent in
        // check() carries.
        QTest::newRow("patch") << "1.2.4" << true;
        QTest::newRow("minor, two pieces") << "1.3" << true;
        QTest::newRow("letter in front") << "v1.3.0" << true;
        QTest::newRow("major alone") << "2" << true;
        // As text "1.10.0" sorts before "1.2.3"; as numbers the second piece decides, 10 against
        // 2.
        QTest::newRow("numeric, not textual") << "1.10.0" << true;
        // Anything that is not a digit splits pieces, so this reads as 1, 2, 4 and the trailing
        // word adds nothing.
        QTest::newRow("other separators") << "1-2-4 beta" << true;
        QTest::newRow("leading zeros") << "01.02.04" << true;
        QTest::newRow("same") << "1.2.3" << false;
        // Reads as 1.2.0, which is below 1.2.3.
        QTest::newRow("missing piece is 0") << "1.2" << false;
        QTest::newRow("fourth piece ignored") << "1.2.3.9" << false;
        QTest::newRow("older patch, larger minor") << "1.1.99" << false;
        QTest::newRow("older major") << "0.9" << false;
        QTest::newRow("no digits") << "latest" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too large to read") << "99999999999999999999" << false;
        // 1.2.4 alone would be newer, but a piece that does not fit a number voids the whole
        // version, even in the fourth place that is otherwise ignored.
        QTest::newRow("too large past the third piece") << "1.2.4.99999999999999999999" << false;
        // U+0663 is a digit in Unicode but counts as a separator here, which leaves the pieces 1
        // and 9.
        QTest::newRow("other scripts' digits separate") << QStringLiteral("1.\u0663.9") << true;
        // The lone surrogate spoils the text as a whole; the 1.3.0 before it would count as newer.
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
        QTest::newRow("newer, http page")
            << 200 << offering("2.0.0", "http://example.org/dl") << "2.0.0";
        QTest::newRow("same") << 200 << offering("1.2.3") << "";
        QTest::newRow("older") << 200 << offering("1.1.0") << "";
        // The bodies of the refused statuses offer 9.0.0, so only the status can be what stops the
        // offer.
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
            << QByteArray::fromStdString(Json {
                   { "platforms",
                       { { "macos", { { "version", "9.0.0" }, { "url", "https://x.org" } } } } } }
                                             .dump())
            << "";
        QTest::newRow("null url") << 200 << manifest({ { "version", "9.0.0" }, { "url", nullptr } })
                                  << "";
        QTest::newRow("no version") << 200 << manifest({ { "url", "https://x.org" } }) << "";
        // A JSON number is not converted to text, so 9 does not pass for version "9".
        QTest::newRow("version a number")
            << 200 << manifest({ { "version", 9 }, { "url", "https://x.org" } }) << "";
        QTest::newRow("version too large") << 200 << offering("1.99999999999999999999999.0") << "";
        // The version is newer in this and the next three rows, so the refusal must come from the
        // page address: it has to be absolute, parsable and http or https.
        QTest::newRow("file page") << 200 << offering("9.0.0", "file:///etc/passwd") << "";
        QTest::newRow("script page") << 200 << offering("9.0.0", "javascript:alert(1)") << "";
        QTest::newRow("relative page") << 200 << offering("9.0.0", "/download") << "";
        QTest::newRow("unparsable page")
            << 200 << offering("9.0.0", "https://exa mple.org/%zz") << "";
        // Blanks after the value keep the JSON valid, so the extra 1,048,576 bytes are the only
        // reason to refuse it.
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

        // Declared outside the block so that the result outlives the log capture, which spans the
        // check alone.
        std::optional<UpdateOffer> offer;
        {
            LogCapture log;
            offer = runTask(AppUpdate::check(optionsFor(app.server)));
        }

        // An empty expected version stands for no offer, so the presence of both has to agree
        // before the offer is dereferenced.
        QCOMPARE(offer.has_value(), !offered.isEmpty());
        if (offer) {
            QCOMPARE(offer->version, offered);
            QVERIFY(offer->url.scheme().startsWith(QLatin1String("http")));
        }
        // A refusal is silent too: bad JSON or a 500 must not leave a line in the log.
        QCOMPARE(LogCapture::lines(), QStringList());

        const auto request = app.server.lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/app/latest"));
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));
        QCOMPARE(request.header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        QVERIFY(request.header(QStringLiteral("User-Agent"))
                    .startsWith(QLatin1String("ZelqaApp/1.2.3 (+")));
        QVERIFY(request.hasHeader(QStringLiteral("X-Requested-With")));
    }

    void unreachableOrSlowServerGivesNoOffer()
    {
        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("9.0.0"), "application/json").after(5s));
        auto slow = optionsFor(server);
        // The reply comes after 5 s, so this limit is reached long before it; the other options
        // stay as optionsFor() set them.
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
        // The 3 s bound leaves room for a busy machine yet stays below the 5 s reply, so waiting
        // for the whole answer would fail here.
        QVERIFY2(slowTime < 3000, "the receive limit did not end the check");
        QVERIFY(!refusedOffer);
        QCOMPARE(LogCapture::lines(), QStringList());
    }

    void platformKeyIsThisSystems()
    {
#if defined(Q_OS_LINUX)
        QCOMPARE(AppUpdate::platformKey(), QStringLiteral("linux"));
#endif
        // Default options must pick the running system's own key; this holds on every platform,
        // while the literal above is compared on Linux only.
        QCOMPARE(AppUpdate::Options().platform, AppUpdate::platformKey());
        QVERIFY(AppUpdate::Options().manifestUrl.endsWith(QLatin1String("/api/app/latest")));
    }
};

ZELQA_TEST(AppUpdateTest);
#include "app_update_test.moc"
