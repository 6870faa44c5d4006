/*
 * Runs a list screen whose filters live in state cells and whose rows come in pages. A chip or
 * search writes its cell, and the cell's listener brings the control back in step with what is
 * stored. When the first page's provider reports a change, syncPages() compares the page's
 * identity with the last one and restarts the paging for a new one. loadMore() then takes a
 * ticket, fetches the page it names and appends the rows if the ticket still holds. Headers appear
 * in the order they are added, so a screen's calls decide its layout.
 */
#include "features/admin/admin_list_page.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_search_field.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

AdminListPage::AdminListPage(const QString &title, QWidget *parent)
    : CardListPage(title, parent)
    , m_footer(new QWidget)
    , m_loadMore(nullptr)
{
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(16, 8, 16, 16);
    m_loadMore = AdminPaging::makeLoadMoreButton([this] { loadMore(); });
    row->addWidget(m_loadMore);
    // Stays hidden until showLoadMore() finds that the paging offers a further page.
    m_footer->hide();
    setFooter(m_footer);
    refreshFromHeaders();
}

AdminListPage::~AdminListPage() = default;

AdminFilterBar *AdminListPage::addFilterBar(
    const StateProvider<AdminFilterKey> &cell, AdminFilterOptions options)
{
    // The callbacks keep a pointer to the container and a reference to the cell, so both must
    // outlive this page.
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(std::move(options), container->read(cell),
        [this, container, &cell](
            const AdminFilterKey &key) { storeOrReload(*container, cell, AdminFilterKey(key)); });
    // Follows changes made elsewhere too, not just taps on this bar. The subscription is kept in
    // m_cells for as long as the page lives.
    m_cells.push_back(container->listen(
        cell, [bar, container, &cell] { bar->setSelected(container->read(cell)); }));
    addHeader(bar);
    return bar;
}

AdminFilterBar *AdminListPage::addFilterBar(
    const StateProvider<QString> &cell, AdminFilterOptions options)
{
    ProviderContainer *container = &providers();
    auto *bar = new AdminFilterBar(std::move(options), container->read(cell),
        [this, container, &cell](const AdminFilterKey &key) {
            storeOrReload(*container, cell, key.value_or(QString()));
        });
    m_cells.push_back(container->listen(
        cell, [bar, container, &cell] { bar->setSelected(container->read(cell)); }));
    addHeader(bar);
    return bar;
}

AdminSearchField *AdminListPage::addSearchField(
    const StateProvider<QString> &cell, const QString &hint, AdminSearchField::Searches searches)
{
    // The whole cell is the search text here, so reading and storing are plain copies; the
    // template overload trims the text before it is stored.
    return addSearchField<QString>(
        cell, [](const QString &stored) { return stored; },
        [](QString &stored, const QString &text) { stored = text; }, hint, searches);
}

AdminSearchField *AdminListPage::placeSearchField(const QString &hint,
    AdminSearchField::Searches searches, std::function<void(const QString &)> search)
{
    auto *field = new AdminSearchField(hint, std::move(search), searches);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 4);
    row->addWidget(field);
    addHeader(box);
    return field;
}

QLabel *AdminListPage::addTotalLine(bool overEmpty)
{
    // The line is first filled by showTotal(). Added after watchPages(), it stays hidden until the
    // next change of the first page or of the view's state.
    m_totalOverEmpty = overEmpty;
    m_totalLine = labels::styled({}, { 12, QFont::Normal, ThemeColors::secondary });
    m_totalLine->setObjectName(QStringLiteral("listTotal"));
    m_totalLine->setContentsMargins(16, 8, 16, 4);
    m_totalLine->hide();
    addHeader(m_totalLine);
    return m_totalLine;
}

AdminAction AdminListPage::rowAction(const QString &row)
{
    m_busyRows.setView(list());
    return m_busyRows.action(this, row);
}

void AdminListPage::whenPagesWatched(std::function<void(const std::any &)> follow)
{
    // Lets a screen register before or after watchPages(): a provider already known is passed on
    // at once, otherwise the follower waits in the queue.
    if (m_firstPages.has_value()) {
        follow(m_firstPages);
    } else {
        m_pageFollowers.push_back(std::move(follow));
    }
}

void AdminListPage::pagesWatched(std::any pages)
{
    m_firstPages = std::move(pages);
    // The queue is emptied before the followers run, so each runs once. As m_firstPages is already
    // set, a follower that registers another has it called directly instead of changing the list
    // being walked.
    for (const auto &follow : std::exchange(m_pageFollowers, {})) {
        follow(m_firstPages);
    }
}

void AdminListPage::showAction(QuibButton *action, bool shown)
{
    action->setVisible(shown);
}

void AdminListPage::reloadFirstPage()
{
    // m_readFirst is set by watchPages(); without it, a repeated filter or search reloads nothing.
    if (m_readFirst) {
        view().refresh();
    }
}

