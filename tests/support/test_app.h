#pragma once

#include "core/providers/provider_container.h"
#include "support/fake_server.h"
#include "support/test_api.h"

class ApiClient;
class MemorySecretStore;

/// The application's provider container wired to a fake platform server and an in-memory
/// token store, as screens and controllers see it. Declare it first in a test so it outlives
/// the widgets under test:
///
///     TestApp app;
///     app.server.on("GET", "/user", FakeReply::json(user));
///     app.saveToken("t0k3n");           // before anything reads the store
///     auto &auth = app.container.read(authControllerProvider);
struct TestApp
{
    explicit TestApp(TestApiTimeouts timeouts = {});
    ~TestApp();
    TestApp(const TestApp &) = delete;
    TestApp &operator=(const TestApp &) = delete;

    /// Puts a token into the store as an earlier run would have left it.
    void saveToken(const QString &token);
    /// The token in the store (not the in-memory copy), empty when none.
    [[nodiscard]] QString savedToken() const;
    [[nodiscard]] ApiClient &api();
    [[nodiscard]] int unauthorizedCount();

    FakeServer server;
    MemorySecretStore *store = nullptr; // owned by the container's TokenStorage
    ProviderContainer container;
};
