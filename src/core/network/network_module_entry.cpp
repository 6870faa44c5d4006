// The network module's entry: the parts that stand on Qt Network.

#include "core/http_transport.h"
#include "core/network/qt_http_transport.h"

#include <QHostAddress>

namespace {

HttpTransport *makeTransport(HttpTransport::Cookies cookies, QObject *parent)
{
    return new QtHttpTransport(cookies, parent);
}

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

extern "C" const NetworkModule *zelqa_network_module()
{
    static const NetworkModule module { &makeTransport, &isLoopbackHost };
    return &module;
}
