/*
 * Parses the address strictly and passes it to openExternal under the payment-page policy.
 */
#include "features/payments/payment_page_link.h"

#include "core/open_external.h"

#include <QUrl>

namespace payments {

bool openPage(const QString &address)
{
    return openExternal(QUrl(address, QUrl::StrictMode), LinkPolicy::paymentPage);
}

} // namespace payments
