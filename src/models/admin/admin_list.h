#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

/// One page of an admin list, as the server pages it.
template <typename T> struct AdminList
{
    /// The page's rows in the server's order.
    std::vector<T> data;
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    /// Rows over all pages, when the server tells.
    std::optional<qint64> total;

    /// A further page exists.
    [[nodiscard]] bool hasMore() const { return currentPage < lastPage; }

    friend bool operator==(const AdminList &, const AdminList &) = default;
};
