#pragma once

#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_paging.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AdminSearchField;
class ApiException;
class QLabel;
class QVBoxLayout;
class QuibButton;

/// What a list asks its loader for.
struct AdminPageQuery
{
    /// The chosen chip's key; empty for a list without chips.
    QString filter;
    /// The search last submitted, trimmed; empty for none.
    QString search;
    /// 1 for a reload, the next page for "Load more".
    qint64 page = 1;
};

/// One page of a list with widget rows; `Extra` is what else the page carries for the header
/// (filters to offer, a summary, rights).
template <typename Row, typename Extra = std::monostate> struct AdminRowPage
{
    std::vector<Row> rows;
    qint64 page = 1;
    qint64 lastPage = 1;
    /// Rows over all pages; the first page's stays while further pages come.
    qint64 total = 0;
    Extra extra {};
};

/// The part of AdminPagedList that does not depend on the rows' type: search box, chips,
/// header, total line, the loading, error, empty and rows states, and "Load more".
class AdminPagedListBase : public QWidget
{
    Q_OBJECT

public:
    ~AdminPagedListBase() override;

    /// Loads page 1 afresh with the chip and the search in force; pages shown so far go once
    /// it arrives, and any page still on its way is dropped.
    void reload();
    /// Reloads page 1 of `list` and completes once that reload has ended (or the list went).
    static QCoro::Task<> reloadAndWait(QPointer<AdminPagedListBase> list);
    /// Appends the page after the last one shown, unless one is on its way or none is left.
    void loadMore();

    [[nodiscard]] const AdminPageQuery &query() const { return m_query; }
    [[nodiscard]] bool isLoading() const { return m_paging.reloading(); }
    /// The text of the last failed reload, shown in place of the rows; empty when none.
    [[nodiscard]] QString errorText() const { return m_error; }
    /// Null for a list without a search box or chips.
    [[nodiscard]] AdminSearchField *searchField() const { return m_search; }
    [[nodiscard]] AdminFilterBar *filterBar() const { return m_filters; }
    [[nodiscard]] QLabel *totalLabel() const { return m_totalLine; }
    [[nodiscard]] QuibButton *loadMoreButton() const { return m_loadMore; }
    /// The widget settings' errorView made for the failure shown; null otherwise.
    [[nodiscard]] QWidget *errorView() const { return m_errorView; }

Q_SIGNALS:
    /// No reload is under way any more: the last one begun has ended, with or without a page.
    void reloadEnded();

protected:
    struct Settings
    {
        /// A search box with this hint heads the list; none when empty.
        QString searchHint;
        /// The search box has a "Clear search" icon while a search is in force.
        bool clearableSearch = false;
        /// Chips under the search box, in this order; none when empty.
        AdminFilterOptions filters;
        /// The chip chosen at first.
        QString initialFilter;
        /// Shown when a loaded list has no rows.
        QString emptyText;
        /// The "N total" line shows over an empty list too, not only over rows.
        bool totalWhenEmpty = false;
        /// The text a failed load shows; the exception's message when unset.
        std::function<QString(const ApiException &)> errorText;
        /// A reload that fails other than with an ApiException (a reply of the wrong shape)
        /// shows the runner's text in place of the rows too, rather than a notice over them.
        bool otherFailuresInPlace = false;
        /// Shows a failed reload's text in a widget of its own in place of the red line.
        std::function<QWidget *(const QString &message)> errorView;
        /// F5 reloads; off where a view around the list takes the key.
        bool refreshKey = true;
    };

    /// A page loaded, ready to be shown: its counts, and how its rows join the list.
    struct Loaded
    {
        AdminPaging::Counts counts;
        qint64 total = 0;
        bool empty = true;
        /// Puts the rows in place: instead of all before (`first`), or after them.
        std::function<void(bool first)> apply;
    };
    using Fetch = std::function<QCoro::Task<Loaded>(AdminPageQuery)>;

    AdminPagedListBase(Settings settings, QWidget *parent);

    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    /// Puts `header` (may be null) over the rows in place of the one before.
    void setHeader(QWidget *header);
    /// Takes every row widget away.
    void clearRows();
    void addRow(QWidget *row);

    void showEvent(QShowEvent *event) override;

private:
    void search(const QString &text);
    void choose(const AdminFilterKey &key);
    void showState();
    [[nodiscard]] QString textOf(const ApiException &error) const;

    Settings m_settings;
    Fetch m_fetch;
    AdminPaging m_paging;
    AdminPageQuery m_query;
    QString m_error;
    bool m_started = false;
    /// Row widgets on screen.
    int m_rowCount = 0;

    AdminSearchField *m_search = nullptr;
    AdminFilterBar *m_filters = nullptr;
    QVBoxLayout *m_headerSlot;
    QWidget *m_header = nullptr;
    QLabel *m_totalLine;
    QWidget *m_spinner;
    QLabel *m_errorLine;
    QVBoxLayout *m_errorSlot;
    QWidget *m_errorView = nullptr;
    QLabel *m_emptyLine;
    QWidget *m_rowsBox;
    QVBoxLayout *m_rows;
    QuibButton *m_loadMore;
};

