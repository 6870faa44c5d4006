/*
 * Shows the statutory returns and lets each one be switched between pending and paid.
 * returnsBody() turns a reply into summary figures and one card per return, and passes every card
 * a guarded pointer to the view as the owner of its actions. A tap on an unpaid card goes through
 * markPaid(), which asks for a reference first; "Undo" on a paid one goes through undo(), which
 * asks nothing. Neither changes a card by itself: both name financeReturnsProvider for a refresh,
 * and the new reply rebuilds the cards and the totals together.
 */
#include "features/admin/finance/hr/finance_returns_tab.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/finance/finance_refusal.h"
#include "features/admin/finance/hr/hr_stat.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance_returns_tab {

using Owner = QPointer<AsyncValueViewBase>;

// Serves both as the visible heading and as the card's accessible name, so the two stay the same.
QString titleOf(const ReturnRow &row)
{
    return row.label + QStringLiteral(" · ") + row.period.value_or(QString());
}

FinanceHrRepository &repository()
{
    return providers().read(financeHrRepositoryProvider);
}

// Asks for a receipt number, then sends the payment. `sendsEmpty` lets the question be confirmed
// with nothing typed, since the reference is optional; without it, a return that has no receipt
// number could not be marked from here.
void markPaid(const Owner &owner, const ReturnRow &row)
{
    prompts::TextQuestion question { .title
        = QStringLiteral("Mark ") + row.label + QStringLiteral(" paid"),
        .message = format::tzsRounded(row.amount) + QStringLiteral(" to ") + row.authority
            + QStringLiteral(" · ") + row.period.value_or(QString()),
        .label = QStringLiteral("Control number / receipt (optional)"),
        .confirmLabel = QStringLiteral("Mark paid"),
        .sendsEmpty = true };
    // The callback keeps a copy of the id alone, because `row` is a reference and need not outlive
    // the prompt. The date is read when the callback runs, so a prompt left open past midnight
    // sends the day of the confirmation and not the day it was opened.
    AdminAction(owner)
        .text(std::move(question))
        .refresh({ financeReturnsProvider })
        .sendText([id = row.id](QString reference) {
            // An empty answer becomes "no value" and not an empty string, so the repository can
            // tell that no reference was given.
            std::optional<QString> given;
            if (!reference.isEmpty()) {
                given = reference;
            }
            // Paid today: the dialog offers no date.
            return finance_refusal::fieldFirst(repository().markReturnPaid(
                id, format::serverDate(QDate::currentDate()), std::move(given)));
        });
}

void undo(const Owner &owner, qint64 id)
{
    AdminAction(owner).refresh({ financeReturnsProvider }).send([id] {
        return finance_refusal::fieldFirst(repository().markReturnPending(id));
    });
}

