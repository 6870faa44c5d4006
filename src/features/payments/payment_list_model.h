#pragma once

#include "models/payment.h"

#include <QAbstractListModel>
#include <vector>

/// The member's payments, in the server's order.
class PaymentListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole + 1, // the method, then " · " and the age when known
        AmountRole,
        StatusRole,
    };

    explicit PaymentListModel(std::vector<Payment> payments, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    /// Qt::DisplayRole is the title.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// The second line of a payment's card.
    [[nodiscard]] static QString detailOf(const Payment &payment);

private:
    std::vector<Payment> m_payments;
};
