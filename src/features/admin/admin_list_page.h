#pragma once

#include "features/admin/admin_busy_rows.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_paging.h"
#include "features/admin/admin_search_field.h"
#include "models/admin/admin_list.h"
#include "widgets/lists/card_list_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class AdminAction;
class ApiException;
class QLabel;
class QuibButton;

/// A list screen of the admin console: filter chips and a search box bound to state cells
/// above the cards, and lists the server pages, with "Load more" under them. A screen is its
/// wiring; the page owns the paging, the busy "Load more", the empty, error and refresh states
/// (F5 refreshes from the headers too):
///
///     AdminOrdersScreen::AdminOrdersScreen(QWidget *parent)
///         : AdminListPage(QStringLiteral("Orders"), parent)
///     {
///         addFilterBar(adminOrderFilterProvider,
///                      {{std::nullopt, tr("All")}, {QStringLiteral("pending"), tr("Pending")}});
///         addSearchField(adminOrderSearchProvider, tr("Search orders")); // on Enter
///         watchPages(adminOrdersProvider,
///                    [](ProviderContainer &c, qint64 page) {
///                        return c.read(adminRepositoryProvider).orders(
///                            c.read(adminOrderFilterProvider), std::nullopt, std::nullopt,
///                            c.read(adminOrderSearchProvider), page);
///                    },
///                    {.name = QStringLiteral("orderList"), .emptyText = tr("No orders."),
///                     .delegate = new AdminOrderDelegate, .text = ..., .open = ...});
///     }
///
/// An unpaged list (a provider of a std::vector) uses watchList() as any CardListPage does.
class AdminListPage : public CardListPage
{
    Q_OBJECT

public:
    ~AdminListPage() override;

    /// "Load more": shown while the last page loaded is not the server's last.
    [[nodiscard]] QuibButton *loadMoreButton() const { return m_loadMore; }
    /// Loads the page after the last one shown, unless one is on its way or none is left.
    void loadMore();
    /// The "N total" line; null unless addTotalLine() made one.
    [[nodiscard]] QLabel *totalLine() const { return m_totalLine; }
    /// Whether an action of the row keyed `row` is sending (see rowAction()).
    [[nodiscard]] bool isRowBusy(const QString &row) const { return m_busyRows.contains(row); }

protected:
    explicit AdminListPage(const QString &title, QWidget *parent = nullptr);

    /// Chips over `cell`: a tap stores the chip's key, which reloads the lists watching it.
    /// Counts and chips shown by rule come from followFirstPage().
    AdminFilterBar *addFilterBar(
        const StateProvider<AdminFilterKey> &cell, AdminFilterOptions options);
    /// Chips over a cell of plain text; a chip without a key stores the empty text.
    AdminFilterBar *addFilterBar(const StateProvider<QString> &cell, AdminFilterOptions options);
    /// Chips over a filter key kept inside `cell` with other filters: `read` takes it out of
    /// the cell's value, `store` puts a tapped chip's key into a copy that is then stored.
    template <typename S>
    AdminFilterBar *addFilterBar(const StateProvider<S> &cell,
        std::type_identity_t<std::function<AdminFilterKey(const S &)>> read,
        std::type_identity_t<std::function<void(S &, const AdminFilterKey &)>> store,
        AdminFilterOptions options)
    {
        ProviderContainer *container = &providers();
        auto *bar = new AdminFilterBar(std::move(options), read(container->read(cell)),
            [this, container, &cell, store = std::move(store)](const AdminFilterKey &key) {
                S value = container->read(cell);
                store(value, key);
                storeOrReload(*container, cell, std::move(value));
            });
        m_cells.push_back(container->listen(cell, [bar, container, &cell, read = std::move(read)] {
            bar->setSelected(read(container->read(cell)));
        }));
        addHeader(bar);
        return bar;
    }
    /// A search box over `cell`, filled with what it holds; it stores the trimmed text on
    /// Enter, or as one types, after the pause (see AdminSearchField).
    AdminSearchField *addSearchField(const StateProvider<QString> &cell, const QString &hint,
        AdminSearchField::Searches searches = AdminSearchField::Searches::onEnter);
    /// A search box over a search kept inside `cell` with other filters: `read` takes it out
    /// of the cell's value, `store` puts a new one into a copy that is then stored.
    template <typename S>
    AdminSearchField *addSearchField(const StateProvider<S> &cell,
        std::type_identity_t<std::function<QString(const S &)>> read,
        std::type_identity_t<std::function<void(S &, const QString &)>> store, const QString &hint,
        AdminSearchField::Searches searches = AdminSearchField::Searches::onEnter)
    {
        ProviderContainer *container = &providers();
        AdminSearchField *field = placeSearchField(hint, searches,
            [this, container, &cell, store = std::move(store)](const QString &text) {
                S value = container->read(cell);
                store(value, text.trimmed());
                storeOrReload(*container, cell, std::move(value));
            });
        auto show = [container, &cell, field, read = std::move(read)] {
            field->showStored(read(container->read(cell)));
        };
        show();
        m_cells.push_back(container->listen(cell, std::move(show)));
        return field;
    }