// Builds a card in one of three states. isPaid() decides the detail text, whether "Undo" or a
// badge stands under the amount, and whether the card can be tapped; isOverdue() changes only the
// colour of the detail and which badge is shown.
QWidget *returnCard(const Owner &owner, const ReturnRow &row)
{
    namespace c = hr::colors;
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(labels::styled(titleOf(row), { 14, QFont::Bold, c::ink }));
    QString detail;
    if (row.isPaid()) {
        detail = QStringLiteral("Paid ") + row.paidAt.value_or(QString());
        // The reference was optional when the return was marked paid, so the separator is added
        // only together with it.
        if (row.reference) {
            detail += QStringLiteral(" · ") + *row.reference;
        }
    } else {
        detail = QStringLiteral("Pay to ") + row.authority + QStringLiteral(" by ")
            + row.dueDate.value_or(QString());
    }
    QLabel *detailLabel
        = labels::styled(detail, { 12, QFont::Normal, row.isOverdue() ? c::red : c::grey });
    detailLabel->setObjectName(QStringLiteral("returnDetail"));
    left->addWidget(detailLabel);
    line->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    QLabel *amount = labels::styled(format::tzsRounded(row.amount), { 14, QFont::Bold, c::ink });
    amount->setWordWrap(false);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount, 0, Qt::AlignRight);
    if (row.isPaid()) {
        auto *undoButton = new QToolButton;
        undoButton->setObjectName(QStringLiteral("returnUndo"));
        undoButton->setText(QStringLiteral("Undo"));
        undoButton->setAutoRaise(true);
        undoButton->setCursor(Qt::PointingHandCursor);
        undoButton->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; font-size: 12px; border: none; }")
                .arg(c::grey.name()));
        // The id is copied for the click handler, as `row` belongs to the reply. The button is the
        // connection's context object, so the connection ends with the button when the body is
        // rebuilt.
        const qint64 id = row.id;
        QObject::connect(
            undoButton, &QToolButton::clicked, undoButton, [owner, id] { undo(owner, id); });
        right->addWidget(undoButton, 0, Qt::AlignRight);
    } else {
        auto *badge = row.isOverdue()
            ? new QuibBadge(QStringLiteral("Overdue"), QuibAppearance::danger)
            : new QuibBadge(QStringLiteral("Tap to mark paid"), QuibAppearance::warning);
        badge->setObjectName(QStringLiteral("returnBadge"));
        right->addWidget(badge, 0, Qt::AlignRight);
    }
    line->addLayout(right);

    // Stays empty for a paid return, which leaves "Undo" as the only action on that card. An
    // unpaid card keeps its own copy of the whole row, because markPaid() needs the label, amount,
    // authority and period for its question.
    std::function<void()> onTap;
    if (!row.isPaid()) {
        onTap = [owner, row] { markPaid(owner, row); };
    }
    auto *card = new QuibCard(content, 14, std::move(onTap));
    card->setObjectName(QStringLiteral("returnCard"));
    card->setAccessibleName(titleOf(row));
    return card;
}

QWidget *returnsBody(const ReturnsData &data, AsyncValueViewBase &view)
{
    namespace c = hr::colors;
    using format::tzsRounded;
    // A QPointer turns null when the view is destroyed, so callbacks that outlive the view do not
    // hold a dangling address.
    const Owner owner(&view);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const ReturnsSummary &sum = data.summary;
    // The overdue figure is red only when it is above 0; at 0 it takes the ordinary ink colour, so
    // red on this card always means money is late.
    column->addWidget(
        hr::statRow({ hr::stat(QStringLiteral("Overdue"), tzsRounded(sum.overdue),
                          sum.overdue > 0 ? c::red : c::ink, QStringLiteral("returnsOverdue")),
            hr::stat(QStringLiteral("Coming up"), tzsRounded(sum.pending), c::amber,
                QStringLiteral("returnsComingUp")) }));
    column->addWidget(
        hr::statRow({ hr::stat(QStringLiteral("Paid this year"), tzsRounded(sum.paidThisYear),
                          c::green, QStringLiteral("returnsPaidThisYear")),
            hr::stat(QStringLiteral("Provisions"), tzsRounded(sum.provisions), c::ink,
                QStringLiteral("returnsProvisions")) }));
    if (data.returns.empty()) {
        QLabel *none = labels::styled(QStringLiteral("No returns yet. Prepare a payroll draft and "
                                                     "its PAYE, SDL, NSSF and WCF appear here."),
            { 14, QFont::Normal, c::ink });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("returnsNone"));
        column->addWidget(card);
    }
    for (const ReturnRow &row : data.returns) {
        column->addWidget(returnCard(owner, row));
    }
    column->addStretch(1);
    return new ScrollColumn(content);
}

} // namespace finance_returns_tab

// The builder is a free function and not a member, so it can be passed to the base class before
// this object is fully constructed.
FinanceReturnsTab::FinanceReturnsTab(QWidget *parent)
    : AsyncValueView<ReturnsData>(financeReturnsProvider, &finance_returns_tab::returnsBody,
        refreshOf(financeReturnsProvider), parent)
{
    setObjectName(QStringLiteral("financeReturns"));
}
