/*
 * Serves a list of payments, fixed at construction, to a view through roles. No method changes
 * m_payments afterwards, so the model has no change signals to send.
 */
#include "features/payments/payment_list_model.h"

PaymentListModel::PaymentListModel(std::vector<Payment> payments, QObject *parent)
    : QAbstractListModel(parent), m_payments(std::move(payments))
{
}

int PaymentListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a payment, which has no children.
    return parent.isValid() ? 0 : int(m_payments.size());
}

QVariant PaymentListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, out of range or foreign indexes, so the at() below cannot throw.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Payment &payment = m_payments.at(std::size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return payment.title;
    case DetailRole:
        return detailOf(payment);
    case AmountRole:
        return payment.amountLabel;
    case StatusRole:
        return payment.status;
    default:
        return {};
    }
}

QHash<int, QByteArray> PaymentListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(DetailRole, "detail");
    names.insert(AmountRole, "amount");
    names.insert(StatusRole, "status");
    return names;
}

QString PaymentListModel::detailOf(const Payment &payment)
{
    // Without an age the separator is dropped too: "Card" alone, against "Card · 2 days ago".
    if (!payment.createdAgo) {
        return payment.method;
    }
    return payment.method + QStringLiteral(" · ") + *payment.createdAgo;
}
