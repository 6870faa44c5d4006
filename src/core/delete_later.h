#pragma once

#include <QObject>
#include <memory>

/// Deletes from the event loop: for objects that may still be inside their own signal (a
/// network reply that just finished, a job) when their owner lets go of them.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <typename T> using LaterPtr = std::unique_ptr<T, DeleteLater>;
