#include "features/admin/vpn/vpn_payment_row.h"

#include "core/json.h"
#include "features/admin/vpn/vpn_common.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

VpnPaymentRow::VpnPaymentRow(const Json &invoice, QWidget *parent)
    : QuibCard(new QWidget, 16, {}, false, parent)
{
    setObjectName(QStringLiteral("vpnPayment"));
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(
        labels::styled(vpnMoney(vpnField(invoice, "amount_cents"), vpnField(invoice, "currency")),
            { 14, QFont::Bold, ThemeColors::onSurface }));
    lines->addWidget(vpnNote(detailLine(invoice)));
    const Json &review = vpnField(invoice, "review_note");
    if (!review.is_null()) {
        QLabel *note = vpnNote(json::textForm(review));
        note->setObjectName(QStringLiteral("reviewNote"));
        lines->addWidget(note);
    }
    row->addLayout(lines, 1);
    const QString status = json::textForm(vpnField(invoice, "status"));
    row->addWidget(new QuibStatusBadge(
                       status == QLatin1String("pending_review") ? QStringLiteral("pending") : status),
        0, Qt::AlignTop);
}

QString VpnPaymentRow::detailLine(const Json &invoice)
{
    const Json &method = vpnField(invoice, "method");
    const Json &how = method.is_null() ? vpnField(invoice, "provider") : method;
    const Json &paid = vpnField(invoice, "paid_at");
    const Json &when = paid.is_null() ? vpnField(invoice, "created_at") : paid;
    return json::textForm(vpnField(invoice, "plan")).toUpper() + QStringLiteral(" · ")
        + json::textForm(how) + QStringLiteral(" · ") + vpnDate(when);
}
