#pragma once

#include "core/storage.h"

/// The system keychain (Secret Service on Linux) under the application's own service name.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service);
    /// Uses AppConfig::appId() as the service name.
    KeychainSecretStore();

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
