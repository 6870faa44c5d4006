#pragma once

#include "widgets/lists/tabbed_lists_page.h"

/// The VPN service's administration: "Overview", "Customers", "Payments", "Devices" and
/// "Plans". The overview and the plans are made anew on every showing, so they fetch again;
/// the lists are kept with their pages.
class AdminVpnScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit AdminVpnScreen(QWidget *parent = nullptr);
};
