#pragma once

#include "models/app_notification.h"

#include <QAbstractListModel>
#include <vector>

/// The rows of the notifications screen, in the server's order.
class NotificationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        MessageRole,
        CreatedAgoRole, // invalid when the server sent none
        ReadRole,
        OrderIdRole, // invalid when the notification names no order
        IconRole, // the icon name for the notification's type
    };

    explicit NotificationListModel(std::vector<AppNotification> items, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const AppNotification &at(int row) const { return m_items.at(std::size_t(row)); }

    /// The icon for a notification type: the first of a fixed list of words that occurs in it.
    [[nodiscard]] static QString iconFor(const QString &type);

private:
    std::vector<AppNotification> m_items;
};
