#pragma once

#include "widgets/lists/card_delegate.h"

struct AppNotification;

/// Paints one notification row: the type's icon in a round avatar, the message (semi-bold while
/// unread), the server's relative time, a dot while unread, and a divider above every row but
/// the first. Rows wrap the message to the list's width.
class NotificationRowDelegate : public RecordCardDelegate<AppNotification>
{
public:
    explicit NotificationRowDelegate(QObject *parent = nullptr);

    /// The icon for a notification type: the first of a fixed list of words that occurs in it.
    [[nodiscard]] static QString iconFor(const QString &type);

protected:
    [[nodiscard]] int recordHeight(const AppNotification &notification, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
        const AppNotification &notification) const override;

private:
    struct Layout;
    [[nodiscard]] static Layout layoutFor(
        const AppNotification &notification, const QRect &content);
};
