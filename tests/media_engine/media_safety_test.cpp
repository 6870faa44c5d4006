/*
 * Checks which addresses signallingUrl lets through and in what form, and what scrubMediaText and
 * loggableUrl leave of text meant for a log. For the two table-driven tests, Qt Test runs the
 * `_data` slot first and then calls the slot of the same name once per row. The rows share no
 * state, so one can be added or run alone.
 */
#include "core/media/engine/ffi/scrub.h"
#include "core/media/engine/room/signalling_url.h"
#include "support/test_registry.h"

#include <QTest>

using namespace media_engine;

class MediaSafetyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlySecureMediaAddressesAreConnected_data()
    {
        // QFETCH looks the columns up by these names and types at run time, and each row must
        // stream its values in this order.
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("testBuild");
        QTest::addColumn<QString>("connected");
        QTest::newRow("wss as it is")
            << "wss://media.example/rtc" << false << "wss://media.example/rtc";
        // Only the scheme changes; the host and port 7443 must come through untouched.
        QTest::newRow("https becomes wss")
            << "https://media.example:7443" << false << "wss://media.example:7443";
        QTest::newRow("scheme in capitals")
            << "HTTPS://media.example" << false << "wss://media.example";
        QTest::newRow("plain ws refused") << "ws://media.example" << false << "";
        QTest::newRow("plain ws to this machine, outside tests")
            << "ws://127.0.0.1:7880" << false << "";
        QTest::newRow("plain ws to this machine in tests")
            << "ws://127.0.0.1:7880" << true << "ws://127.0.0.1:7880";
        QTest::newRow("plain ws to localhost in tests")
            << "ws://localhost:7880" << true << "ws://localhost:7880";
        QTest::newRow("plain ws elsewhere, even in tests") << "ws://10.0.0.5:7880" << true << "";
        QTest::newRow("plain http") << "http://media.example" << true << "";
        QTest::newRow("no host") << "wss://" << false << "";
        QTest::newRow("not an address") << "media.example" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }

    void onlySecureMediaAddressesAreConnected()
    {
        QFETCH(QString, given);
        QFETCH(bool, testBuild);
        QFETCH(QString, connected);
        // A missing result becomes an empty string, so refusals and accepted addresses can share
        // one column and one comparison.
        QCOMPARE(signallingUrl(given, testBuild).value_or(QString()), connected);
    }

    void logLinesLoseWhatMayBeSecret_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("logged");
        QTest::newRow("address query")
            << "connecting to wss://m.example/rtc?access_token=abc&auto_subscribe=1 now"
            << "connecting to wss://m.example/rtc now";
        QTest::newRow("fragment") << "open https://m.example/x#key=1"
                                  << "open https://m.example/x";
        // Outside an address the parameter's name stays and only its value is replaced, whereas an
        // address loses its whole query.
        QTest::newRow("token parameter alone") << "retrying with token=abc.def"
                                               << "retrying with token=<secret>";
        QTest::newRow("signed token") << "bad token eyJhbGciOi.eyJzdWIiOiJ4In0.c2ln here"
                                      << "bad token <secret> here";
        // Nothing in the shape of "ice-user" marks it as secret; it is replaced because the test
        // passes it in the list of known secrets.
        QTest::newRow("a known secret") << "turn user ice-user failed"
                                        << "turn user <secret> failed";
        QTest::newRow("plain line untouched") << "signal connection failed: refused"
                                              << "signal connection failed: refused";
    }

    void logLinesLoseWhatMayBeSecret()
    {
        QFETCH(QString, line);
        QFETCH(QString, logged);
        QCOMPARE(scrubMediaText(line, { "ice-user", "" }), logged);
    }

    void addressesAreLoggedWithoutQueryOrUser()
    {
        // User, password, query and fragment must all go, while the explicit port 443 stays.
        QCOMPARE(loggableUrl("wss://me:pw@m.example:443/rtc?access_token=abc#x"),
            QStringLiteral("wss://m.example:443/rtc"));
    }
};

ZELQA_TEST(MediaSafetyTest);
#include "media_safety_test.moc"
