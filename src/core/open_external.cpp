#include "core/open_external.h"

#include "core/http_transport.h"
#include "core/log.h"

#include <QDesktopServices>
#include <QUrl>

namespace open_external {
namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Qt Network reads every form of an address; only the network module links it.
    const NetworkModule *network = network_module::get();
    return network && network->isLoopbackHost(host);
}

bool isMailAddress(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
        && url.host().isEmpty() && url.path().contains(u'@');
}

} // namespace
} // namespace open_external

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isOpenable(const QUrl &url, LinkPolicy policy)
{
    switch (policy) {
    case LinkPolicy::web:
        return isWebAddress(url);
    case LinkPolicy::webOrMail:
        return isWebAddress(url) || open_external::isMailAddress(url);
    case LinkPolicy::webOrCalendar:
        return isWebAddress(url)
            || (url.isValid() && !url.host().isEmpty()
                && url.scheme().compare(QLatin1String("webcal"), Qt::CaseInsensitive) == 0);
    case LinkPolicy::paymentPage:
        // Card details never travel in the clear, except to a server on this machine.
        return isWebAddress(url)
            && (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                || open_external::isLoopbackHost(url.host()));
    }
    return false;
}

bool openExternal(const QUrl &url, LinkPolicy policy)
{
    if (!isOpenable(url, policy)) {
        // Not the address itself: a payment page's carries its session.
        zLog() << "not opening a link of scheme \"" << url.scheme() << "\": not allowed here";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        zLog() << "the system could not open a link";
        return false;
    }
    return true;
}
