#pragma once

#include "core/api_exception.h"
#include "data/admin/admin_learning_extras_repository.h"
#include "features/admin/admin_list_page.h"
#include "features/admin/admin_person_card.h"
#include "widgets/lists/card_list_view.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <utility>

/// The paged lists of the learning extras: their rows, keyed by where they stand, and the
/// page they came on with its meta (filters to offer, a summary, rights).
namespace learning_extras {

/// A row of an extras list. Not every row carries an id of its own, so a row is keyed by its
/// page and its place on it.
template <typename R> struct Listed
{
    std::pair<qint64, qint64> id;
    R row;

    friend bool operator==(const Listed &, const Listed &) = default;
};

template <typename Page> using RowOf = typename decltype(Page::data)::value_type;

/// A page of an extras list: its keyed rows, and the reply's page without its rows as `meta`.
/// Without a total from the server, the page's own rows are counted.
template <typename Page> struct ListedPage : AdminList<Listed<RowOf<Page>>>
{
    Page meta;
};

template <typename Page>
[[nodiscard]] QCoro::Task<ListedPage<Page>> listed(QCoro::Task<Page> request)
{
    Page page = co_await std::move(request);
    ListedPage<Page> shown;
    shown.currentPage = page.currentPage;
    shown.lastPage = page.lastPage;
    shown.total = page.total.value_or(qint64(page.data.size()));
    qint64 place = 0;
    for (RowOf<Page> &row : page.data) {
        shown.data.push_back({ { page.currentPage, place++ }, std::move(row) });
    }
    page.data.clear();
    shown.meta = std::move(page);
    co_return shown;
}

/// A tab of the extras listing server pages, with the "N total" line over the rows: a failed
/// load reads as the extras word it, in red in place of the rows, with the header kept over
/// it; a search or choice made again loads page 1 again.
class ExtrasListPage : public AdminListPage
{
    Q_OBJECT

public:
    ~ExtrasListPage() override;

protected:
    ExtrasListPage(const QString &title, QWidget *parent);

    template <typename Page>
    using NextExtras = std::function<QCoro::Task<Page>(ProviderContainer &, qint64 page)>;

    /// Lists the pages of `provider`, further ones from `next`; `firstCame` runs with each
    /// first page shown (the header follows it).
    template <typename Page>
    void watchExtras(const AsyncProvider<ListedPage<Page>> &provider, NextExtras<Page> next,
        Cards<Listed<RowOf<Page>>> cards, std::function<void(const Page &meta)> firstCame)
    {
        addTotalLine(false);
        setReloadOnRepeat(true);
        setLoadMoreFailureText([](const QString &message, const ApiException *api) {
            return api ? strictFieldError(*api) : message;
        });
        watchPages<Listed<RowOf<Page>>, ListedPage<Page>>(
            provider,
            [next = std::move(next)](
                ProviderContainer &c, qint64 page) { return listed(next(c, page)); },
            std::move(cards));
        extrasLook();
        m_firstWatch = providers().listen(provider, [provider, firstCame] {
            const AsyncValue<ListedPage<Page>> &value = providers().read(provider);
            if (value.hasValue()) {
                firstCame(value.value().meta);
            }
        });
    }

    /// Loads page 1 again with the filters in force, also when they did not change.
    template <typename T> static void reloadList(const AsyncProvider<T> &provider)
    {
        providers().invalidate(provider);
    }

    /// Where `delegate` puts the parts of row `row`'s card in the list; empty when not shown.
    template <typename T>
    [[nodiscard]] admin_person_card::Layout layoutOf(
        const AdminCardDelegate<T> *delegate, int row) const
    {
        return delegate->layoutInView(list(), row);
    }

    /// Paints the rows again: what they show changed without a new row (rights came).
    void repaintRows();

private:
    /// A failed load in red, as errorText() words a refusal.
    void extrasLook();

    ProviderSubscription m_firstWatch;
};

} // namespace learning_extras
