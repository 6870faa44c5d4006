/*
 * Builds the content of the money tab and of a single account's page, each from a loaded reply and
 * a reload callback. Cards, the move button and statement rows open further screens through
 * openThen, and the callback given there decides whether to call reload. reload invalidates the
 * provider the screen was built from, so new figures come from a new reply and a new body; no
 * label is updated in place. The closures therefore copy what they need from the reply instead of
 * pointing into it.
 */
#include "features/admin/finance/finance_money_tab.h"

#include "core/providers/provider_container.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/finance/finance_transfer_screen.h"
#include "features/admin/finance/money_record_list.h"
#include "features/admin/open_then_refresh.h"
#include "theme/theme_colors.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace finance_money_tab {

using finance_texts::money;

// The card's tap handler reloads the tab after a visit to the account's page whatever the result,
// since transfers can be opened and changed from within that page. anchor is the body's content
// widget, handed to openThen along with the new screen.
QWidget *accountCard(const MoneyAccount &account, QWidget *anchor, std::function<void()> reload)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(
        labels::styled(account.shownName(), { 15, QFont::Bold, ThemeColors::onSurface }));
    QLabel *flow = labels::text(QStringLiteral("In ") + money(account.moneyIn)
            + QStringLiteral(" · out ") + money(account.moneyOut),
        AppTheme::TextRole::bodySmall);
    flow->setObjectName(QStringLiteral("accountFlow"));
    left->addWidget(flow);
    row->addLayout(left, 1);
    QLabel *balance = labels::styled(money(account.balance),
        { 15, QFont::ExtraBold,
            account.balance < 0 ? ThemeColors::error : ThemeColors::onSurface });
    balance->setObjectName(QStringLiteral("accountBalance"));
    row->addWidget(balance);
    std::function<void()> open;
    // An account without an id has no page to load, so open stays empty and the card is given no
    // action.
    if (account.id) {
        // Copied out because account refers into the reply, which the tap handler may outlive.
        const qint64 id = *account.id;
        const QString name = account.name;
        open = [id, name, anchor, reload] {
            openThen(new FinanceAccountScreen(id, name), anchor, [reload](bool) { reload(); });
        };
    }
    auto *card = new QuibCard(inner, 14, open);
    card->setObjectName(QStringLiteral("moneyAccount"));
    card->setAccessibleName(account.name);
    return card;
}

QWidget *moneyBody(const MoneyOverview &data, std::function<void()> reload)
{
    // Returns before the total, the move button and the cards, so none of their figures is shown
    // for a reply that is not ready.
    if (!data.ready) {
        auto *text = labels::plain(QStringLiteral(
            "Money accounts need database change 0034. Apply it from Admin → Database."));
        text->setObjectName(QStringLiteral("moneyNotReady"));
        QVBoxLayout *layout = nullptr;
        QWidget *content = ScrollColumn::contentColumn(&layout, 24);
        layout->addWidget(text);
        layout->addStretch(1);
        return new ScrollColumn(content);
    }
    QVBoxLayout *layout = nullptr;
    QWidget *content = ScrollColumn::contentColumn(&layout);

    auto *totalInner = new QWidget;
    auto *totalRow = new QHBoxLayout(totalInner);
    totalRow->setContentsMargins(0, 0, 0, 0);
    totalRow->addWidget(labels::styled(QStringLiteral("Money in all accounts"),
                            { 14, QFont::Normal, ThemeColors::body }),
        1);
    QLabel *total
        = labels::styled(money(data.total), { 18, QFont::ExtraBold, ThemeColors::onSurface });
    total->setObjectName(QStringLiteral("moneyTotal"));
    totalRow->addWidget(total);
    layout->addWidget(new QuibCard(totalInner, 20));
    layout->addSpacing(10);

    // The transfer screen is offered only the active accounts, while the cards below list every
    // account in the reply. The button's handler keeps its own copy, so the choice is the one from
    // this load until the body is built again.
    const std::vector<MoneyAccount> active = data.activeAccounts();
    auto *move = new QuibButton(QStringLiteral("Move money between accounts"), {},
        QuibVariant::secondary, QStringLiteral("swap_horiz"), false, true);
    move->setObjectName(QStringLiteral("moveMoney"));
    move->setOnPressed([active, content, reload] {
        // No id means a new transfer. Leaving the screen without a change keeps the body as it is
        // and saves a load.
        openThen(makeFinanceTransferScreen(std::nullopt, active), content, [reload](bool changed) {
            if (changed) {
                reload();
            }
        });
    });
    layout->addWidget(move);
    layout->addSpacing(16);
    for (const MoneyAccount &account : data.accounts) {
        layout->addWidget(accountCard(account, content, reload));
        layout->addSpacing(10);
    }
    layout->addStretch(1);
    // The tab has no page around it to scroll, so this body brings its own ScrollColumn;
    // accountBody returns bare content because the account page's column takes it in.
    return new ScrollColumn(content);
}

