/*
 * Turns failures into the text the learning screens show: actions get their refusal rethrown with
 * new words, reads get a function that describes the failure. It also builds the action behind
 * refresh and "Retry".
 */
#include "features/admin/learning/learning_feedback.h"

#include "core/api_exception.h"
#include "theme/theme_colors.h"

#include <QPointer>

QCoro::Task<QString> learning_feedback::worded(QCoro::Task<QString> request)
{
    try {
        co_return co_await std::move(request);
    } catch (const ApiException &error) {
        // Status code and field errors go along unchanged, so a later handler can still tell
        // refusals apart.
        throw ApiException(strictFieldError(error), error.statusCode(), error.errors());
    }
}

namespace learning_feedback {

namespace {

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return strictFieldError(error);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Something went wrong. Try again.");
    }
}

QCoro::Task<> done()
{
    co_return;
}

} // namespace

AsyncValueViewBase::Refresh readAgain(QObject *owner, std::function<void()> load)
{
    return [owner = QPointer<QObject>(owner), load = std::move(load)] {
        // Not a coroutine: the load replaces this action, which must not be touched after.
        if (owner) {
            // The local copy keeps the function alive while it runs, even when the closure holding
            // `load` is destroyed by it.
            const std::function<void()> run = load;
            run();
        }
        return done();
    };
}

AsyncValueViewBase::ErrorLook readLook()
{
    return { .describe = &failureText,
        .color = ThemeColors::dangerText,
        .retryLabel = QStringLiteral("Retry") };
}

} // namespace learning_feedback
