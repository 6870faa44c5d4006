#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

/// A secure key/value store; the real one is the system keychain, tests may give others.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    /// Nothing when the key has no entry; throws on a failure of the store.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

/// The bearer token of the signed-in user, kept in the secure store under "zelqa_api_token".
///
/// A copy is kept in memory as it is written, cleared or first read, so a slow or locked
/// store never sends a request without the token (and never costs the user their session).
class TokenStorage
{
public:
    static constexpr auto kKey = "zelqa_api_token";
    static constexpr std::chrono::milliseconds kReadLimit = std::chrono::seconds(10);

    explicit TokenStorage(
        std::unique_ptr<SecretStore> store, std::chrono::milliseconds readLimit = kReadLimit);
    ~TokenStorage();

    /// The stored token or nothing; never throws (failures and the time limit are logged).
    QCoro::Task<std::optional<QString>> read();
    /// Stores the token; failures of the store reach the caller.
    QCoro::Task<> write(QString token);
    /// Deletes the entry; never throws.
    QCoro::Task<> clear();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

template <typename T> class ServiceProvider;

/// The one token store of the process, on the system keychain.
extern const ServiceProvider<TokenStorage> tokenStorageProvider;