    using PageScaffold::setPrimaryAction;
    /// The primary action, shown while the first page given to watchPages() is in and says
    /// `right`; hidden while none is known (loading or failed).
    template <typename Page>
    QuibButton *setPrimaryAction(const QString &label, const QString &icon,
        std::function<void()> onPressed,
        std::type_identity_t<std::function<bool(const Page &)>> right)
    {
        QuibButton *button = PageScaffold::setPrimaryAction(label, icon, std::move(onPressed));
        showAction(button, false);
        whenPagesWatched([this, button, right = std::move(right)](const std::any &pages) {
            const auto *provider = std::any_cast<AsyncProvider<Page>>(&pages);
            Q_ASSERT(provider); // the page type watchPages() was given
            if (!provider) {
                return;
            }
            auto show = [button, provider = *provider, right] {
                const AsyncValue<Page> &value = providers().read(provider);
                showAction(button, value.hasValue() && right(value.value()));
            };
            show();
            m_cells.push_back(providers().listen(*provider, std::move(show)));
        });
        return button;
    }
    /// Counts and shows the chips of `bar` by `rules` from the first page given to watchPages()
    /// (see AdminFilterBar::followPage()), before or after it is called.
    template <typename Page>
    void followFirstPage(AdminFilterBar *bar, AdminFilterPageRules<Page> rules)
    {
        whenPagesWatched([bar, rules = std::move(rules)](const std::any &pages) mutable {
            const auto *provider = std::any_cast<AsyncProvider<Page>>(&pages);
            Q_ASSERT(provider); // the page type watchPages() was given
            if (provider) {
                bar->followPage(*provider, std::move(rules));
            }
        });
    }

    /// An action of the row keyed `row` (its id as text): while it sends, isRowBusy() holds for
    /// the row and the rows repaint, so the delegate can turn the row's buttons off and a
    /// second press sends nothing.
    [[nodiscard]] AdminAction rowAction(const QString &row);

    /// From now on a search submitted unchanged, or a tap on the chip already chosen, loads
    /// page 1 again instead of doing nothing.
    void setReloadOnRepeat(bool reload) { m_reloadOnRepeat = reload; }
    /// A grey "N total" line under the headers added so far: the first page's total (its row
    /// count when it sends none), kept while further pages come. It shows while rows are
    /// shown, and over an empty list too when `overEmpty`; never while loading or failed.
    QLabel *addTotalLine(bool overEmpty);
    /// Shows a failed first page in the widget `make` builds from its message, under the
    /// headers added so far, in place of the list's own error text and "Retry".
    void setErrorView(std::function<QWidget *(const QString &message)> make);
    /// Offers "Load more" after an empty first page too, while its counts say pages follow.
    void offerMoreAfterAnEmptyFirstPage() { m_moreAfterEmpty = true; }
    /// Words a failed "Load more" for its notice from the action runner's wording and the
    /// refusal (null for a failure that is not the server's). Unset: the runner's wording.
    void setLoadMoreFailureText(
        std::function<QString(const QString &message, const ApiException *api)> word)
    {
        m_moreFailureText = std::move(word);
    }

    /// Loads page `page` (2 and on) of the list, with the filters the first page was asked with.
    /// `Page` is AdminList<T>, or a page of the same shape that carries more (counts, rights).
    template <typename T, typename Page = AdminList<T>>
    using NextPage = std::function<QCoro::Task<Page>(ProviderContainer &, qint64 page)>;

