/*
 * Wires the in-memory secret store, the token storage and the client to one fake server; token
 * changes are run to their end before returning.
 */
#include "support/test_api.h"

#include "support/run_task.h"

namespace {
std::unique_ptr<MemorySecretStore> newStore(MemorySecretStore *&keep)
{
    auto store = std::make_unique<MemorySecretStore>();
    keep = store.get();
    return store;
}
} // namespace

// Members are built in declaration order: `store` is nulled first, then newStore() fills it while
// `tokens` takes ownership.
TestApi::TestApi(TestApiTimeouts timeouts)
    : store(nullptr)
    , tokens(newStore(store))
    , client(
          tokens, [this] { ++unauthorized; }, optionsFor(server, timeouts))
{ }

void TestApi::signIn(const QString &token)
{
    runTask(tokens.write(token));
}

void TestApi::signOut()
{
    runTask(tokens.clear());
}

ApiClient::Options TestApi::optionsFor(const FakeServer &server, TestApiTimeouts timeouts)
{
    ApiClient::Options options;
    options.baseUrl = server.baseUrl();
    options.webOrigin = server.origin();
    options.connectTimeout = timeouts.connect;
    options.receiveTimeout = timeouts.receive;
    return options;
}
