#pragma once

#include "widgets/lists/card_list_page.h"

class ProviderContainer;
class QPushButton;
struct AppNotification;

/// The user's notifications: marks one (by opening it) or all read, and opens the order a
/// notification names.
class NotificationsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit NotificationsScreen(QWidget *parent = nullptr);
    ~NotificationsScreen() override;

    [[nodiscard]] QPushButton *markAllReadButton() const { return m_markAll; }

private:
    void markAllRead();
    void open(const AppNotification &notification);

    ProviderContainer *m_container;
    QPushButton *m_markAll = nullptr;
};
