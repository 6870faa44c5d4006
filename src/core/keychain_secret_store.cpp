#include "core/keychain_secret_store.h"

#include "core/config.h"
#include "core/with_timeout.h"
#include "credentials/credential_protocol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <stdexcept>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace protocol = credential_protocol;

namespace {

[[noreturn]] void fail(QLatin1String what, const QString &why)
{
    const QString text
        = QStringLiteral("credential store ") + what + QStringLiteral(" failed: ") + why;
    throw std::runtime_error(text.toStdString());
}

struct HelperAnswer
{
    int exitCode = protocol::kFailed;
    QByteArray output;
    QByteArray error;
};

// However the run ends, its helper does not stay behind: a finished one is deleted, a running
// one (given up on) is killed and deleted once it has gone.
struct HelperRun
{
    QPointer<QProcess> process;

    ~HelperRun()
    {
        if (!process) {
            return;
        }
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
            return;
        }
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
};

// One run of the helper. `owner` (the store's) is used only before the first suspension: the
// store may be gone when the run resumes.
QCoro::Task<HelperAnswer> runHelper(QObject *owner, QString helper, QStringList arguments,
    QByteArray input, std::optional<std::chrono::milliseconds> limit, QLatin1String what)
{
    if (!QFileInfo(helper).isExecutable()) {
        fail(what, QStringLiteral("no credential helper at ") + helper);
    }
    HelperRun run { new QProcess(owner) };
    QProcess *process = run.process;
    process->setProgram(helper);
    process->setArguments(arguments);
#ifdef Q_OS_LINUX
    // Should the client itself die mid-operation, its helper goes with it.
    process->setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
    });
#endif
    // A start failure never finishes the process, so both end the wait.
    auto *ended = new FinishLatch;
    ended->setParent(process);
    QObject::connect(process, &QProcess::finished, ended, &FinishLatch::finished);
    QObject::connect(
        process, &QProcess::errorOccurred, ended, [ended](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                Q_EMIT ended->finished();
            }
        });
    auto waiting = awaitSignal(ended, &FinishLatch::finished, limit);
    process->start();
    // Written now, handed over once it runs; nothing when the start failed at once.
    if (process->state() != QProcess::NotRunning) {
        process->write(input);
        process->closeWriteChannel();
    }
    const bool answered = co_await std::move(waiting);

    if (!run.process) {
        fail(what, QStringLiteral("the credential helper stopped before answering"));
    }
    if (!answered) {
        fail(what,
            QStringLiteral("no answer from the credential helper within ")
                + QString::number(limit.value_or(std::chrono::milliseconds(0)).count())
                + QStringLiteral(" ms"));
    }
    if (process->error() == QProcess::FailedToStart) {
        fail(
            what, QStringLiteral("the credential helper did not start: ") + process->errorString());
    }
    // Killed (as when the store went away) or crashed.
    if (process->exitStatus() != QProcess::NormalExit) {
        fail(what, QStringLiteral("the credential helper stopped before answering"));
    }
    co_return HelperAnswer { process->exitCode(), process->readAllStandardOutput(),
        process->readAllStandardError().left(protocol::kMaxErrorText) };
}

QStringList helperArguments(const char *operation, const QString &service, const QString &key)
{
    return { QString::fromLatin1(operation), service, key };
}

// The helper's output when it found the entry or did the operation, nothing when there is no
// entry; throws the store's failure.
std::optional<QByteArray> outcome(const HelperAnswer &answer, QLatin1String what)
{
    switch (answer.exitCode) {
    case protocol::kDone:
        return answer.output;
    case protocol::kNotFound:
        return std::nullopt;
    case protocol::kFailed:
        fail(what, QString::fromUtf8(answer.error).trimmed());
    default:
        fail(what,
            QStringLiteral("the credential helper refused the request: ")
                + QString::fromUtf8(answer.error).trimmed());
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(
    QString service, QString helper, std::chrono::milliseconds readLimit)
    : m_service(std::move(service))
    , m_helper(std::move(helper))
    , m_readLimit(readLimit)
    , m_runs(std::make_unique<QObject>())
{ }

KeychainSecretStore::KeychainSecretStore()
    : KeychainSecretStore(AppConfig::appId(),
        QCoreApplication::applicationDirPath() + QLatin1Char('/')
            + QLatin1String(protocol::kProgram),
        TokenStorage::kReadLimit)
{ }

KeychainSecretStore::~KeychainSecretStore()
{
    // Killed, not waited for: each deletes itself once gone, and its operation fails.
    const auto running = m_runs->findChildren<QProcess *>(Qt::FindDirectChildrenOnly);
    for (QProcess *process : running) {
        process->setParent(nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    const auto answer = co_await runHelper(m_runs.get(), m_helper,
        helperArguments(protocol::kRead, m_service, key), {}, m_readLimit, QLatin1String("read"));
    const auto secret = outcome(answer, QLatin1String("read"));
    if (!secret) {
        co_return std::nullopt;
    }
    co_return QString::fromUtf8(*secret);
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    // No time limit: the keychain may first ask the user to unlock it.
    const auto answer = co_await runHelper(m_runs.get(), m_helper,
        helperArguments(protocol::kWrite, m_service, key), value.toUtf8(), std::nullopt,
        QLatin1String("write"));
    outcome(answer, QLatin1String("write"));
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    // Removing what is not there is the state the caller wanted.
    const auto answer = co_await runHelper(m_runs.get(), m_helper,
        helperArguments(protocol::kRemove, m_service, key), {}, std::nullopt,
        QLatin1String("delete"));
    outcome(answer, QLatin1String("delete"));
}
