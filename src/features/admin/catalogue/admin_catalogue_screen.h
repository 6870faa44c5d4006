#pragma once

#include "widgets/lists/tabbed_lists_page.h"

/// "Catalogue": the platform's sale items on tabs, one kind each; the first shows first.
class AdminCatalogueScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit AdminCatalogueScreen(QWidget *parent = nullptr);
};
