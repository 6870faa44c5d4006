// The process-wide services of the core, in one place so their wiring reads at a glance.

#include "core/api_client.h"
#include "core/keychain_secret_store.h"
#include "core/providers/provider_container.h"
#include "core/storage.h"

const ServiceProvider<TokenStorage> tokenStorageProvider([](ProviderContainer &) {
    return std::make_unique<TokenStorage>(std::make_unique<KeychainSecretStore>());
});

const StateProvider<int> unauthorizedSignalProvider(0);

const ServiceProvider<ApiClient> apiClientProvider([](ProviderContainer &c) {
    return std::make_unique<ApiClient>(c.read(tokenStorageProvider),
        [&c] { c.update(unauthorizedSignalProvider, [](int count) { return count + 1; }); });
});
