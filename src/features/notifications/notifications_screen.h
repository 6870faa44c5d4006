#pragma once

#include "widgets/page_scaffold.h"

class AsyncValueViewBase;
class ProviderContainer;
class QListView;
class QPushButton;
struct AppNotification;
struct NotificationList;

/// The user's notifications: marks one (by opening it) or all read, and opens the order a
/// notification names.
class NotificationsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit NotificationsScreen(QWidget *parent = nullptr);
    ~NotificationsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list on screen; null while loading, after a failure and when there is nothing.
    [[nodiscard]] QListView *list() const;
    [[nodiscard]] QPushButton *markAllReadButton() const { return m_markAll; }

private:
    QWidget *buildBody(const NotificationList &list);
    void markAllRead();
    void open(const AppNotification &notification);

    ProviderContainer *m_container;
    AsyncValueViewBase *m_view = nullptr;
    QPushButton *m_markAll = nullptr;
};
