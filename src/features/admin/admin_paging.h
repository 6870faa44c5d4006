#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

class QuibButton;

/// Where a list of server pages stands: how far the rows shown reach, the total the first page
/// gave, and which loads may still change the rows. Page 1 starts the list; "Load more" asks
/// for the page after the last one shown. A reply is taken only while it still belongs to the
/// rows shown: a new first page makes every load begun before it stale.
class AdminPaging
{
public:
    struct Counts
    {
        qint64 current = 1;
        qint64 last = 1;
    };

    /// A load under way, to tell its reply from a stale one.
    struct Ticket
    {
        quint64 generation = 0;
        qint64 page = 1;
    };

    /// The lists' "Load more": a full-width secondary button, named "loadMore".
    [[nodiscard]] static QuibButton *makeLoadMoreButton(std::function<void()> onPressed);

    /// Starts loading page 1; any load begun before is stale from now on.
    [[nodiscard]] Ticket startReload();
    /// Shows a first page loaded for `ticket`; false (and nothing changes) when a newer load
    /// began meanwhile. An empty page offers no further one, whatever its counts say.
    bool takeFirst(const Ticket &ticket, Counts counts, std::optional<qint64> total, bool empty);
    /// A first page that arrived on its own (a provider's new value): taken at once.
    void showFirst(Counts counts, std::optional<qint64> total, bool empty);
    /// The reload for `ticket` ended without a page.
    void endReload(const Ticket &ticket);
    /// No first page is shown (loading afresh, or failed): no further page is offered.
    void clear();

    /// Starts loading the next page, unless none is left, one is on its way, or page 1 is.
    [[nodiscard]] std::optional<Ticket> startMore();
    /// Appends the counts of a further page loaded for `ticket`; false for a stale one, whose
    /// rows must be dropped.
    bool takeMore(const Ticket &ticket, Counts counts);
    /// The load for `ticket` ended, with or without a page.
    void endMore(const Ticket &ticket);

    /// Whether `ticket`'s load belongs to the rows shown (or to come): no newer first page.
    [[nodiscard]] bool isCurrent(const Ticket &ticket) const
    {
        return ticket.generation == m_generation;
    }
    [[nodiscard]] bool hasFirst() const { return m_counts.has_value(); }
    [[nodiscard]] bool reloading() const { return m_reloadingFor == m_generation; }
    [[nodiscard]] bool loadingMore() const { return m_moreFor == m_generation; }
    /// Whether "Load more" shows: a page is left, or one is on its way.
    [[nodiscard]] bool offersMore() const;
    [[nodiscard]] std::optional<Counts> counts() const { return m_counts; }
    /// The total of the first page, kept while further pages come.
    [[nodiscard]] std::optional<qint64> total() const { return m_total; }

private:
    void restart(Counts counts, std::optional<qint64> total, bool empty);

    std::optional<Counts> m_counts;
    std::optional<qint64> m_total;
    /// Goes up with every new first page and every reload begun.
    quint64 m_generation = 0;
    std::optional<quint64> m_reloadingFor;
    std::optional<quint64> m_moreFor;
};
