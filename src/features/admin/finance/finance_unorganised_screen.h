#pragma once

#include "widgets/tabbed_lists_page.h"

#include <QString>

/// The records from before the finance start date, read-only: a summary and one tab per kind
/// of record, each paged by the server. A tab loads when first shown and keeps its pages.
class FinanceUnorganisedScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit FinanceUnorganisedScreen(QWidget *parent = nullptr);
};

/// One tab of the screen, for the tab keyed `key` ("summary", "sales"...).
[[nodiscard]] QWidget *makeUnorganisedTab(const QString &key);

[[nodiscard]] QWidget *makeFinanceUnorganisedScreen();
