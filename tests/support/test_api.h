#pragma once

#include "core/api_client.h"
#include "core/storage.h"
#include "support/fake_server.h"
#include "support/memory_secret_store.h"

#include <chrono>
#include <optional>

/// Time limits for a TestApi client: short, so a test that hangs fails fast.
struct TestApiTimeouts
{
    std::chrono::milliseconds connect { std::chrono::seconds(5) };
    std::chrono::milliseconds receive { std::chrono::seconds(5) };
};

/// A fake platform server and an ApiClient pointed at it, with an in-memory token store and a
/// count of 401 replies. Hand `client` to the repository under test:
///
///     TestApi api;
///     api.server.on("GET", "/user", FakeReply::json({{"data", {{"id", 1}}}}));
///     api.signIn("t0k3n");
///     const JsonDocument body = runTask(api.client.get("/user"));
struct TestApi
{
    explicit TestApi(TestApiTimeouts timeouts = {});
    TestApi(const TestApi &) = delete;
    TestApi &operator=(const TestApi &) = delete;

    /// Stores `token` as a sign-in would; the next request carries it.
    void signIn(const QString &token);
    /// Deletes the stored token as a sign-out would.
    void signOut();

    /// Options aimed at `server`, for tests that build their own client.
    [[nodiscard]] static ApiClient::Options optionsFor(
        const FakeServer &server, TestApiTimeouts timeouts = {});

    FakeServer server;
    MemorySecretStore *store; // owned by `tokens`
    TokenStorage tokens;
    /// Replies with status 401 seen by `client`.
    int unauthorized = 0;
    ApiClient client;
};
