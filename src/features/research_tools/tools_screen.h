#pragma once

#include "widgets/lists/card_list_page.h"

/// "Research Tools": the tools on sale as a list of cards; a card opens its tool.
class ToolsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit ToolsScreen(QWidget *parent = nullptr);
};
