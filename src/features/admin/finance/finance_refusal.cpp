/*
 * Passes on the awaited text, or rethrows a refusal reworded, with its status code and field
 * errors kept.
 */
#include "features/admin/finance/finance_refusal.h"

#include "core/api_exception.h"

QCoro::Task<QString> finance_refusal::fieldFirst(QCoro::Task<QString> send)
{
    try {
        co_return co_await std::move(send);
    } catch (const ApiException &refused) {
        throw ApiException(anyFieldError(refused), refused.statusCode(), refused.errors());
    }
}