/// A searchable list of server pages whose rows are widgets, with chips, a header made from
/// the first page, an "N total" line and "Load more". It keeps what it loaded for its own
/// life (a tab keeps it while the user looks at another) and loads page 1 when first shown:
///
///     new AdminPagedList<Json>({
///         .load = [](const AdminPageQuery &q) { return devicesPage(q.filter, q.search, q.page); },
///         .row = [](const Json &row, const AdminPagedReload &reload) { return deviceCard(row,
///         reload); }, .searchHint = QStringLiteral("Customer email, phone or device"), .filters =
///         {{QStringLiteral("all"), QStringLiteral("All")}, ...}, .initialFilter =
///         QStringLiteral("all"), .emptyText = QStringLiteral("No devices.")});
using AdminPagedReload = std::function<void()>;

template <typename Row, typename Extra = std::monostate>
class AdminPagedList : public AdminPagedListBase
{
public:
    using Page = AdminRowPage<Row, Extra>;

    struct Setup
    {
        std::function<QCoro::Task<Page>(const AdminPageQuery &)> load;
        /// A row's widget; `reload` loads the list afresh (after a write the row made).
        std::function<QWidget *(const Row &, const AdminPagedReload &reload)> row;
        QString searchHint;
        bool clearableSearch = false;
        AdminFilterOptions filters;
        QString initialFilter;
        /// Between the search box and the rows, made anew for each first page (null until one
        /// arrives); it stays while the list reloads or has failed.
        std::function<QWidget *(const Page *first, const AdminPagedReload &reload)> header;
        QString emptyText;
        bool totalWhenEmpty = false;
        std::function<QString(const ApiException &)> errorText;
        bool otherFailuresInPlace = false;
        std::function<QWidget *(const QString &message)> errorView;
        bool refreshKey = true;
    };

    explicit AdminPagedList(Setup setup, QWidget *parent = nullptr)
        : AdminPagedListBase({ .searchHint = setup.searchHint,
                                 .clearableSearch = setup.clearableSearch,
                                 .filters = setup.filters,
                                 .initialFilter = setup.initialFilter,
                                 .emptyText = setup.emptyText,
                                 .totalWhenEmpty = setup.totalWhenEmpty,
                                 .errorText = setup.errorText,
                                 .otherFailuresInPlace = setup.otherFailuresInPlace,
                                 .errorView = std::move(setup.errorView),
                                 .refreshKey = setup.refreshKey },
            parent)
        , m_row(std::move(setup.row))
        , m_makeHeader(std::move(setup.header))
    {
        QPointer<AdminPagedList> self(this);
        setFetch([self, load = std::move(setup.load)](
                     AdminPageQuery query) { return fetch(self, load, std::move(query)); });
        if (m_makeHeader) {
            setHeader(m_makeHeader(nullptr, reloadAction()));
        }
    }

    /// The rows shown: page 1's and every page appended, in order.
    [[nodiscard]] const std::vector<Row> &rows() const { return m_rowsShown; }
    /// The first page of the rows shown, with its extras; null before one arrived.
    [[nodiscard]] const Page *firstPage() const { return m_first.get(); }

private:
    using Load = std::function<QCoro::Task<Page>(const AdminPageQuery &)>;

    // Static, with its arguments in the coroutine: the list may close while it waits.
    static QCoro::Task<Loaded> fetch(QPointer<AdminPagedList> self, Load load, AdminPageQuery query)
    {
        Page loadedPage = co_await load(query);
        auto page = std::make_shared<Page>(std::move(loadedPage));
        Loaded loaded { { page->page, page->lastPage }, page->total, page->rows.empty(), {} };
        loaded.apply = [self, page](bool first) {
            if (self) {
                self->take(page, first);
            }
        };
        co_return loaded;
    }

    void take(const std::shared_ptr<Page> &page, bool first)
    {
        if (first) {
            clearRows();
            m_rowsShown.clear();
            m_first = page;
            if (m_makeHeader) {
                setHeader(m_makeHeader(page.get(), reloadAction()));
            }
        }
        for (const Row &row : page->rows) {
            m_rowsShown.push_back(row);
            addRow(m_row(row, reloadAction()));
        }
    }

    [[nodiscard]] AdminPagedReload reloadAction()
    {
        return [self = QPointer<AdminPagedList>(this)] {
            if (self) {
                self->reload();
            }
        };
    }

    std::function<QWidget *(const Row &, const AdminPagedReload &)> m_row;
    std::function<QWidget *(const Page *, const AdminPagedReload &)> m_makeHeader;
    std::vector<Row> m_rowsShown;
    std::shared_ptr<const Page> m_first;
};
