#pragma once

#include "widgets/lists/tabbed_lists_page.h"

/// "Payment methods": the online gateways under "Automatic", the methods paid by hand under
/// "Manual".
class AdminPaymentMethodsScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit AdminPaymentMethodsScreen(QWidget *parent = nullptr);
};