QWidget *accountBody(const AccountStatement &data, std::function<void()> reload)
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = ScrollColumn::contentColumn(&layout);
    auto *factsInner = new QWidget;
    auto *facts = new QVBoxLayout(factsInner);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->addWidget(new AdminRow(QStringLiteral("Balance now"), money(data.balance)));
    // Without a start day the card holds the balance alone; startsWith is read only together with
    // startsOn.
    if (data.startsOn) {
        facts->addWidget(new AdminRow(QStringLiteral("Counted from"),
            moneyDay(data.startsOn) + QStringLiteral(" with ") + money(data.startsWith)));
    }
    auto *factsCard = new QuibCard(factsInner, 20);
    factsCard->setObjectName(QStringLiteral("accountFacts"));
    layout->addWidget(factsCard);
    layout->addSpacing(16);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Statement (newest first)")));
    layout->addSpacing(8);
    // The text only explains the gap: the list is still added below it, with no rows.
    if (data.statement.empty()) {
        layout->addWidget(
            labels::text(QStringLiteral("No money in or out yet."), AppTheme::TextRole::bodySmall));
    }
    // Reverses the reply's order, so with three entries row 0 is statement[2] and row 2 is
    // statement[0]. The records and both callbacks are all built from this one vector, which keeps
    // a row number pointing at the same entry in each; sorting or filtering one of them alone
    // would open the wrong transfer.
    std::vector<StatementLine> lines(data.statement.rbegin(), data.statement.rend());
    std::vector<MoneyRecord> records;
    records.reserve(lines.size());
    for (const StatementLine &line : lines) {
        records.push_back(line.record());
    }
    // Only entries that belong to a transfer open. The row is used as an index without a check, so
    // it must be a position in lines.
    auto opens = [lines](int row) { return lines[std::size_t(row)].transferId().has_value(); };
    auto *list = new MoneyRecordList(records, true, opens, [lines, content, reload](int row) {
        const std::optional<qint64> id = lines[std::size_t(row)].transferId();
        // A row without a transfer does nothing, even if the list calls the handler for it.
        if (!id) {
            return;
        }
        // An existing transfer is opened by its id with an empty account list, unlike the new
        // transfer on the tab.
        openThen(makeFinanceTransferScreen(id, {}), content, [reload](bool changed) {
            if (changed) {
                reload();
            }
        });
    });
    list->setObjectName(QStringLiteral("statement"));
    list->setAccessibleName(QStringLiteral("Statement (newest first)"));
    layout->addWidget(list);
    return content;
}

} // namespace finance_money_tab

// The container's address is taken once, at construction, and kept by the reload closures, so the
// container must outlive the tab.
FinanceMoneyTab::FinanceMoneyTab(QWidget *parent)
    : AsyncValueView<MoneyOverview>(
        financeMoneyProvider,
        [container = &providers()](const MoneyOverview &data) {
            return finance_money_tab::moneyBody(
                data, [container] { container->invalidate(financeMoneyProvider); });
        },
        refreshOf(financeMoneyProvider), parent)
{
    setObjectName(QStringLiteral("financeMoney"));
    setErrorLook(finance_texts::errorLook());
    setSpinnerOnReload(true);
}

FinanceAccountScreen::FinanceAccountScreen(qint64 id, const QString &name, QWidget *parent)
    : AdminDetailPage(name, parent)
{
    setObjectName(QStringLiteral("financeAccount"));
    // financeAccountProvider(id) stands for one account, so reload must invalidate it with the
    // same id that is watched here; another id would leave this page unchanged.
    watch(financeAccountProvider(id), [id](const AccountStatement &data, AdminDetailColumn &c) {
        c.addWidget(finance_money_tab::accountBody(
            data, [id] { providers().invalidate(financeAccountProvider(id)); }));
    });
    view().setErrorLook(finance_texts::errorLook());
    view().setSpinnerOnReload(true);
}
