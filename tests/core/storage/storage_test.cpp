/*
 * Checks how TokenStorage behaves over a slow, failing or silent store, and then over the real
 * keychain. Most tests steer a SecretScript shared with the scripted store: they set its delays
 * and failures, start a storage call, and look at what reads return while that call is still
 * pending. The script's counters tell an answer from memory from one fetched from the store.
 * Behaviour must be set before the call that should feel it, because the scripted store picks it
 * up as each call goes along.
 */
#include "core/config.h"
#include "core/keychain_secret_store.h"
#include "core/storage.h"
#include "scripted_secret_store.h"
#include "support/credential_helper.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;

namespace {
struct Fixture
{
    // The default of 10 s stays clear of the delays used here, at most 400 ms; the hanging read
    // passes a short limit instead.
    explicit Fixture(std::chrono::milliseconds readLimit = 10s)
        : script(std::make_shared<SecretScript>())
        , storage(std::make_unique<ScriptedSecretStore>(script), readLimit)
    { }

    // Reads the store still holds answer when the test ends, so no frame outlives it.
    ~Fixture() { script->answerHungReads(); }

    // Must stay declared before the storage, whose construction uses it; members are initialised
    // in this order.
    std::shared_ptr<SecretScript> script;
    TokenStorage storage;
};

// Lets a started task reach the end of its store call.
template <typename T> void finish(QCoro::Task<T> task)
{
    // An exception from the task comes out of this call, which the failed-write tests depend on.
    runTask(std::move(task), 5s);
}

using Optional = std::optional<QString>;

// The shipped store, through this build's credential helper.
std::unique_ptr<SecretStore> keychain()
{
    return std::make_unique<KeychainSecretStore>(
        AppConfig::appId(), credentialHelperPath(), TokenStorage::kReadLimit);
}
} // namespace

// Readable failures for QCOMPARE (found through QString's namespace).
char *toString(const std::optional<QString> &value)
{
    // The quotes tell a token whose text is "nothing" from no token at all. QCOMPARE frees the
    // returned characters.
    return QTest::toString(
        value ? QStringLiteral("\"%1\"").arg(*value) : QStringLiteral("nothing"));
}

class TokenStorageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingEntryYieldsNothingSilently()
    {
        LogCapture log;
        Fixture f;
        QCOMPARE(runTask(f.storage.read()), Optional());
        QCOMPARE(runTask(f.storage.read()), Optional());
        QCOMPARE(LogCapture::lines(), QStringList());
        // Two reads but one store call: the absence of an entry is remembered as well.
        QCOMPARE(f.script->reads, 1);
    }

    void failedReadYieldsNothingAndLogs_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::addColumn<QString>("line");
        QTest::newRow("never answers")
            << true
            << "[Zelqa] token read failed: no answer from the credential store within 200 ms";
        QTest::newRow("throws") << false << "[Zelqa] token read failed: store exploded";
    }

    // Runs one failure per row, then lets the same store recover. In the hanging row the held read
    // answers "saved" only after the 200 ms limit has passed.
    void failedReadYieldsNothingAndLogs()
    {
        QFETCH(bool, hangs);
        QFETCH(QString, line);
        LogCapture log;
        Fixture f(200ms);
        f.script->entry = QStringLiteral("saved");
        f.script->readHangs = hangs;
        f.script->readFails = !hangs;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runTask(f.storage.read(), 5s), Optional());
        // Staying well below the 5 s given to runTask shows that the storage's own limit ended the
        // read.
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(LogCapture::lines(), QStringList { line });

        // A failure is not remembered, nor is the store's answer after the limit: once the
        // store recovers, the next read asks it again and the saved token comes back.
        f.script->readHangs = false;
        // Must be reset before the held reads resume, since the scripted read looks at this flag
        // after its hang.
        f.script->readFails = false;
        f.script->answerHungReads();
        QCOMPARE(runTask(f.storage.read(), 5s), Optional(QStringLiteral("saved")));
        // One failed read and one new one. A count of 1 would mean that the failure or the late
        // answer had been kept.
        QCOMPARE(f.script->reads, 2);
    }

    void writeIsReadBackAtOnceWhileStoreIsSlow()
    {
        Fixture f;
        f.script->writeDelay = 400ms;
        auto writing = f.storage.write(QStringLiteral("fresh"));
        QCOMPARE(runTask(f.storage.read()), Optional(QStringLiteral("fresh")));
        // The write is still in its 400 ms delay, so "fresh" cannot have come from the store.
        QCOMPARE(f.script->writesDone, 0);
        finish(std::move(writing));
        QCOMPARE(f.script->entry, Optional(QStringLiteral("fresh")));

        // A fresh process finds it in the store.
        TokenStorage next(std::make_unique<ScriptedSecretStore>(f.script));
        QCOMPARE(runTask(next.read()), Optional(QStringLiteral("fresh")));
    }

    void clearStopsTheTokenAtOnceAndNeverThrows()
    {
        LogCapture log;
        Fixture f;
        runTask(f.storage.write(QStringLiteral("secret-token")));
        f.script->removeDelay = 400ms;

        auto clearing = f.storage.clear();
        QCOMPARE(runTask(f.storage.read()), Optional());
        // The removal is still waiting, so the store holds the token while reads already give
        // nothing.
        QCOMPARE(f.script->removesDone, 0);
        finish(std::move(clearing));
        QCOMPARE(f.script->entry, Optional());

        // Twice, and with a store that refuses: still nothing raised, nothing secret logged.
        f.script->removeDelay = 0ms;
        runTask(f.storage.clear());
        // The entry is already gone, so this clear tests only that the store's error becomes a log
        // line and not an exception.
        f.script->removeFails = true;
        runTask(f.storage.clear());
        QCOMPARE(runTask(f.storage.read()), Optional());
        QCOMPARE(LogCapture::lines(),
            QStringList { "[Zelqa] token clear failed: store refused the delete" });
    }

    void failedWriteRestoresThePreviousToken_data()
    {
        QTest::addColumn<bool>("previousKnown");
        QTest::newRow("after a write") << true;
        QTest::newRow("only in the store") << false;
    }

    // While the write is pending, reads give "new"; once it has failed they give "old". In the
    // second row the storage never saw "old" before the write, so the value has to come from the
    // store.
    void failedWriteRestoresThePreviousToken()
    {
        QFETCH(bool, previousKnown);
        Fixture f;
        if (previousKnown) {
            runTask(f.storage.write(QStringLiteral("old")));
        } else {
            f.script->entry = QStringLiteral("old");
        }
        // Set only after the first write, which has to succeed.
        f.script->writeFails = true;
        f.script->writeDelay = 100ms;

        auto writing = f.storage.write(QStringLiteral("new"));
        QCOMPARE(runTask(f.storage.read()), Optional(QStringLiteral("new")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, finish(std::move(writing)));
        QCOMPARE(runTask(f.storage.read()), Optional(QStringLiteral("old")));
    }

    // "first" starts with a 300 ms delay and a failure; "second" then succeeds without delay. When
    // "first" fails at last, undoing it must leave "second" in place. The failing call keeps its
    // behaviour although the flags change after it has started.
    void failedWriteDoesNotUndoANewerWrite()
    {
        Fixture f;
        f.script->writeFails = true;
        f.script->writeDelay = 300ms;
        auto failing = f.storage.write(QStringLiteral("first"));
        f.script->writeFails = false;
        f.script->writeDelay = 0ms;
        runTask(f.storage.write(QStringLiteral("second")));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, finish(std::move(failing)));
        QCOMPARE(runTask(f.storage.read()), Optional(QStringLiteral("second")));
    }

    void lateStoreReadLosesToNewerChange_data()
    {
        QTest::addColumn<bool>("writes");
        QTest::addColumn<Optional>("expected");
        QTest::newRow("write") << true << Optional(QStringLiteral("new"));
        QTest::newRow("clear") << false << Optional();
    }

    // The read is in its 300 ms delay when the write or clear completes. Both that read and a
    // later one must give the newer state.
    void lateStoreReadLosesToNewerChange()
    {
        QFETCH(bool, writes);
        QFETCH(Optional, expected);
        Fixture f;
        f.script->entry = QStringLiteral("old");
        f.script->readDelay = 300ms;

        auto reading = f.storage.read();
        runTask(writes ? f.storage.write(QStringLiteral("new")) : f.storage.clear());
        QCOMPARE(runTask(std::move(reading)), expected);
        QCOMPARE(runTask(f.storage.read()), expected);
        // The later read was answered from memory, as only the first reached the store.
        QCOMPARE(f.script->reads, 1);
    }

    // The real keychain: only inside the throw-away keyring the test runner starts, so a
    // developer's own saved sign-in is never touched.
    void keychainRoundTrip_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain") << QString();
        // Mixes CR LF, bare line feeds, an empty line and characters of two to four UTF-8 bytes.
        // The UUID is appended, so the breaks sit inside the token.
        QTest::newRow("lines and non-ASCII")
            << QStringLiteral("first line\r\nzweite Zeile: Grüße, ĳ\n東京 ✓ 🙂\n\n");
    }

    void keychainRoundTrip()
    {
        if (qEnvironmentVariableIsEmpty("ZELQA_IN_TEST_SESSION")) {
            QSKIP("needs the throw-away keyring of tests/support/run_with_keyring.sh");
        }
        QFETCH(QString, prefix);
        LogCapture log;
        // The random part rules out a leftover entry from an earlier run passing as this token.
        const QString token = prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // Each block builds its own storage, so nothing remembered in memory can answer for
            // the keychain.
            TokenStorage storage(keychain());
            runTask(storage.write(token), 20s);
        }
        {
            TokenStorage storage(keychain());
            QCOMPARE(runTask(storage.read(), 20s), Optional(token));
            runTask(storage.clear(), 20s);
            // The second clear finds no entry and must neither throw nor log.
            runTask(storage.clear(), 20s);
        }
        {
            TokenStorage storage(keychain());
            QCOMPARE(runTask(storage.read(), 20s), Optional());
        }
        QCOMPARE(LogCapture::lines(), QStringList());
    }
};

ZELQA_TEST(TokenStorageTest);
#include "storage_test.moc"
