#pragma once

#include "features/admin/admin_chip_button.h"
#include "features/admin/admin_list_page.h"

#include <optional>

class QLabel;
class QPushButton;

/// "Orders": every customer's orders, searched on Enter and narrowed by product type,
/// new-or-renewal and status, with the count of the first page and "Load more". An order
/// opens its page. The filters stay for the session.
class AdminOrdersScreen : public AdminListPage
{
    Q_OBJECT

public:
    explicit AdminOrdersScreen(QWidget *parent = nullptr);
    ~AdminOrdersScreen() override;

    /// Returns every filter, the search box included, to none.
    void clearAll();

    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminChipButton *typeChip() const { return m_type; }
    [[nodiscard]] AdminChipButton *renewalChip() const { return m_renewal; }
    [[nodiscard]] QPushButton *clearChip() const { return m_clear; }
    [[nodiscard]] AdminFilterBar *statusBar() const { return m_status; }
    /// The total of the first page; hidden when the page tells none.
    [[nodiscard]] QLabel *countLabel() const { return m_count; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

    /// "1 order", "0 orders"; nothing without a total.
    [[nodiscard]] static std::optional<QString> countText(std::optional<qint64> total);

private:
    void showFilters();
    void showCount();

    AdminSearchField *m_search;
    AdminChipButton *m_type;
    AdminChipButton *m_renewal;
    QPushButton *m_clear;
    AdminFilterBar *m_status;
    QLabel *m_count;
    QLabel *m_empty;
    std::vector<ProviderSubscription> m_watches;
};
