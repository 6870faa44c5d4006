/*
 * Starts coroutines that nobody awaits and turns what they throw into log lines or notices. User
 * actions get a busy flag and an error report, both skipped once the owner is gone, while
 * background work is only logged. Actions without their own onError report through one
 * process-wide notice sink.
 */
#include "core/action_runner.h"

#include "core/api_exception.h"
#include "core/log.h"

namespace actions {
namespace {

NoticeSink &noticeSink()
{
    static NoticeSink sink;
    return sink;
}

void notify(QWidget *owner, const QString &text)
{
    if (noticeSink()) {
        noticeSink()(owner, text);
    } else {
        zLog() << "no place for a notice: " << text;
    }
}

// Owner, work and options are taken by value so that they live in the coroutine frame; a lambda's
// captures would otherwise die while its own coroutine is suspended.
QCoro::Task<> runGuarded(QPointer<QWidget> owner, Work work, Options options)
{
    auto setBusy = [&](bool busy) {
        if (owner && options.setBusy) {
            options.setBusy(busy);
        }
    };
    auto report = [&](const QString &message, const ApiException *api) {
        if (!owner) {
            return;
        }
        if (options.onError) {
            options.onError(message, api);
        } else {
            notify(owner, message);
        }
    };

    setBusy(true);
    try {
        co_await work();
    } catch (const ApiException &error) {
        setBusy(false);
        report(error.message(), &error);
        co_return;
    } catch (const std::exception &error) {
        zLog() << "action failed: " << error.what();
        setBusy(false);
        report(describeError(std::current_exception()), nullptr);
        co_return;
    } catch (...) {
        zLog() << "action failed";
        setBusy(false);
        report(describeError(std::current_exception()), nullptr);
        co_return;
    }
    setBusy(false);
}

QCoro::Task<> runDropping(QString what, Work work)
{
    try {
        co_await work();
    } catch (const std::exception &error) {
        zLog() << what << " failed: " << error.what();
    } catch (...) {
        zLog() << what << " failed";
    }
}

} // namespace

void run(QWidget *owner, Work work, Options options)
{
    // Dropping the returned task does not cancel it; the coroutine runs on and frees itself.
    runGuarded(owner, std::move(work), std::move(options));
}

void runInBackground(const QString &what, Work work)
{
    runDropping(what, std::move(work));
}

void setNoticeSink(NoticeSink sink)
{
    noticeSink() = std::move(sink);
}

} // namespace actions
