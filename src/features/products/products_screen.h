#pragma once

#include "widgets/lists/card_list_page.h"

/// "AI Tools": the product catalogue as a list of cards; a card opens its product.
class ProductsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit ProductsScreen(QWidget *parent = nullptr);
};
