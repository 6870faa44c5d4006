/*
 * Keeps a paged list in step with replies that may arrive out of order, by means of one counter,
 * `m_generation`. Starting a reload, showing a first page or clearing raises it, and a ticket
 * carries the value it was issued at, so a reply with an older value is refused. Further pages
 * leave the counter alone, which ties them to the first page they extend.
 */
#include "features/admin/admin_paging.h"

#include "widgets/quib/quib_button.h"

QuibButton *AdminPaging::makeLoadMoreButton(std::function<void()> onPressed)
{
    auto *button = new QuibButton(
        QStringLiteral("Load more"), std::move(onPressed), QuibVariant::secondary, {}, false, true);
    button->setObjectName(QStringLiteral("loadMore"));
    return button;
}

AdminPaging::Ticket AdminPaging::startReload()
{
    ++m_generation;
    m_reloadingFor = m_generation;
    return { m_generation, 1 };
}

bool AdminPaging::takeFirst(
    const Ticket &ticket, Counts counts, std::optional<qint64> total, bool empty)
{
    if (ticket.generation != m_generation) {
        return false;
    }
    m_reloadingFor.reset();
    restart(counts, total, empty);
    return true;
}

void AdminPaging::showFirst(Counts counts, std::optional<qint64> total, bool empty)
{
    ++m_generation;
    m_reloadingFor.reset();
    restart(counts, total, empty);
}

void AdminPaging::endReload(const Ticket &ticket)
{
    if (m_reloadingFor == ticket.generation) {
        m_reloadingFor.reset();
    }
}

void AdminPaging::clear()
{
    // Raising the counter also makes `reloading()` and `loadingMore()` false, since both compare
    // their mark with it.
    ++m_generation;
    m_counts.reset();
    m_total.reset();
}

std::optional<AdminPaging::Ticket> AdminPaging::startMore()
{
    if (!m_counts || m_counts->current >= m_counts->last || loadingMore() || reloading()) {
        return std::nullopt;
    }
    m_moreFor = m_generation;
    return Ticket { m_generation, m_counts->current + 1 };
}

bool AdminPaging::takeMore(const Ticket &ticket, Counts counts)
{
    if (ticket.generation != m_generation || !m_counts) {
        return false;
    }
    m_counts = counts;
    return true;
}

void AdminPaging::endMore(const Ticket &ticket)
{
    // The late end of a load from generation 3 must not clear the mark of one begun in generation
    // 4.
    if (m_moreFor == ticket.generation) {
        m_moreFor.reset();
    }
}

bool AdminPaging::offersMore() const
{
    // Stays true after `takeMore` brings the last page, until `endMore` clears the mark.
    return m_counts && (m_counts->current < m_counts->last || loadingMore());
}

void AdminPaging::restart(Counts counts, std::optional<qint64> total, bool empty)
{
    if (empty) {
        counts.last = counts.current;
    }
    m_counts = counts;
    m_total = total;
}
