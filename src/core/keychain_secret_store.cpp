#include "core/keychain_secret_store.h"

#include "core/await_signal.h"
#include "core/config.h"

#include "core/delete_later.h"

#include <qt6keychain/keychain.h>
#include <stdexcept>

namespace {
template<typename JobType>
using JobPtr = LaterPtr<JobType>;

template<typename JobType>
JobPtr<JobType> makeJob(const QString &service, const QString &key)
{
    JobPtr<JobType> job(new JobType(service));
    // The job is ours to delete once its result has been read.
    job->setAutoDelete(false);
    // A token must never land in a plain-text settings file when no keychain is present.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job *job)
{
    // Listen before starting, so a fast answer cannot slip past.
    auto finished = awaitSignal(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void fail(const char *what, const QKeychain::Job &job)
{
    // errorString() describes the store's failure; it never holds the secret itself.
    const QString text = QStringLiteral("credential store ") + QLatin1String(what)
                         + QStringLiteral(" failed: ") + job.errorString();
    throw std::runtime_error(text.toStdString());
}
} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

KeychainSecretStore::KeychainSecretStore()
    : KeychainSecretStore(AppConfig::appId())
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        fail("read", *job);
    }
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) {
        fail("write", *job);
    }
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Removing what is not there is the state the caller wanted.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        fail("delete", *job);
    }
}
