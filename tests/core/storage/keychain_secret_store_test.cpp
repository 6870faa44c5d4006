/*
 * Runs the keychain store against helper programs that are missing, broken or stuck, sends bad
 * requests to the real helper, and asks the real keychain for an entry that was never written.
 * Data rows name an operation and the text its failure must begin with; runOperation turns the
 * name into a store call, and failureOf runs that task and hands back the exception's text for
 * comparison. The stuck-helper test also watches this process's children, so a helper left behind
 * shows up. The last test runs only when the environment marks a test session.
 */
#include "core/keychain_secret_store.h"
#include "support/credential_helper.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
const QString kService = QStringLiteral("zelqa-test-store");

// The failure's text, or nothing when the task succeeded.
template <typename T> QString failureOf(QCoro::Task<T> task)
{
    try {
        // The 20 s given here exceeds the limits of 5 s and 300 ms that tests set on the store, so
        // the store's own limit ends the call first.
        runTask(std::move(task), 20s);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The task holds the store by reference, so the store must stay alive until the operation ends.
// Names other than "read" and "write" lead to a removal.
QCoro::Task<> runOperation(KeychainSecretStore &store, const QString &name)
{
    const auto key = QStringLiteral("key");
    if (name == QLatin1String("read")) {
        co_await store.read(key);
    } else if (name == QLatin1String("write")) {
        co_await store.write(key, QStringLiteral("secret"));
    } else {
        co_await store.remove(key);
    }
}

// This process's child processes that have not been reaped yet.
QString childProcesses()
{
    // Linux lists here the children started by one thread, which is enough because QProcess starts
    // its child from the calling thread.
    QFile file(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
    if (!file.open(QIODevice::ReadOnly)) {
        // A non-empty text makes the comparisons with an empty list fail; an empty one would look
        // like no children.
        return QStringLiteral("(unreadable)");
    }
    return QString::fromLatin1(file.readAll()).trimmed();
}

// Returns an empty path if the file cannot be opened. The file closes on return, before a caller
// can run it, since Linux refuses to execute a file still open for writing.
QString writeScript(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("helper"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write("#!/bin/sh\n" + body + '\n');
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace

class KeychainSecretStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A missing helper, one that is no program and one that cannot start: a failure with a
    // clear text, never a hang. (%1 is the helper's path.)
    void unusableHelperFailsEveryOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("text");
        QTest::newRow("read, no file")
            << "read" << QByteArray() << false
            << "credential store read failed: no credential helper at %1";
        QTest::newRow("write, no file")
            << "write" << QByteArray() << false
            << "credential store write failed: no credential helper at %1";
        // The operation is called "remove" here, but its message says "delete".
        QTest::newRow("remove, not executable")
            << "remove" << QByteArray("#!/bin/sh\n") << false
            << "credential store delete failed: no credential helper at %1";
        // The expected text stops at the colon because the system's own reason follows; the test
        // compares only the beginning.
        QTest::newRow("read, cannot start")
            << "read" << QByteArray("#!/nonexistent/interpreter\n") << true
            << "credential store read failed: the credential helper did not start: ";
    }

    void unusableHelperFailsEveryOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, file);
        QFETCH(bool, executable);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString helper = dir.filePath(QStringLiteral("zelqa-credentials"));
        // An empty body means that no file is created, which gives the "no file" rows their
        // missing helper.
        if (!file.isEmpty()) {
            // This inner scope closes the file, and so flushes it, before the store tries to start
            // it.
            QFile program(helper);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write(file);
            if (executable) {
                program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
            }
        }
        KeychainSecretStore store(kService, helper, 5s);
        const QString failure = failureOf(runOperation(store, operation));
        QVERIFY2(failure.startsWith(text.arg(helper)), qPrintable(failure));
    }

    // The helper answers nothing but its three operations on plain names, and takes no
    // secret larger than it keeps.
    void helperRefusesOtherRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("no arguments") << QStringList() << QByteArray();
        QTest::newRow("unknown operation")
            << QStringList { "list", "service", "key" } << QByteArray();
        QTest::newRow("one more") << QStringList { "read", "service", "key", "more" }
                                  << QByteArray();
        QTest::newRow("empty key") << QStringList { "remove", "service", "" } << QByteArray();
        QTest::newRow("line break in key")
            << QStringList { "read", "service", "a\nb" } << QByteArray();
        // One byte over the limit: 64 * 1024 + 1 = 65537 bytes, with arguments that are otherwise
        // valid.
        QTest::newRow("secret too large")
            << QStringList { "write", "service", "key" } << QByteArray(64 * 1024 + 1, 'x');
    }

    void helperRefusesOtherRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QProcess helper;
        // No session bus: a request that got past the checks would fail, not touch a store.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        helper.setProcessEnvironment(environment);
        helper.start(credentialHelperPath(), arguments);
        helper.write(input);
        // Closes the pipe once the input is written, so a helper that reads to the end of its
        // input does not wait forever.
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 64);
        QCOMPARE(helper.readAllStandardOutput(), QByteArray());
        QVERIFY(helper.readAllStandardError().startsWith("zelqa-credentials: "));
    }

    void stuckHelperIsKilled_data()
    {
        QTest::addColumn<bool>("dropStore");
        QTest::addColumn<QString>("text");
        QTest::newRow("read time limit")
            << false
            << "credential store read failed: no answer from the credential helper within 300 ms";
        QTest::newRow("store goes away")
            << true
            << "credential store read failed: the credential helper stopped before answering";
    }

    void stuckHelperIsKilled()
    {
        QFETCH(bool, dropStore);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // With exec, sleep takes over the shell's process, so killing the started process ends the
        // sleep too. Without it, a sleep child could outlive the killed shell.
        const QString helper = writeScript(dir, "exec sleep 600");
        // Starting from no children ties a child seen later to this test's store.
        QCOMPARE(childProcesses(), QString());
        // When the store is to be dropped, the limit is 600 s so that it cannot be what ends the
        // read; otherwise 300 ms matches the expected text.
        auto store
            = std::make_unique<KeychainSecretStore>(kService, helper, dropStore ? 600s : 300ms);
        auto reading = store->read(QStringLiteral("key"));
        // No event loop has run since the call, so read() must start the helper before it first
        // suspends.
        QVERIFY(!childProcesses().isEmpty());
        if (dropStore) {
            // Destroys the store with a read in flight; the task must still finish, with an error.
            store.reset();
        }
        QCOMPARE(failureOf(std::move(reading)), text);
        // Retries while events are processed, as the killed process may be reaped only after the
        // read has failed.
        QTRY_COMPARE(childProcesses(), QString());
    }

    // The real keychain, inside the throw-away keyring of the test runner.
    void absentEntryIsNothingAndRemovesQuietly()
    {
        if (qEnvironmentVariableIsEmpty("ZELQA_IN_TEST_SESSION")) {
            QSKIP("needs the throw-away keyring of tests/support/run_with_keyring.sh");
        }
        LogCapture log;
        KeychainSecretStore store(kService, credentialHelperPath(), 20s);
        // A fresh UUID keeps entries left by earlier runs from matching this key.
        const QString key
            = QStringLiteral("never-written-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY(!runTask(store.read(key), 20s).has_value());
        runTask(store.remove(key), 20s);
        QCOMPARE(LogCapture::lines(), QStringList());
    }
};

ZELQA_TEST(KeychainSecretStoreTest);
#include "keychain_secret_store_test.moc"
