#include "core/storage.h"

#include "core/log.h"

#include <QTimer>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {
// A store read raced against the time limit. The reader may answer long after the waiter has
// given up (or never), so both sides share this and whoever settles it first wins.
struct ReadRace
{
    bool settled = false;
    std::optional<QString> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void settle()
    {
        settled = true;
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

// Awaited as a named object holding a plain pointer: g++ 12 destroys a braced temporary
// awaiter twice, which with an owning member frees the race under the reader's feet.
struct RaceAwaiter
{
    ReadRace *race;

    [[nodiscard]] bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiter = handle; }
    void await_resume() const noexcept { }
};

QCoro::Task<> feed(std::shared_ptr<SecretStore> store, std::shared_ptr<ReadRace> race)
{
    std::optional<QString> value;
    std::exception_ptr error;
    try {
        value = co_await store->read(QString::fromLatin1(TokenStorage::kKey));
    } catch (...) {
        error = std::current_exception();
    }
    if (!race->settled) {
        race->value = std::move(value);
        race->error = error;
        race->settle();
    }
}

// QCoro 0.8 moves out of a non-const lvalue handed to co_return, so the copy in the state is
// returned through a temporary.
std::optional<QString> copyOf(const std::optional<QString> &value)
{
    return value;
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

struct TokenStorage::State
{
    std::shared_ptr<SecretStore> store;
    std::chrono::milliseconds readLimit;
    // The write-through copy; meaningful only once `known`.
    std::optional<QString> token;
    bool known = false;
    // Bumped by every write, clear and rollback, so a slower store call never overwrites them.
    quint64 generation = 0;
};

TokenStorage::TokenStorage(std::unique_ptr<SecretStore> store, std::chrono::milliseconds readLimit)
    : m_state(std::make_shared<State>())
{
    m_state->store = std::move(store);
    m_state->readLimit = readLimit;
}

TokenStorage::~TokenStorage() = default;

QCoro::Task<std::optional<QString>> TokenStorage::read()
{
    auto state = m_state;
    if (state->known) {
        co_return copyOf(state->token);
    }
    const auto generation = state->generation;

    auto race = std::make_shared<ReadRace>();
    const auto limit = state->readLimit;
    QTimer::singleShot(limit, [weak = std::weak_ptr<ReadRace>(race), limit] {
        const auto pending = weak.lock();
        if (pending && !pending->settled) {
            pending->error = std::make_exception_ptr(
                std::runtime_error("no answer from the credential store within "
                    + std::to_string(limit.count()) + " ms"));
            pending->settle();
        }
    });
    feed(state->store, race);
    RaceAwaiter settled { race.get() };
    co_await settled;

    if (race->error) {
        zLog() << "token read failed: " << describe(race->error);
    }
    // A write, clear or other read settled the copy meanwhile; it is the newest word.
    if (state->known) {
        co_return copyOf(state->token);
    }
    if (race->error) {
        co_return std::nullopt;
    }
    if (state->generation == generation) {
        state->token = race->value;
        state->known = true;
    }
    co_return copyOf(race->value);
}

QCoro::Task<> TokenStorage::write(QString token)
{
    auto state = m_state;
    const auto previous = std::make_pair(state->token, state->known);
    state->token = token;
    state->known = true;
    const auto generation = ++state->generation;
    try {
        co_await state->store->write(QString::fromLatin1(kKey), std::move(token));
    } catch (...) {
        // Roll back only if nothing newer has replaced this write meanwhile.
        if (state->generation == generation) {
            std::tie(state->token, state->known) = previous;
            ++state->generation;
        }
        throw;
    }
}

QCoro::Task<> TokenStorage::clear()
{
    auto state = m_state;
    state->token.reset();
    state->known = true;
    ++state->generation;
    try {
        co_await state->store->remove(QString::fromLatin1(kKey));
    } catch (const std::exception &e) {
        zLog() << "token clear failed: " << e.what();
    } catch (...) {
        zLog() << "token clear failed";
    }
}
