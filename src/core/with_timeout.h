#pragma once

#include "core/await_signal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

/// Fires once the raced task has finished.
class FinishLatch : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void finished();
};

namespace detail {

template <typename T> struct Race
{
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
    FinishLatch latch;
};

template <typename T> QCoro::Task<> feed(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            race->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        race->error = std::current_exception();
    }
    race->finished = true;
    Q_EMIT race->latch.finished();
}

struct Done
{
};

} // namespace detail

/// Ends with the task's value, or with nothing once `limit` has passed first; the task goes on
/// but its late result is dropped. A failure of the task within the limit is rethrown.
template <typename T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<detail::Race<T>>();
    detail::feed(std::move(task), race);
    if (!race->finished) {
        co_await awaitSignal(&race->latch, &FinishLatch::finished, limit);
    }
    if (!race->finished) {
        co_return std::nullopt;
    }
    if (race->error) {
        std::rethrow_exception(race->error);
    }
    co_return std::move(race->value);
}

/// True when the task finished within `limit`.
inline QCoro::Task<bool> withTimeout(QCoro::Task<> task, std::chrono::milliseconds limit)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<detail::Done> {
        co_await std::move(inner);
        co_return detail::Done {};
    };
    const auto result = co_await withTimeout(wrapped(std::move(task)), limit);
    co_return result.has_value();
}
