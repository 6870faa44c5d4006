#pragma once

#include "widgets/lists/card_list_page.h"

struct Payment;

/// The member's payment history, manual and by gateway, with amounts and review status. The
/// cards do not open anything.
class PaymentsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit PaymentsScreen(QWidget *parent = nullptr);

    /// The second line of a payment's card: the method, then " · " and the age when known.
    [[nodiscard]] static QString detailOf(const Payment &payment);
};
