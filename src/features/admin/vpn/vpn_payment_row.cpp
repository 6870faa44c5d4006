/*
 * Lays out one payment as a card: the amount, the detail line and an optional note are stacked,
 * and the status badge sits beside them.
 */
#include "features/admin/vpn/vpn_payment_row.h"

#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VpnPaymentRow::VpnPaymentRow(const VpnPayment &invoice, QWidget *parent)
    : QuibCard(new QWidget, 16, {}, false, parent)
{
    setObjectName(QStringLiteral("vpnPayment"));
    // The layout goes on the plain widget handed to QuibCard in the initialiser, not on the card
    // itself.
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(
        labels::styled(vpnMoney(invoice.amount), { 14, QFont::Bold, ThemeColors::onSurface }));
    lines->addWidget(vpnNote(detailLine(invoice)));
    // Without a note no label is made, so the column leaves no gap.
    if (invoice.reviewNote) {
        QLabel *note = vpnNote(*invoice.reviewNote);
        note->setObjectName(QStringLiteral("reviewNote"));
        lines->addWidget(note);
    }
    row->addLayout(lines, 1);
    row->addWidget(new QuibStatusBadge(invoice.badgeStatus()), 0, Qt::AlignTop);
}

QString VpnPaymentRow::detailLine(const VpnPayment &invoice)
{
    return invoice.plan.toUpper() + QStringLiteral(" · ") + invoice.how() + QStringLiteral(" · ")
        + vpnDate(invoice.when());
}
