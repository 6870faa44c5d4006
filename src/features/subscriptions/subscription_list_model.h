#pragma once

#include "models/subscription.h"

#include <QAbstractListModel>
#include <vector>

/// The member's subscriptions, in the server's order.
class SubscriptionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        PlanRole = Qt::UserRole + 1, // invalid without a plan
        StatusRole,
        ExpiresInRole,
        ExpiryRole, // "Expires <date>", empty without an expiry date
    };

    explicit SubscriptionListModel(std::vector<Subscription> subscriptions,
                                   QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the product.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const Subscription &at(int row) const
    {
        return m_subscriptions.at(std::size_t(row));
    }

    /// The right end of the time line: "Expires " and the date, or empty without a date.
    [[nodiscard]] static QString expiryText(const Subscription &subscription);

private:
    std::vector<Subscription> m_subscriptions;
};
