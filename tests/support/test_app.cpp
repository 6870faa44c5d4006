/*
 * Replaces two providers so that container users get an in-memory token store and a client aimed
 * at the fake server. Both are built by factories, not here.
 */
#include "support/test_app.h"

#include "core/api_client.h"
#include "core/storage.h"
#include "support/memory_secret_store.h"

TestApp::TestApp(TestApiTimeouts timeouts)
{
    auto owned = std::make_unique<MemorySecretStore>();
    store = owned.get();
    // A lambda holding a unique_ptr could not be copied, so the pointer sits in a shared holder.
    // The factory moves it out, so it can hand the store over once.
    auto shared = std::make_shared<std::unique_ptr<MemorySecretStore>>(std::move(owned));
    container.overrideWith(tokenStorageProvider, [shared](ProviderContainer &) {
        return std::make_unique<TokenStorage>(std::move(*shared));
    });
    container.overrideWith(apiClientProvider, [this, timeouts](ProviderContainer &c) {
        return std::make_unique<ApiClient>(
            c.read(tokenStorageProvider),
            [&c] { c.update(unauthorizedSignalProvider, [](int n) { return n + 1; }); },
            TestApi::optionsFor(server, timeouts));
    });
}

TestApp::~TestApp() = default;

void TestApp::saveToken(const QString &token)
{
    // Writes past TokenStorage, straight into its backing map.
    store->values.insert(QString::fromLatin1(TokenStorage::kKey), token);
}

QString TestApp::savedToken() const
{
    return store->values.value(QString::fromLatin1(TokenStorage::kKey));
}

ApiClient &TestApp::api()
{
    return container.read(apiClientProvider);
}

int TestApp::unauthorizedCount()
{
    return container.read(unauthorizedSignalProvider);
}
