/*
 * Awaits a request and returns the server's message, or an empty string without one; a refusal is
 * thrown again under its field error's text.
 */
#include "features/admin/platform/platform_reply.h"

#include "core/api_exception.h"
#include "data/server_message.h"

namespace platform_reply {

QCoro::Task<QString> said(QCoro::Task<ServerMessage> request)
{
    try {
        const ServerMessage reply = co_await std::move(request);
        co_return reply.text.value_or(QString());
    } catch (const ApiException &refused) {
        throw ApiException(anyFieldError(refused), refused.statusCode(), refused.errors());
    }
}

} // namespace platform_reply
