#pragma once

#include "widgets/lists/card_list_page.h"

class QuibButton;

/// The manual payment methods, active or not; a method opens its form, "New" an empty one.
/// The form reloads the list itself when it writes.
class ManualPaymentMethodsTab : public CardListPage
{
    Q_OBJECT

public:
    explicit ManualPaymentMethodsTab(QWidget *parent = nullptr);

    [[nodiscard]] QuibButton *newButton() const { return m_new; }

private:
    QuibButton *m_new;
};
