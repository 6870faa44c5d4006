#pragma once

#include "core/storage.h"

#include <chrono>
#include <memory>

class QObject;

/// The system keychain (Secret Service on Linux) under the application's own service name.
///
/// Each operation runs the credential helper (`zelqa-credentials`) once, so the store's library
/// stack is loaded by that short-lived program and never by the client's process.
class KeychainSecretStore : public SecretStore
{
public:
    /// `helper` is the helper program's path. A read whose helper has not answered within
    /// `readLimit` fails and its helper is killed.
    KeychainSecretStore(QString service, QString helper, std::chrono::milliseconds readLimit);
    /// AppConfig::appId() as the service name, the helper beside the executable, and
    /// TokenStorage's read limit.
    KeychainSecretStore();
    /// Kills the helpers still running; their operations fail.
    ~KeychainSecretStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    QString m_helper;
    std::chrono::milliseconds m_readLimit;
    // Parent of the running helpers.
    std::unique_ptr<QObject> m_runs;
};
