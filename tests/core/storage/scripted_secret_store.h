#pragma once

#include "core/storage.h"

#include <QCoro/QCoroTimer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

/// What a ScriptedSecretStore holds and how it behaves; the test keeps it to steer and inspect.
/// Each call takes its behaviour when it starts, so calls in flight keep theirs.
struct SecretScript
{
    std::optional<QString> entry;
    std::chrono::milliseconds readDelay { 0 };
    std::chrono::milliseconds writeDelay { 0 };
    std::chrono::milliseconds removeDelay { 0 };
    bool readHangs = false;
    bool readFails = false;
    bool writeFails = false;
    bool removeFails = false;
    int reads = 0;
    int writesDone = 0;
    int removesDone = 0;
    // Reads held by readHangs, like a store's pending calls, until the test lets them answer.
    std::vector<std::coroutine_handle<>> hungReads;

    void answerHungReads()
    {
        for (auto read : std::exchange(hungReads, {})) {
            read.resume();
        }
    }
};

/// A one-entry store that can be slow, fail or never answer.
class ScriptedSecretStore : public SecretStore
{
public:
    explicit ScriptedSecretStore(std::shared_ptr<SecretScript> script)
        : m_script(std::move(script))
    { }

    QCoro::Task<std::optional<QString>> read(QString) override
    {
        auto script = m_script;
        ++script->reads;
        if (script->readHangs) {
            HeldRead held { script.get() };
            co_await held;
        }
        const bool fails = script->readFails;
        co_await pause(script->readDelay);
        if (fails) {
            throw std::runtime_error("store exploded");
        }
        co_return std::optional<QString>(script->entry);
    }

    QCoro::Task<> write(QString, QString value) override
    {
        auto script = m_script;
        const bool fails = script->writeFails;
        co_await pause(script->writeDelay);
        if (fails) {
            throw std::runtime_error("store refused the write");
        }
        script->entry = value;
        ++script->writesDone;
    }

    QCoro::Task<> remove(QString) override
    {
        auto script = m_script;
        const bool fails = script->removeFails;
        co_await pause(script->removeDelay);
        if (fails) {
            throw std::runtime_error("store refused the delete");
        }
        script->entry.reset();
        ++script->removesDone;
    }

private:
    // The handle is kept where the test can reach it: a frame nobody holds would leak.
    struct HeldRead
    {
        SecretScript *script;

        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> read) { script->hungReads.push_back(read); }
        void await_resume() const noexcept { }
    };

    static QCoro::Task<> pause(std::chrono::milliseconds delay)
    {
        if (delay.count() > 0) {
            co_await QCoro::sleepFor(delay);
        }
    }

    std::shared_ptr<SecretScript> m_script;
};
