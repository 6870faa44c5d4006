/*
 * Sets up a page of two tabs, each given as a function that creates its list, and shows the first
 * once both have been added.
 */
#include "features/admin/payment_methods/admin_payment_methods_screen.h"

#include "features/admin/payment_methods/manual_payment_methods_tab.h"
#include "features/admin/payment_methods/payment_gateways_tab.h"

AdminPaymentMethodsScreen::AdminPaymentMethodsScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Payment methods"), QStringLiteral("paymentMethods"), parent)
{
    addTab(QStringLiteral("Automatic"), [] { return new PaymentGatewaysTab; });
    addTab(QStringLiteral("Manual"), [] { return new ManualPaymentMethodsTab; });
    showTab(0);
}
