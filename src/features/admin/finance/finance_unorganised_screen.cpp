#include "features/admin/finance/finance_unorganised_screen.h"

#include "core/action_runner.h"
#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_api.h"
#include "features/admin/admin_paging.h"
#include "features/admin/admin_row.h"
#include "features/admin/finance/finance_extras_ui.h"
#include "features/admin/finance/finance_loader.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace finance_unorganised_screen {

using Loader = FinanceLoader<UnorganisedPage>;

const QString kSummary = QStringLiteral("summary");

/// What a tab keeps beside its loader: where its pages stand, and the widgets "Load more"
/// adds to.
struct TabState
{
    QString key;
    ProviderContainer *container = nullptr;
    AdminPaging paging;
    QPointer<finance_extras::MoneyRecordList> list;
    QPointer<QuibButton> more;
    QPointer<QLabel> nothing;
    int morePagesSeen = 0;
};

void showMore(const TabState &state)
{
    if (state.more) {
        state.more->setVisible(state.paging.offersMore());
        state.more->setBusy(state.paging.loadingMore());
    }
}

// Free coroutines with their arguments in the frame: the tab may close while they wait.
QCoro::Task<UnorganisedPage> loadFirst(std::shared_ptr<TabState> state)
{
    const AdminPaging::Ticket ticket = state->paging.startReload();
    UnorganisedPage page;
    try {
        FinanceExtrasRepository &repository
            = state->container->read(financeExtrasRepositoryProvider);
        page = co_await repository.unorganised(state->key, 1);
    } catch (...) {
        state->paging.endReload(ticket);
        throw;
    }
    const AdminPaging::Counts counts { page.currentPage.value_or(1), page.lastPage.value_or(1) };
    // An empty first page still offers the pages its counts say follow.
    state->paging.takeFirst(ticket, counts, std::nullopt, false);
    co_return page;
}

QCoro::Task<> loadMore(QPointer<Loader> view, std::shared_ptr<TabState> state)
{
    const std::optional<AdminPaging::Ticket> ticket = state->paging.startMore();
    if (!ticket) {
        co_return;
    }
    const qint64 lastBefore = state->paging.counts() ? state->paging.counts()->last : 1;
    showMore(*state);
    std::optional<UnorganisedPage> page;
    std::exception_ptr failure;
    try {
        FinanceExtrasRepository &repository
            = state->container->read(financeExtrasRepositoryProvider);
        page = co_await repository.unorganised(state->key, ticket->page);
    } catch (...) {
        failure = std::current_exception();
    }
    ++state->morePagesSeen;
    const bool current = state->paging.isCurrent(*ticket);
    if (page && !failure) {
        const AdminPaging::Counts counts { page->currentPage.value_or(ticket->page),
            page->lastPage.value_or(lastBefore) };
        // A page asked for before a new first page came is dropped.
        if (state->paging.takeMore(*ticket, counts) && state->list) {
            std::vector<MoneyRecord> rows = state->list->records();
            rows.insert(rows.end(), page->rows.begin(), page->rows.end());
            state->list->setRecords(rows);
            if (state->nothing) {
                state->nothing->setVisible(rows.empty());
            }
        }
    }
    state->paging.endMore(*ticket);
    showMore(*state);
    if (failure && current && view) {
        showNotice(view, finance_extras::errorLook().describe(failure));
    }
}

QString capitalised(const QString &name)
{
    return name.left(1).toUpper() + name.mid(1);
}

void addSummary(QVBoxLayout *layout, const UnorganisedPage &page)
{
    using finance_extras::MoneyRecordList;
    auto *totalsInner = new QWidget;
    auto *totals = new QVBoxLayout(totalsInner);
    totals->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, amount] : page.totals) {
        totals->addWidget(new AdminRow(capitalised(name), finance_extras::money(amount)));
    }
    auto *card = new QuibCard(totalsInner, 20);
    card->setObjectName(QStringLiteral("unorganisedTotals"));
    layout->addWidget(card);
    layout->addSpacing(12);
    std::vector<MoneyRecord> accounts;
    accounts.reserve(page.accounts.size());
    for (const UnorganisedPage::Account &account : page.accounts) {
        accounts.push_back(UnorganisedPage::accountRecord(account));
    }
    auto *accountList = new MoneyRecordList(accounts, false);
    accountList->setObjectName(QStringLiteral("unorganisedAccounts"));
    layout->addWidget(accountList);
    layout->addSpacing(12);
    auto *lines = new MoneyRecordList(page.rows, true);
    lines->setObjectName(QStringLiteral("unorganisedRows"));
    layout->addWidget(lines);
}

