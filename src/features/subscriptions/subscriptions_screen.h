#pragma once

#include "widgets/lists/card_list_page.h"

/// "Subscriptions": the member's subscriptions as cards; a card opens the sheet with its
/// login details.
class SubscriptionsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit SubscriptionsScreen(QWidget *parent = nullptr);
};
