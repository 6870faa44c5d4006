#pragma once

#include "widgets/lists/card_list_page.h"

/// "Deleted records": what was deleted, by whom and why, newest as the server orders them; a card
/// opens the record with its snapshot.
class DeletedRecordsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit DeletedRecordsScreen(QWidget *parent = nullptr);
};
