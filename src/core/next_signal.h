#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>

/// Awaits the next emission of a signal, ignoring its arguments.
///
/// QCoro's signal awaiter connects with a queued connection, so a signal emitted twice before
/// the event loop runs queues two resumptions of one coroutine; the second lands in a frame
/// that has moved on or is gone. Here the first emission disconnects at once and queues exactly
/// one resumption, which is dropped if the awaiter has been destroyed meanwhile.
template<typename Sender, typename Signal>
class NextSignal
{
public:
    NextSignal(Sender *sender, Signal signal) : m_sender(sender), m_signal(signal) { }

    [[nodiscard]] bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        const std::weak_ptr<State> weak = m_state;
        m_state->connection = QObject::connect(
            m_sender.data(), m_signal, m_sender.data(),
            [weak](auto &&...) {
                const auto state = weak.lock();
                if (!state) {
                    return;
                }
                QObject::disconnect(state->connection);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [weak] {
                        if (const auto state = weak.lock(); state && state->handle) {
                            std::exchange(state->handle, {}).resume();
                        }
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    void await_resume() const noexcept { }

private:
    // Shared by the copies the coroutine machinery makes; the last one ends the wait.
    struct State
    {
        State() = default;
        State(const State &) = delete;
        State &operator=(const State &) = delete;
        ~State() { QObject::disconnect(connection); }

        std::coroutine_handle<> handle;
        QMetaObject::Connection connection;
    };

    QPointer<Sender> m_sender;
    Signal m_signal;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
