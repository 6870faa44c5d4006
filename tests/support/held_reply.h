#pragma once

#include "support/fake_server.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>

/// Replies the fake server holds on its own thread until the test lets them go, so a test can
/// look at a screen while its request is on its way. The wait is bounded, so a failed test
/// still stops its server. Copies share one gate.
class HeldReply
{
public:
    /// Answers as `handler` does, once released.
    [[nodiscard]] FakeServer::Handler holding(FakeServer::Handler handler) const
    {
        return [gate = m_gate, handler = std::move(handler)](const RecordedRequest &request) {
            gate->open.wait_for(kLongest);
            return handler(request);
        };
    }
    /// Answers `reply`, once released.
    [[nodiscard]] FakeServer::Handler answering(FakeReply reply) const
    {
        return holding([reply = std::move(reply)](const RecordedRequest &) { return reply; });
    }
    /// Waits for release(), on the server's thread: for a handler that holds only some replies.
    void wait() const { m_gate->open.wait_for(kLongest); }
    /// Lets every held reply go, and those to come; again does nothing.
    void release() const
    {
        std::call_once(m_gate->once, [gate = m_gate.get()] { gate->opener.set_value(); });
    }

private:
    static constexpr std::chrono::seconds kLongest { 30 };

    struct Gate
    {
        std::promise<void> opener;
        std::shared_future<void> open = opener.get_future().share();
        std::once_flag once;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};
