#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class ApiException;

/// Runs user actions and background work as coroutines, so no failure ever escapes a slot.
///
/// A user action sets its busy flag, awaits its work and clears the flag in every case (while
/// the owner widget still exists). An ApiException shows its message (or reaches onError with
/// the exception, for field errors); any other failure shows a fixed friendly text and is logged.
namespace actions {

using Work = std::function<QCoro::Task<>()>;

struct Options
{
    /// Called with true before the work and false after it, while the owner exists.
    std::function<void(bool)> setBusy;
    /// Replaces the default notice. `api` is null for failures that are not ApiException.
    std::function<void(const QString &message, const ApiException *api)> onError;
};

/// Starts `work` for `owner`; returns at once. The work itself must check after every
/// co_await (a QPointer) that the widgets it touches still exist.
void run(QWidget *owner, Work work, Options options = {});

/// Starts work whose failures are dropped (logged with `what`), as background work does.
void runInBackground(const QString &what, Work work);

/// Shows a failure's text near `owner`; the application points it at its snack bar.
using NoticeSink = std::function<void(QWidget *owner, const QString &text)>;
void setNoticeSink(NoticeSink sink);

} // namespace actions
