#pragma once

#include "widgets/lists/card_list_page.h"

/// "Contact messages": what visitors sent through the contact form, the unread ones marked; a card
/// opens the message.
class ContactMessagesScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit ContactMessagesScreen(QWidget *parent = nullptr);
};
