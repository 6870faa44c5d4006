#pragma once

#include "core/providers/provider_container.h"

#include <QToolButton>

/// The title-bar bell: opens the notifications page and shows the server's unread count in a
/// badge. Showing it loads the notification list.
class NotificationBell : public QToolButton
{
    Q_OBJECT

public:
    explicit NotificationBell(QWidget *parent = nullptr);
    ~NotificationBell() override;

    /// The unread count of the loaded list; 0 before it loads and after a failed load.
    [[nodiscard]] qint64 count() const { return m_count; }
    /// The badge's text for `count`: empty for none, "99+" from 100 up.
    [[nodiscard]] static QString badgeText(qint64 count);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();

    ProviderContainer *m_container;
    ProviderSubscription m_list;
    qint64 m_count = 0;
};
