/*
 * Shows the records from before the finance start date, as a summary tab drawn from one page and
 * as one paged list per kind of record. Each tab reads financeUnorganisedProvider under its own
 * key. A list tab takes its first page from that provider, and the function given to watchPages
 * asks the repository for the later ones. Besides rows, the first page settles two things: whether
 * there is a start date at all, which decides between the list and a lone sentence, and the last
 * page number that later pages fall back on.
 */
#include "features/admin/finance/finance_unorganised_screen.h"

#include "core/api_exception.h"
#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/finance/money_record_list.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace finance_unorganised_screen {

const QString kSummary = QStringLiteral("summary");

QString noStartText()
{
    return QStringLiteral("No start date is set, so every record is counted. Set one under "
                          "\"Finance start date\".");
}

QString leadText(const UnorganisedPage &page)
{
    return QStringLiteral("Records from before ") + page.startLabel
        + QStringLiteral(". Read-only.");
}

// Raises the first letter and leaves the rest as sent, so "loan money" becomes "Loan money". An
// empty name stays empty, because left(1) and mid(1) both accept one.
QString capitalised(const QString &name)
{
    return name.left(1).toUpper() + name.mid(1);
}

QWidget *noStartBody()
{
    // contentColumn hands the layout back through this pointer, so it must be called before the
    // layout is used.
    QVBoxLayout *layout = nullptr;
    QWidget *content = ScrollColumn::contentColumn(&layout);
    layout->setContentsMargins(8, 8, 8, 8); // a lone sentence, further in
    QLabel *text = labels::plain(noStartText());
    text->setObjectName(QStringLiteral("unorganisedNoStart"));
    layout->addWidget(text);
    layout->addStretch(1);
    return new ScrollColumn(content);
}

QWidget *summaryBody(const UnorganisedPage &page)
{
    // Without a start date the totals, accounts and lines are all left out, and the same sentence
    // stands here as in the list tabs.
    if (!page.hasStart) {
        return noStartBody();
    }
    QVBoxLayout *layout = nullptr;
    QWidget *content = ScrollColumn::contentColumn(&layout);
    QLabel *lead = labels::text(leadText(page), AppTheme::TextRole::bodySmall);
    lead->setObjectName(QStringLiteral("unorganisedLead"));
    layout->addWidget(lead);
    layout->addSpacing(10);
    auto *totalsInner = new QWidget;
    auto *totals = new QVBoxLayout(totalsInner);
    totals->setContentsMargins(0, 0, 0, 0);
    // The rows follow the order of page.totals; nothing is sorted or left out here, so a total of
    // zero still gets its row.
    for (const auto &[name, amount] : page.totals) {
        totals->addWidget(new AdminRow(capitalised(name), finance_texts::money(amount)));
    }
    auto *card = new QuibCard(totalsInner, 20);
    card->setObjectName(QStringLiteral("unorganisedTotals"));
    layout->addWidget(card);
    layout->addSpacing(12);
    // Accounts are turned into MoneyRecord first, so that the same list widget can draw them and
    // the record lines further down.
    std::vector<MoneyRecord> accounts;
    accounts.reserve(page.accounts.size());
    for (const UnorganisedPage::Account &account : page.accounts) {
        accounts.push_back(UnorganisedPage::accountRecord(account));
    }
    auto *accountList = new MoneyRecordList(accounts, false);
    accountList->setObjectName(QStringLiteral("unorganisedAccounts"));
    accountList->setAccessibleName(QStringLiteral("Accounts"));
    layout->addWidget(accountList);
    layout->addSpacing(12);
    std::vector<MoneyRecord> rows;
    rows.reserve(page.data.size());
    // Only the record inside each row is needed here; the list tabs work with the whole
    // UnorganisedRow.
    for (const UnorganisedRow &row : page.data) {
        rows.push_back(row.record);
    }
    auto *lines = new MoneyRecordList(rows, true);
    lines->setObjectName(QStringLiteral("unorganisedRows"));
    lines->setAccessibleName(QStringLiteral("Records"));
    layout->addWidget(lines);
    layout->addStretch(1);
    return new ScrollColumn(content);
}

// Describes a record's card in the list tabs: the label as title, the day and detail in grey
// below, and the amount at the end. The amount comes from MoneyRecordList, the widget behind the
// summary's lines, so that rule is kept in one place.
AdminCardDelegate<UnorganisedRow> *recordDelegate()
{
    return new AdminCardDelegate<UnorganisedRow>(
        { .title = [](const UnorganisedRow &row) { return row.record.label; },
            .subtitle =
                [](const UnorganisedRow &row) {
                    return QList<admin_person_card::Line> { { row.record.dayAndDetail(),
                        ThemeColors::secondary } };
                },
            .endAmount = [](const UnorganisedRow &row) -> std::optional<admin_person_card::Amount> {
                return MoneyRecordList::amountOf(row.record, false);
            } });
}

// The view and its refresh action are built from the same provider value, so a refresh reloads
// exactly the page on show.
QWidget *summaryTab()
{
    const AsyncProvider<UnorganisedPage> provider = financeUnorganisedProvider(kSummary);
    auto *view = new AsyncValueView<UnorganisedPage>(provider, &summaryBody, refreshOf(provider));
    view->setErrorLook(finance_texts::errorLook());
    view->setObjectName(QStringLiteral("unorganised_summary"));
    return view;
}

} // namespace finance_unorganised_screen