void addRecords(QVBoxLayout *layout, const UnorganisedPage &page,
    const std::shared_ptr<TabState> &state, const QPointer<Loader> &view)
{
    QLabel *nothing = finance_extras::sub(QStringLiteral("Nothing here."), ThemeColors::secondary);
    nothing->setObjectName(QStringLiteral("unorganisedEmpty"));
    nothing->setVisible(page.rows.empty());
    layout->addWidget(nothing);
    auto *list = new finance_extras::MoneyRecordList(page.rows, false);
    list->setObjectName(QStringLiteral("unorganisedRows"));
    layout->addWidget(list);
    layout->addSpacing(8);
    QuibButton *more = AdminPaging::makeLoadMoreButton(
        [view, state] { actions::run(view, [view, state] { return loadMore(view, state); }); });
    layout->addWidget(more);
    state->list = list;
    state->more = more;
    state->nothing = nothing;
    showMore(*state);
}

QWidget *tabBody(
    const UnorganisedPage &page, const std::shared_ptr<TabState> &state, Loader &loader)
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = finance_extras::pageColumn(&layout);
    if (!page.hasStart) {
        layout->setContentsMargins(8, 8, 8, 8); // a lone sentence, further in
        QLabel *text = labels::plain(QStringLiteral(
            "No start date is set, so every record is counted. Set one under \"Finance start "
            "date\"."));
        text->setObjectName(QStringLiteral("unorganisedNoStart"));
        layout->addWidget(text);
        layout->addStretch(1);
        return new ScrollColumn(content);
    }
    QLabel *lead = finance_extras::sub(
        QStringLiteral("Records from before ") + page.startLabel + QStringLiteral(". Read-only."),
        ThemeColors::secondary);
    lead->setObjectName(QStringLiteral("unorganisedLead"));
    layout->addWidget(lead);
    layout->addSpacing(10);
    if (state->key == kSummary) {
        addSummary(layout, page);
    } else {
        addRecords(layout, page, state, QPointer<Loader>(&loader));
    }
    layout->addStretch(1);
    return new ScrollColumn(content);
}

} // namespace finance_unorganised_screen

namespace finance_unorganised_screen {

std::shared_ptr<TabState> newState(const QString &key)
{
    auto state = std::make_shared<TabState>();
    state->key = key;
    state->container = &providers();
    return state;
}

} // namespace finance_unorganised_screen

UnorganisedTab::UnorganisedTab(const QString &key, QWidget *parent)
    : UnorganisedTab(finance_unorganised_screen::newState(key), parent)
{ }

UnorganisedTab::UnorganisedTab(
    std::shared_ptr<finance_unorganised_screen::TabState> state, QWidget *parent)
    : FinanceLoader<UnorganisedPage>(
        [state] { return finance_unorganised_screen::loadFirst(state); },
        [state](const UnorganisedPage &page, FinanceLoader<UnorganisedPage> &self) {
            return finance_unorganised_screen::tabBody(page, state, self);
        },
        parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("unorganised_") + m_state->key);
}

UnorganisedTab::~UnorganisedTab() = default;

int UnorganisedTab::morePagesSeen() const
{
    return m_state->morePagesSeen;
}

FinanceUnorganisedScreen::FinanceUnorganisedScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Unorganised data"), QStringLiteral("unorganised"), parent)
{
    setObjectName(QStringLiteral("financeUnorganisedScreen"));
    const std::pair<QString, QString> tabs[] = {
        { QStringLiteral("Summary"), QStringLiteral("summary") },
        { QStringLiteral("Sales"), QStringLiteral("sales") },
        { QStringLiteral("Expenses"), QStringLiteral("expenses") },
        // A lone "&" would mark a shortcut letter on the tab.
        { QStringLiteral("Capital && loans"), QStringLiteral("capital") },
        { QStringLiteral("Loan repayments"), QStringLiteral("repayments") },
        { QStringLiteral("Transfers"), QStringLiteral("transfers") },
        { QStringLiteral("Given money"), QStringLiteral("given") },
    };
    for (const auto &[label, key] : tabs) {
        addTab(
            label, [key] { return new UnorganisedTab(key); }, TabLife::kept);
    }
    showTab(0);
}

QWidget *makeFinanceUnorganisedScreen()
{
    return new FinanceUnorganisedScreen;
}
