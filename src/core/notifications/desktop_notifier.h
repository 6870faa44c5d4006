#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

/// Where the notification centre's pop-ups go: the desktop's notification service, or a
/// recorder in tests.
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;

    /// Makes sure pop-ups can be shown; ends with the reason when they cannot. A desktop
    /// without the service is common, so that is an answer, not a failure.
    virtual QCoro::Task<std::optional<QString>> initialise() = 0;
    /// Shows one pop-up; a later pop-up with the same `id` takes its place. Fails with the reason.
    virtual QCoro::Task<> show(quint32 id, QString title, QString body) = 0;
};