    /// Lists the first page `provider` gives, and further pages from `nextPage` on "Load more".
    /// A new first page (a filter changed, a refresh) drops the pages added to the one before,
    /// and any page that arrives after it. The first page may be an AdminList that carries
    /// more (counts per filter, say). An empty first page offers no further one, unless
    /// offerMoreAfterAnEmptyFirstPage() was called.
    template <typename T, typename Page = AdminList<T>>
    requires std::derived_from<Page, AdminList<T>>
    void watchPages(const AsyncProvider<Page> &provider,
        std::type_identity_t<NextPage<T, Page>> nextPage, Cards<T> cards)
    {
        watchList(provider, &Page::data, std::move(cards));
        auto *model = static_cast<RecordListModel<T> *>(this->model());
        auto held = std::make_shared<AsyncValue<Page>>();
        m_readFirst = [provider, held]() -> std::optional<FirstPage> {
            const AsyncValue<Page> &value = providers().read(provider);
            // Held, so the address of the page shown is not reused for another meanwhile.
            *held = value.hasValue() ? value : AsyncValue<Page>();
            if (!value.hasValue()) {
                return std::nullopt;
            }
            const Page &page = value.value();
            return FirstPage { { page.currentPage, page.lastPage },
                page.total.value_or(qint64(page.data.size())), page.data.empty(),
                value.valueOrNull() };
        };
        m_fetch = [next = std::move(nextPage), model](
                      qint64 page) { return fetchPage<T, Page>(next, model, page); };
        m_pageWatch = providers().listen(provider, [this] { syncPages(); });
        watchShown();
        syncPages();
        pagesWatched(AsyncProvider<Page>(provider));
    }

private:
    struct FirstPage
    {
        AdminPaging::Counts counts;
        std::optional<qint64> total;
        bool empty = false;
        /// Tells one first page from the next.
        const void *identity = nullptr;
    };
    /// A further page, fetched: its counts and how it joins the rows shown.
    struct FetchedPage
    {
        AdminPaging::Counts counts;
        std::function<void()> append;
    };

    // Static, with its arguments in the coroutine: the page may close while it waits.
    template <typename T, typename Page>
    static QCoro::Task<FetchedPage> fetchPage(
        NextPage<T, Page> next, RecordListModel<T> *model, qint64 page)
    {
        Page loaded = co_await next(providers(), page);
        auto rows = std::make_shared<const std::vector<T>>(std::move(loaded.data));
        co_return FetchedPage { { loaded.currentPage, loaded.lastPage },
            [model, rows] { model->append(*rows); } };
    }

    template <typename S>
    void storeOrReload(ProviderContainer &container, const StateProvider<S> &cell, S value)
    {
        if constexpr (std::equality_comparable<S>) {
            if (m_reloadOnRepeat && value == container.read(cell)) {
                reloadFirstPage();
                return;
            }
        }
        container.set(cell, std::move(value));
    }
    void reloadFirstPage();
    /// Runs `follow` with the provider of the first pages (an AsyncProvider of the page) once
    /// watchPages() named it.
    void whenPagesWatched(std::function<void(const std::any &pages)> follow);
    void pagesWatched(std::any pages);
    static void showAction(QuibButton *action, bool shown);
    void watchShown();
    void syncPages();
    void showLoadMore();
    void showTotal();
    void showErrorView();
    /// A search box in its row over the list, searching through `search`.
    AdminSearchField *placeSearchField(const QString &hint, AdminSearchField::Searches searches,
        std::function<void(const QString &)> search);

    std::function<std::optional<FirstPage>()> m_readFirst;
    std::function<QCoro::Task<FetchedPage>(qint64 page)> m_fetch;
    ProviderSubscription m_pageWatch;
    const void *m_firstShown = nullptr;
    bool m_firstEmpty = false;
    bool m_reloadOnRepeat = false;
    bool m_totalOverEmpty = false;
    QLabel *m_totalLine = nullptr;
    std::function<QWidget *(const QString &message)> m_makeErrorView;
    QWidget *m_errorSlot = nullptr;
    QPointer<QWidget> m_errorView;
    QString m_errorShown;
    bool m_moreAfterEmpty = false;
    std::function<QString(const QString &, const ApiException *)> m_moreFailureText;
    AdminPaging m_paging;
    QWidget *m_footer;
    QuibButton *m_loadMore;
    std::vector<ProviderSubscription> m_cells;
    AdminBusyRows m_busyRows;
    std::any m_firstPages;
    std::vector<std::function<void(const std::any &)>> m_pageFollowers;
};