// Both header labels start hidden, and showStart() alone decides which of them appears. They are
// added before the pages are watched, and the closing call to showStart() sets the visibility for
// whatever the provider holds at that moment.
UnorganisedTab::UnorganisedTab(const QString &key, QWidget *parent)
    : AdminListPage(QString(), parent)
    , m_key(key)
    , m_lead(labels::text(QString(), AppTheme::TextRole::bodySmall))
    , m_noStart(labels::plain(finance_unorganised_screen::noStartText()))
{
    using namespace finance_unorganised_screen;
    setObjectName(QStringLiteral("unorganised_") + key);
    m_lead->setObjectName(QStringLiteral("unorganisedLead"));
    m_lead->setWordWrap(true);
    m_lead->setContentsMargins(16, 12, 16, 0);
    m_lead->hide();
    addHeader(m_lead);
    m_noStart->setObjectName(QStringLiteral("unorganisedNoStart"));
    m_noStart->setWordWrap(true);
    m_noStart->setContentsMargins(24, 24, 24, 0); // a lone sentence, further in
    m_noStart->hide();
    addHeader(m_noStart);
    // An empty page may still be followed by pages with rows.
    offerMoreAfterAnEmptyFirstPage();
    setLoadMoreFailureText(
        [](const QString &, const ApiException *api) { return formErrorText(api); });
    // The same key must be used here, in the page function and in showStart(); otherwise the
    // header would describe another tab's records.
    const AsyncProvider<UnorganisedPage> provider = financeUnorganisedProvider(key);
    // A later page without a last page keeps the one known before.
    auto lastKnown = std::make_shared<qint64>(1);
    // Fetches one later page. The function captures shared pointers and copies instead of `this`,
    // so the fallback number and the counter do not depend on the tab's own members while a
    // request is under way.
    watchPages<UnorganisedRow, UnorganisedPage>(provider,
        [key, provider, lastKnown, seen = m_morePagesSeen](
            ProviderContainer &container, qint64 page) -> QCoro::Task<UnorganisedPage> {
            // Page 2 is the first one fetched here, so paging starts afresh with it, also after a
            // reload. The fallback is then taken from the first page again, or set to 1 if that
            // page has no value, and no number from an earlier round is carried over.
            if (page == 2) {
                const AsyncValue<UnorganisedPage> &first = container.read(provider);
                *lastKnown = first.hasValue() ? first.value().lastPage : 1;
            }
            FinanceExtrasRepository &repository = container.read(financeExtrasRepositoryProvider);
            UnorganisedPage next;
            try {
                next = co_await repository.unorganised(key, page);
            } catch (...) {
                // Failed requests are counted as well, before the error goes on to the caller, so
                // morePagesSeen() counts every request that finished, whether or not it brought
                // rows.
                ++*seen;
                throw;
            }
            ++*seen;
            // With a first page that says 5, a page 2 that names no last page gets 5. If page 3
            // then says 6, a silent page 4 gets 6.
            if (!next.toldLastPage) {
                next.lastPage = *lastKnown;
            }
            *lastKnown = next.lastPage;
            co_return next;
        },
        { .name = QStringLiteral("unorganisedRows"),
            .emptyText = QStringLiteral("Nothing here."),
            .delegate = recordDelegate(),
            .text = [](const UnorganisedRow &row) { return row.record.label; } });
    view().setErrorLook(finance_texts::errorLook());
    // A reload may add or remove the start date, so the header is worked out again on each change
    // the provider reports.
    m_startWatch = providers().listen(provider, [this] { showStart(); });
    showStart();
}

// Covers three states. Before any value has arrived both labels are hidden and the list view stays
// visible, so that loading or an error can show there. With a start date the lead joins the list,
// and without one only the sentence is left.
void UnorganisedTab::showStart()
{
    using namespace finance_unorganised_screen;
    const AsyncValue<UnorganisedPage> &value = providers().read(financeUnorganisedProvider(m_key));
    const bool noStart = value.hasValue() && !value.value().hasStart;
    // The lead's text is set only when there is a start label to name; otherwise the old text
    // stays behind a hidden label.
    if (value.hasValue() && !noStart) {
        m_lead->setText(leadText(value.value()));
    }
    m_lead->setVisible(value.hasValue() && !noStart);
    // Without a start date every record counts: the sentence stands alone.
    m_noStart->setVisible(noStart);
    view().setVisible(!noStart);
    loadMoreButton()->setVisible(!noStart);
}

FinanceUnorganisedScreen::FinanceUnorganisedScreen(QWidget *parent)
    : TabbedListsPage(QStringLiteral("Unorganised data"), QStringLiteral("unorganised"), parent)
{
    setObjectName(QStringLiteral("financeUnorganisedScreen"));
    addTab(QStringLiteral("Summary"), &finance_unorganised_screen::summaryTab, TabLife::kept);
    const std::pair<QString, QString> tabs[] = {
        { QStringLiteral("Sales"), QStringLiteral("sales") },
        { QStringLiteral("Expenses"), QStringLiteral("expenses") },
        // A lone "&" would mark a shortcut letter on the tab.
        { QStringLiteral("Capital && loans"), QStringLiteral("capital") },
        { QStringLiteral("Loan repayments"), QStringLiteral("repayments") },
        { QStringLiteral("Transfers"), QStringLiteral("transfers") },
        { QStringLiteral("Given money"), QStringLiteral("given") },
    };
    for (const auto &[label, key] : tabs) {
        // The key is copied into the factory because the tabs array is gone once this constructor
        // returns, while a tab may be built later.
        addTab(
            label, [key] { return new UnorganisedTab(key); }, TabLife::kept);
    }
    showTab(0);
}

QWidget *makeFinanceUnorganisedScreen()
{
    return new FinanceUnorganisedScreen;
}
