#pragma once

#include "widgets/lists/card_list_page.h"

/// "Scholarships": the published offers as cards; a card opens its offer.
class ScholarshipsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit ScholarshipsScreen(QWidget *parent = nullptr);
};
