/*
 * Serves a fixed set of notifications to Qt views as a flat, read-only list. The items are moved
 * in at construction and no method changes them, so no change signals are needed; new data means a
 * new model. data() answers per role and gets the icon from iconFor(), which picks it by words
 * found in the type.
 */
#include "features/notifications/notification_list_model.h"

#include <array>
#include <utility>

NotificationListModel::NotificationListModel(std::vector<AppNotification> items, QObject *parent)
    : QAbstractListModel(parent), m_items(std::move(items))
{
}

int NotificationListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant NotificationListModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows out of range and indexes of other models before at(), which would throw on a
    // bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const AppNotification &n = at(index.row());
    switch (role) {
    // The standard roles return the message too, so a plain view or a screen reader has text
    // without knowing the custom roles.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case MessageRole:
        return n.message;
    case IdRole:
        return n.id;
    case CreatedAgoRole:
        return n.createdAgo ? QVariant(*n.createdAgo) : QVariant();
    case ReadRole:
        return n.read;
    case OrderIdRole:
        return n.orderId ? QVariant(*n.orderId) : QVariant();
    case IconRole:
        return iconFor(n.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> NotificationListModel::roleNames() const
{
    // Starts from the base names, so that standard ones such as "display" keep working beside the
    // custom ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(MessageRole, "message");
    names.insert(CreatedAgoRole, "createdAgo");
    names.insert(ReadRole, "read");
    names.insert(OrderIdRole, "orderId");
    names.insert(IconRole, "icon");
    return names;
}

QString NotificationListModel::iconFor(const QString &type)
{
    // Tested in this order: "order_payment" is an order.
    static const std::array<std::pair<QLatin1String, QLatin1String>, 6> kIcons{{
        {QLatin1String("order"), QLatin1String("receipt_long_outlined")},
        {QLatin1String("payment"), QLatin1String("payments_outlined")},
        {QLatin1String("subscription"), QLatin1String("autorenew")},
        {QLatin1String("chat"), QLatin1String("chat_bubble_outline")},
        {QLatin1String("message"), QLatin1String("chat_bubble_outline")},
        {QLatin1String("error"), QLatin1String("error_outline")},
    }};
    // Matches ignore case and may fall anywhere in the type. "Payment_Error" becomes
    // "payment_error" and gets the payments icon, as "payment" stands before "error" in the table.
    // A type with none of the words gets the plain bell name below.
    const QString lower = type.toLower();
    for (const auto &[fragment, icon] : kIcons) {
        if (lower.contains(fragment)) {
            return icon;
        }
    }
    return QStringLiteral("notifications_none");
}
