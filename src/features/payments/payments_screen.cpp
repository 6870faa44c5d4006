/*
 * Fills a card list from the payments provider: for every payment the delegate asks for the title,
 * the line from detailOf(), the amount and the status.
 */
#include "features/payments/payments_screen.h"

#include "data/member/payments_repository.h"
#include "widgets/lists/amount_card_delegate.h"

PaymentsScreen::PaymentsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Payments"), parent)
{
    setObjectName(QStringLiteral("paymentsScreen"));
    watchList(paymentsProvider,
        { .name = QStringLiteral("paymentList"),
            .emptyText = QStringLiteral("No payments yet."),
            .delegate = AmountCardDelegate::of<Payment>(10,
                [](const Payment &payment) -> AmountCardDelegate::Lines {
                    return { payment.title, detailOf(payment), payment.amountLabel,
                        payment.status };
                }),
            .text = [](const Payment &payment) { return payment.title; } });
}

QString PaymentsScreen::detailOf(const Payment &payment)
{
    // Method "Card" with age "2 days ago" gives "Card · 2 days ago"; without an age it stays
    // "Card", with no separator.
    if (!payment.createdAgo) {
        return payment.method;
    }
    return payment.method + QStringLiteral(" · ") + *payment.createdAgo;
}
