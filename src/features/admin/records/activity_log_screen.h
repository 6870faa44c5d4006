#pragma once

#include "widgets/lists/card_list_page.h"

/// "Activity log": the actions taken on the platform, in the order the server gives; read only.
class ActivityLogScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit ActivityLogScreen(QWidget *parent = nullptr);
};
