#include "features/admin/learning/learning_feedback.h"

#include "core/api_exception.h"

QCoro::Task<QString> learning_feedback::worded(QCoro::Task<QString> request)
{
    try {
        co_return co_await std::move(request);
    } catch (const ApiException &error) {
        throw ApiException(strictFieldError(error), error.statusCode(), error.errors());
    }
}
