#include "features/admin/admin_list_page.h"

#include "core/action_runner.h"
#include "features/admin/admin_search_field.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>

AdminListPage::AdminListPage(const QString &title, QWidget *parent)
    : CardListPage(title, parent)
    , m_footer(new QWidget)
    , m_loadMore(nullptr)
{
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(16, 8, 16, 16);
    m_loadMore = AdminPaging::makeLoadMoreButton([this] { loadMore(); });
    row->addWidget(m_loadMore);
    m_footer->hide();
    setFooter(m_footer);
}

AdminListPage::~AdminListPage() = default;

AdminFilterBar *AdminListPage::addFilterBar(
    const StateProvider<AdminFilterKey> &cell, AdminFilterOptions options)
{
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(std::move(options), container->read(cell),
        [container, &cell](const AdminFilterKey &key) { container->set(cell, key); });
    m_cells.push_back(container->listen(
        cell, [bar, container, &cell] { bar->setSelected(container->read(cell)); }));
    addHeader(bar);
    return bar;
}

AdminFilterBar *AdminListPage::addFilterBar(
    const StateProvider<QString> &cell, AdminFilterOptions options)
{
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(
        std::move(options), container->read(cell), [container, &cell](const AdminFilterKey &key) {
            container->set(cell, key.value_or(QString()));
        });
    m_cells.push_back(container->listen(
        cell, [bar, container, &cell] { bar->setSelected(container->read(cell)); }));
    addHeader(bar);
    return bar;
}

AdminSearchField *AdminListPage::addSearchField(const StateProvider<QString> &cell,
    const QString &hint, std::optional<std::chrono::milliseconds> debounce)
{
    return addSearchField<QString>(
        cell, [](const QString &stored) { return stored; },
        [](QString &stored, const QString &text) { stored = text; }, hint, debounce);
}

AdminSearchField *AdminListPage::placeSearchField(const QString &hint,
    std::optional<std::chrono::milliseconds> debounce, std::function<void(const QString &)> search)
{
    auto *field = new AdminSearchField(hint, std::move(search), debounce);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 4);
    row->addWidget(field);
    addHeader(box);
    return field;
}

void AdminListPage::loadMore()
{
    const std::optional<AdminPaging::Ticket> ticket = m_paging.startMore();
    if (!ticket) {
        return;
    }
    showLoadMore();
    QPointer<AdminListPage> self(this);
    actions::run(this,
        [self, fetch = m_fetch, ticket = *ticket]() -> QCoro::Task<> {
            FetchedPage fetched = co_await fetch(ticket.page);
            // A page fetched for the list before a new first page is stale.
            if (self && self->m_paging.takeMore(ticket, fetched.counts)) {
                fetched.append();
            }
        },
        { .setBusy =
                [this, ticket = *ticket](bool busy) {
                    if (!busy) {
                        m_paging.endMore(ticket);
                    }
                    showLoadMore();
                },
            .onError = m_moreFailureText
                ? std::function<void(const QString &, const ApiException *)>(
                    [this](const QString &, const ApiException *api) {
                        showNotice(this, m_moreFailureText(api));
                    })
                : nullptr });
}

void AdminListPage::syncPages()
{
    const std::optional<FirstPage> first = m_readFirst ? m_readFirst() : std::nullopt;
    if (!first) {
        if (m_firstShown) {
            m_paging.clear();
        }
        m_firstShown = nullptr;
    } else if (first->identity != m_firstShown) {
        m_firstShown = first->identity;
        m_paging.showFirst(first->counts, first->total, first->empty && !m_moreAfterEmpty);
    }
    showLoadMore();
}

void AdminListPage::showLoadMore()
{
    m_footer->setVisible(m_paging.offersMore());
    m_loadMore->setBusy(m_paging.loadingMore());
}
