/*
 * Serves a list of subscriptions to Qt views, with data picking the field that a role stands for.
 * The vector is taken over in the constructor and never changed by the class afterwards, so no
 * change signals are sent.
 */
#include "features/subscriptions/subscription_list_model.h"

SubscriptionListModel::SubscriptionListModel(std::vector<Subscription> subscriptions,
                                             QObject *parent)
    : QAbstractListModel(parent), m_subscriptions(std::move(subscriptions))
{
}

int SubscriptionListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_subscriptions.size());
}

QString SubscriptionListModel::expiryText(const Subscription &subscription)
{
    return subscription.expiryDate ? QStringLiteral("Expires ") + *subscription.expiryDate
                                   : QString();
}

QVariant SubscriptionListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, other models' indexes and rows out of range, so at() below stays
    // within its bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Subscription &subscription = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return subscription.product;
    case PlanRole:
        return subscription.plan ? QVariant(*subscription.plan) : QVariant();
    case StatusRole:
        return subscription.status;
    case ExpiresInRole:
        return subscription.expiresIn;
    case ExpiryRole:
        return expiryText(subscription);
    default:
        return {};
    }
}
