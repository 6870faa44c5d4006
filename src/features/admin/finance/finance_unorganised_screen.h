#pragma once

#include "features/admin/admin_list_page.h"
#include "models/admin/finance/finance_money.h"
#include "widgets/lists/tabbed_lists_page.h"

#include <QString>
#include <memory>

class QLabel;

/// The records from before the finance start date, read-only: a summary and one tab per kind
/// of record, each paged by the server. A tab loads when first shown and keeps its pages.
class FinanceUnorganisedScreen : public TabbedListsPage
{
    Q_OBJECT

public:
    explicit FinanceUnorganisedScreen(QWidget *parent = nullptr);
};

/// One tab of records, keyed `key` ("sales", "expenses"...): its pages as cards, "Nothing
/// here." without any, "Load more" while pages are left.
class UnorganisedTab : public AdminListPage
{
    Q_OBJECT

public:
    explicit UnorganisedTab(const QString &key, QWidget *parent = nullptr);

    /// Further pages that came back, those dropped as stale included.
    [[nodiscard]] int morePagesSeen() const { return *m_morePagesSeen; }

private:
    /// The lead over the cards, or the lone sentence without a start date.
    void showStart();

    QString m_key;
    QLabel *m_lead;
    QLabel *m_noStart;
    ProviderSubscription m_startWatch;
    std::shared_ptr<int> m_morePagesSeen = std::make_shared<int>(0);
};

namespace finance_unorganised_screen {

/// The summary tab's content: the totals, the accounts and the lines.
[[nodiscard]] QWidget *summaryBody(const UnorganisedPage &page);
/// The summary tab: its one page, never paged.
[[nodiscard]] QWidget *summaryTab();

} // namespace finance_unorganised_screen

[[nodiscard]] QWidget *makeFinanceUnorganisedScreen();
