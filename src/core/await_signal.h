#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>

namespace await_signal_detail {

template <typename... Args> struct ValueOf
{
    using type = std::tuple<std::decay_t<Args>...>;
};
template <> struct ValueOf<>
{
    using type = std::monostate;
};
template <typename Arg> struct ValueOf<Arg>
{
    using type = std::decay_t<Arg>;
};

template <typename Signal> struct SignalTraits;
template <typename Class, typename Return, typename... Args>
struct SignalTraits<Return (Class::*)(Args...)>
{
    using Value = typename ValueOf<Args...>::type;
    /// A slot taking exactly the signal's arguments.
    template <typename Wait> static auto slotFor(Wait *wait)
    {
        return [wait](Args... args) { wait->emitted(std::forward<Args>(args)...); };
    }
};

/// The wait itself: its connections hold its address, so it stays put in the frame and is
/// awaited through a WaitAwaiter.
template <typename Signal> class SignalWait
{
public:
    using Traits = SignalTraits<Signal>;
    using Value = typename Traits::Value;

    template <typename Sender>
    SignalWait(Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> limit)
    {
        if (!sender) {
            m_done = true;
            return;
        }
        m_emitted
            = QObject::connect(sender, signal, sender, Traits::slotFor(this), Qt::DirectConnection);
        m_destroyed = QObject::connect(sender, &QObject::destroyed, [this] { finish(); });
        if (limit) {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            QObject::connect(m_timer.get(), &QTimer::timeout, [this] { finish(); });
            m_timer->start(*limit);
        }
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;
    ~SignalWait() { disconnect(); }

    template <typename... Args> void emitted(Args &&...args)
    {
        if (!m_done) {
            m_value.emplace(std::forward<Args>(args)...);
            finish();
        }
    }

    [[nodiscard]] bool isDone() const noexcept { return m_done; }
    void setWaiter(std::coroutine_handle<> handle) noexcept { m_handle = handle; }
    [[nodiscard]] std::optional<Value> take() { return std::move(m_value); }

private:
    void disconnect()
    {
        QObject::disconnect(m_emitted);
        QObject::disconnect(m_destroyed);
        if (m_timer) {
            m_timer->stop();
        }
    }

    void finish()
    {
        if (m_done) {
            return;
        }
        m_done = true;
        disconnect();
        if (const auto handle = std::exchange(m_handle, {})) {
            // Never from inside the emitter (or the sender's destructor): the awaiting code
            // runs on the next turn of the event loop. Its frame stays until then, since a
            // suspended coroutine is only ever destroyed by finishing.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }

    std::optional<Value> m_value;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_emitted;
    QMetaObject::Connection m_destroyed;
    std::unique_ptr<QTimer> m_timer;
    bool m_done = false;
};

/// Holds only a pointer: g++ 12 copies (and destroys twice) the awaiter of a co_await.
template <typename Signal> struct WaitAwaiter
{
    SignalWait<Signal> *wait;

    [[nodiscard]] bool await_ready() const noexcept { return wait->isDone(); }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { wait->setWaiter(handle); }
    auto await_resume() const { return wait->take(); }
};

template <typename Value>
using ResultOf
    = std::conditional_t<std::is_same_v<Value, std::monostate>, bool, std::optional<Value>>;

} // namespace await_signal_detail

/// What awaitSignal() ends with: for a signal without arguments, whether it came; otherwise
/// its argument (a tuple of them when it has several), or nothing.
template <typename Signal>
using SignalResult
    = await_signal_detail::ResultOf<typename await_signal_detail::SignalTraits<Signal>::Value>;

/// Ends at the first emission of `signal` by `sender`, or with nothing once the sender is
/// destroyed (or null) or `limit` has passed. Listens from the call on, so the task may be
/// made before whatever makes the signal come, and awaited after it:
///
///     auto finished = awaitSignal(job, &Job::finished);
///     job->start();
///     co_await std::move(finished);
///
/// Later emissions are ignored, and the awaiting code always goes on from the event loop,
/// never from inside the emitter or the sender's destructor.
template <typename Sender, typename Signal>
QCoro::Task<SignalResult<Signal>> awaitSignal(
    Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> limit = {})
{
    await_signal_detail::SignalWait<Signal> wait(sender, signal, limit);
    await_signal_detail::WaitAwaiter<Signal> awaiter { &wait };
    auto value = co_await awaiter;
    if constexpr (std::is_same_v<SignalResult<Signal>, bool>) {
        co_return value.has_value();
    } else {
        co_return value;
    }
}
