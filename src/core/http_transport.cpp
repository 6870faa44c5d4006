/*
 * Gives callers access to the network module through one shared slot, which holds the loading
 * state behind all four functions. Without a module, transport() still returns an object, whose
 * requests end in a failure reply.
 */
#include "core/http_transport.h"

#include "core/loadable_module.h"

namespace {

loadable_module::Slot<NetworkModule> &slot()
{
    static loadable_module::Slot<NetworkModule> module(
        "libzelqa_network_module.so", "zelqa_network_module", false);
    return module;
}

class UnavailableTransport : public HttpTransport
{
public:
    using HttpTransport::HttpTransport;
    QCoro::Task<HttpReply> send(HttpRequest) override
    {
        // The failure travels in the reply because send() must not throw; the status stays 0.
        HttpReply reply;
        reply.failure = HttpReply::Failure::other;
        co_return reply;
    }
};

} // namespace

namespace network_module {

const NetworkModule *get()
{
    return slot().get();
}

bool isSettled()
{
    return slot().isSettled();
}

void useLinked(const NetworkModule *linked)
{
    slot().useLinked(linked);
}

HttpTransport *transport(HttpTransport::Cookies cookies, QObject *parent)
{
    if (const NetworkModule *module = get()) {
        return module->transport(cookies, parent);
    }
    return new UnavailableTransport(parent);
}

} // namespace network_module
