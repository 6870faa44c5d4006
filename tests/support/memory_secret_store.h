#pragma once

#include "core/storage.h"

#include <QHash>

/// A secret store held in memory, for tests that need a TokenStorage but not the keychain.
class MemorySecretStore : public SecretStore
{
public:
    QHash<QString, QString> values;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        const auto it = values.constFind(key);
        co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return;
    }

    QCoro::Task<> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }
};
