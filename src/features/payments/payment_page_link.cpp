#include "features/payments/payment_page_link.h"

#include "core/api_client.h"
#include "core/log.h"
#include "core/providers/provider_container.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QUrl>

namespace payments {
namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isOpenablePage(const QUrl &page, const QUrl &apiBase)
{
    if (!page.isValid() || page.host().isEmpty()) {
        return false;
    }
    const QString scheme = page.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    // A card page is where the member types card details: plain http only while the client
    // itself talks to a server on this machine.
    return scheme == QLatin1String("http") && apiBase.scheme().toLower() == QLatin1String("http")
            && isLoopbackHost(apiBase.host());
}

bool openPage(const QString &address)
{
    const QUrl page(address, QUrl::StrictMode);
    const QUrl apiBase(providers().read(apiClientProvider).options().baseUrl);
    if (!isOpenablePage(page, apiBase)) {
        zLog() << "payment page not opened: not a secure address";
        return false;
    }
    QDesktopServices::openUrl(page);
    return true;
}

} // namespace payments
