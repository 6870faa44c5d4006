#pragma once
// Shared by the media engine's tests.

#include "core/media/engine/convert/video_buffers.h"

#include <QCoro/QCoroTask>
#include <QMetaType>

#include <exception>

Q_DECLARE_METATYPE(media_engine::PixelLayout)

namespace media_test {

/// How a task that a test started (and did not await) ended.
struct Outcome
{
    bool done = false;
    std::exception_ptr error;
};

inline QCoro::Task<> follow(QCoro::Task<> task, Outcome *outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

/// The MediaRoomError the task failed with; empty when it did not fail so.
inline QString failureOf(const Outcome &outcome)
{
    try {
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

inline const QString kConnectText = QStringLiteral(
    "Could not connect to the live class. Check your internet connection and try again.");

} // namespace media_test
