#include "features/admin/admin_list_page.h"

#include "core/action_runner.h"
#include "features/admin/admin_search_field.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>

AdminListPage::AdminListPage(const QString &title, QWidget *parent)
    : CardListPage(title, parent), m_footer(new QWidget), m_loadMore(nullptr)
{
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(16, 0, 16, 16);
    m_loadMore = new QuibButton(QStringLiteral("Load more"), [this] { loadMore(); },
                                QuibVariant::secondary, QStringLiteral("expand_more"));
    m_loadMore->setObjectName(QStringLiteral("loadMore"));
    row->addStretch(1);
    row->addWidget(m_loadMore);
    row->addStretch(1);
    m_footer->hide();
    setFooter(m_footer);
}

AdminListPage::~AdminListPage() = default;

AdminFilterBar *AdminListPage::addFilterBar(const StateProvider<AdminFilterKey> &cell,
                                            AdminFilterOptions options)
{
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(std::move(options), container->read(cell),
                                   [container, &cell](const AdminFilterKey &key) {
                                       container->set(cell, key);
                                   });
    m_cells.push_back(container->listen(cell, [bar, container, &cell] {
        bar->setSelected(container->read(cell));
    }));
    addHeader(bar);
    return bar;
}

AdminFilterBar *AdminListPage::addFilterBar(const StateProvider<QString> &cell,
                                            AdminFilterOptions options)
{
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(std::move(options), container->read(cell),
                                   [container, &cell](const AdminFilterKey &key) {
                                       container->set(cell, key.value_or(QString()));
                                   });
    m_cells.push_back(container->listen(cell, [bar, container, &cell] {
        bar->setSelected(container->read(cell));
    }));
    addHeader(bar);
    return bar;
}

AdminSearchField *AdminListPage::addSearchField(const StateProvider<QString> &cell,
                                                const QString &hint,
                                                std::optional<std::chrono::milliseconds> debounce)
{
    return addSearchField<QString>(
            cell, [](const QString &stored) { return stored; },
            [](QString &stored, const QString &text) { stored = text; }, hint, debounce);
}

AdminSearchField *AdminListPage::placeSearchField(const QString &hint,
                                                  std::optional<std::chrono::milliseconds> debounce,
                                                  std::function<void(const QString &)> search)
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
    if (!m_counts || m_counts->current >= m_counts->last || m_fetchingFor == m_generation) {
        return;
    }
    const quint64 generation = m_generation;
    const qint64 page = m_counts->current + 1;
    m_fetchingFor = generation;
    showLoadMore();
    QPointer<AdminListPage> self(this);
    actions::run(
            this,
            [self, fetch = m_fetch, page, generation]() -> QCoro::Task<> {
                FetchedPage fetched = co_await fetch(page);
                if (!self || self->m_generation != generation) {
                    co_return; // the list was loaded afresh meanwhile: this page is stale
                }
                fetched.append();
                self->m_counts = fetched.counts;
            },
            {.setBusy = [this, generation](bool busy) {
                if (!busy && m_fetchingFor == generation) {
                    m_fetchingFor.reset();
                }
                showLoadMore();
            }});
}

void AdminListPage::syncPages()
{
    const std::optional<FirstPage> first = m_readFirst ? m_readFirst() : std::nullopt;
    if (!first) {
        m_firstShown = nullptr;
        m_counts.reset();
    } else if (first->identity != m_firstShown) {
        m_firstShown = first->identity;
        m_counts = first->counts;
        ++m_generation;
    }
    showLoadMore();
}

void AdminListPage::showLoadMore()
{
    const bool fetching = m_fetchingFor == m_generation;
    m_footer->setVisible(m_counts && (m_counts->current < m_counts->last || fetching));
    m_loadMore->setBusy(fetching);
}