void AdminListPage::watchShown()
{
    // The total and the error widget depend on the view's state as well as on the page, so a
    // provider change alone is not enough to keep them right.
    connect(&view(), &AsyncValueViewBase::shownChanged, this, [this] {
        showTotal();
        showErrorView();
    });
    showErrorView(); // the view may have shown a failure already
}

void AdminListPage::setErrorView(std::function<QWidget *(const QString &message)> make)
{
    m_makeErrorView = std::move(make);
    m_errorSlot = new QWidget;
    m_errorSlot->setObjectName(QStringLiteral("listErrorSlot"));
    auto *column = new QVBoxLayout(m_errorSlot);
    column->setContentsMargins(16, 12, 16, 0);
    m_errorSlot->hide();
    addHeader(m_errorSlot);
}

void AdminListPage::showErrorView()
{
    if (!m_errorSlot) {
        return;
    }
    const bool failed = view().shown() == AsyncValueViewBase::Shown::error;
    // Another failure with the same text keeps the widget in place; a different text or a recovery
    // discards it. Clearing the pointer lets the next block build a new one without waiting for
    // the deletion.
    if (m_errorView && (!failed || view().errorText() != m_errorShown)) {
        // Later: a click inside it may be what is running.
        m_errorView->hide();
        m_errorView->deleteLater();
        m_errorView = nullptr;
    }
    if (failed && !m_errorView) {
        m_errorShown = view().errorText();
        m_errorView = m_makeErrorView(m_errorShown);
        m_errorSlot->layout()->addWidget(m_errorView);
    }
    m_errorSlot->setVisible(failed);
    // The list's view and the error slot are shown in turn, so the view's own error text never
    // appears beside the custom one.
    view().setVisible(!failed);
}

void AdminListPage::loadMore()
{
    // The ticket ties this request to the list as it is now. With page 1 of 3 shown, it asks for
    // page 2.
    const std::optional<AdminPaging::Ticket> ticket = m_paging.startMore();
    if (!ticket) {
        return;
    }
    // Turns the button busy now that startMore() has recorded the request.
    showLoadMore();
    QPointer<AdminListPage> self(this);
    actions::Options options { .setBusy = [this, ticket = *ticket](bool busy) {
        if (!busy) {
            // Runs after a failure as well, so the button is freed and the same page can be asked
            // for again.
            m_paging.endMore(ticket);
        }
        showLoadMore();
    } };
    if (m_moreFailureText) {
        options.onError = [this](const QString &message, const ApiException *api) {
            showNotice(this, m_moreFailureText(message, api));
        };
    }
    // The coroutine carries its own copies of the fetch function and the ticket, so it needs
    // nothing from the page while it waits.
    actions::run(
        this,
        [self, fetch = m_fetch, ticket = *ticket]() -> QCoro::Task<> {
            FetchedPage fetched = co_await fetch(ticket.page);
            // A page fetched for the list before a new first page is stale.
            if (self && self->m_paging.takeMore(ticket, fetched.counts)) {
                // append() holds a bare pointer to the list's model, so it must run only after the
                // check that the page still exists.
                fetched.append();
            }
        },
        std::move(options));
}

void AdminListPage::syncPages()
{
    const std::optional<FirstPage> first = m_readFirst ? m_readFirst() : std::nullopt;
    if (!first) {
        // No first page is known, while loading or after a failure. Forgetting the identity makes
        // the next page count as new.
        if (m_firstShown) {
            m_paging.clear();
        }
        m_firstShown = nullptr;
    } else if (first->identity != m_firstShown) {
        // A notification that brings the same page again skips this branch, so the further pages
        // already appended keep their place in the paging.
        m_firstShown = first->identity;
        m_firstEmpty = first->empty;
        // The last argument ends the paging after an empty first page. With no rows and
        // m_moreAfterEmpty unset it is true, even if the counts say page 1 of 3.
        m_paging.showFirst(first->counts, first->total, first->empty && !m_moreAfterEmpty);
    }
    showLoadMore();
    showTotal();
}

void AdminListPage::showTotal()
{
    if (!m_totalLine) {
        return;
    }
    const std::optional<qint64> total = m_paging.total();
    m_totalLine->setText(QString::number(total.value_or(0)) + QStringLiteral(" total"));
    // A total of 0 still counts as known: an empty first page shows "0 total" if m_totalOverEmpty
    // is set and nothing otherwise. An unknown total also writes 0 above, but stays hidden.
    m_totalLine->setVisible(total && view().shown() == AsyncValueViewBase::Shown::data
        && (!m_firstEmpty || m_totalOverEmpty));
}

void AdminListPage::showLoadMore()
{
    // Both values are read from m_paging each time, so this can be called after any change to it,
    // in any order.
    m_footer->setVisible(m_paging.offersMore());
    m_loadMore->setBusy(m_paging.loadingMore());
}
