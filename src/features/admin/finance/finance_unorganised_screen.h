#pragma once

#include "features/admin/finance/finance_loader.h"
#include "models/admin/finance/finance_money.h"
#include "widgets/lists/tabbed_lists_page.h"

#include <QString>
#include <memory>

namespace finance_unorganised_screen {
struct TabState;
}

/// The records from before the finance start date, read-only: a summary and one tab per kind
/// of record, each paged by the server. A tab loads when first shown and keeps its pages.
class FinanceUnorganisedScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit FinanceUnorganisedScreen(QWidget *parent = nullptr);
};

/// One tab of the screen, keyed `key` ("summary", "sales"...): its first page through the
/// finance loader, "Load more" for the pages after it (never on the summary).
class UnorganisedTab : public FinanceLoader<UnorganisedPage>
{
public:
    explicit UnorganisedTab(const QString &key, QWidget *parent = nullptr);
    ~UnorganisedTab() override;

    /// Further pages that came back, those dropped as stale included.
    [[nodiscard]] int morePagesSeen() const;

private:
    UnorganisedTab(std::shared_ptr<finance_unorganised_screen::TabState> state, QWidget *parent);

    std::shared_ptr<finance_unorganised_screen::TabState> m_state;
};

[[nodiscard]] QWidget *makeFinanceUnorganisedScreen();
