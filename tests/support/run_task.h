/*
 * Lets an ordinary test function wait for a coroutine. runTask() starts a driver coroutine that
 * awaits the task and writes its value or exception, then a flag, into runTask()'s own locals.
 * Meanwhile spinUntil() turns the event loop until that flag is set.
 */
#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace detail {
template <typename T>
QCoro::Task<> drive(
    QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    // Set last and on both paths: once spinUntil() sees it, the value or the exception is already
    // stored.
    done = true;
}

inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline void spinUntil(const bool &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The flag is tested before the deadline, so a task that ends in the final batch of events
    // still counts as finished.
    while (!done) {
        if (deadline.hasExpired()) {
            throw std::runtime_error("task did not finish in time");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
}
} // namespace detail

/// Runs a task to its end on the event loop and returns its value or rethrows its exception.
/// (QCoro::waitFor never returns when the task throws.)
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto driver = detail::drive(std::move(task), result, error, done);
    detail::spinUntil(done, timeout);
    // Must come before the value is read: after a throw `result` is empty.
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

inline void runTask(
    QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::exception_ptr error;
    bool done = false;
    auto driver = detail::driveVoid(std::move(task), error, done);
    detail::spinUntil(done, timeout);
    if (error) {
        std::rethrow_exception(error);
    }
}
