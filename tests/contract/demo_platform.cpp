/*
 * Starts the demo server as a child process, waits until it prints its address, and points the
 * container's API client at that address with tokens kept in memory. The constructor returns only
 * once the address is known or throws; after that signIn fetches a token and stores it where the
 * client reads it, and the destructor ends the process.
 */
#include "contract/demo_platform.h"

#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/storage.h"
#include "support/memory_secret_store.h"
#include "support/run_task.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

namespace {
QString demoServerScript()
{
    return qEnvironmentVariable("ZELQA_SOURCE_DIR")
        + QStringLiteral("/tools/dev_server/dev_server.py");
}
// One budget for the whole start, in milliseconds: if 10 seconds have passed, the next read may
// wait 20 more.
constexpr int kDemoStartMs = 30000;
} // namespace

DemoPlatform::DemoPlatform(const QStringList &options)
{
    // Port 0: the server takes a free port and names its address on its first line. Its
    // request log goes to the test's output.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments
        = QStringList { demoServerScript(), QStringLiteral("--port"), QStringLiteral("0") }
        + options;
    m_server.start(QStringLiteral("python3"), arguments);
    // The line break is part of the pattern, so a port cut in two by a partial read is not taken
    // for the whole one.
    const QRegularExpression banner(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+)\\n"));
    QByteArray output;
    QDeadlineTimer deadline(kDemoStartMs);
    while (!banner.match(QString::fromUtf8(output)).hasMatch()) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning
            || !m_server.waitForReadyRead(int(deadline.remainingTime()))) {
            // Throwing from a constructor skips the destructor, so the process is ended here.
            if (m_server.state() != QProcess::NotRunning) {
                m_server.kill();
                m_server.waitForFinished();
            }
            throw std::runtime_error(
                "the demo platform did not start: " + m_server.errorString().toStdString());
        }
        output += m_server.readAllStandardOutput();
    }
    m_origin = banner.match(QString::fromUtf8(output)).captured(1);

    auto store = std::make_shared<std::unique_ptr<MemorySecretStore>>(
        std::make_unique<MemorySecretStore>());
    container.overrideWith(tokenStorageProvider,
        [store](ProviderContainer &) { return std::make_unique<TokenStorage>(std::move(*store)); });
    container.overrideWith(apiClientProvider, [this](ProviderContainer &c) {
        ApiClient::Options options;
        options.baseUrl = m_origin + QStringLiteral("/api");
        options.webOrigin = m_origin;
        // No session controller listens here: a 401 is only the caller's exception.
        return std::make_unique<ApiClient>(
            c.read(tokenStorageProvider), [] {}, options);
    });
}

DemoPlatform::~DemoPlatform()
{
    m_server.kill();
    m_server.waitForFinished();
}

void DemoPlatform::useToken(const QString &token)
{
    TokenStorage &tokens = container.read(tokenStorageProvider);
    runTask(token.isEmpty() ? tokens.clear() : tokens.write(token));
}

SignIn DemoPlatform::signIn(const QString &email)
{
    SignIn in
        = runTask(container.read(authRepositoryProvider).login(email, QStringLiteral("demo1234")));
    useToken(in.token);
    return in;
}
