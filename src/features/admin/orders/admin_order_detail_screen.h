#pragma once

#include "features/admin/admin_detail_page.h"

#include <QPointer>

class QToolButton;
class QuibButton;
struct AdminOrder;

/// "Order": one order as the server knows it (renewal links, customer, plan, amount, rejection
/// reason, payments) with its actions: the receipt of a confirmed order, the payment
/// instructions (the pencil), disapproving an open order, and deleting it.
class AdminOrderDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminOrderDetailScreen(qint64 orderId, QWidget *parent = nullptr);
    ~AdminOrderDetailScreen() override;

    [[nodiscard]] qint64 orderId() const { return m_orderId; }
    /// "Edit payment instructions": shown only while an order is.
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }

    /// The renewal note's text; empty for an order that neither renews nor was renewed.
    [[nodiscard]] static QString renewalNote(const AdminOrder &order);
    /// Whether the order can still be disapproved: not confirmed, rejected or cancelled.
    [[nodiscard]] static bool isOpen(const AdminOrder &order);

    void downloadReceipt();
    void editInstructions();
    void disapprove();
    void deleteOrder();

private:
    void fill(const AdminOrder &order, AdminDetailColumn &column);
    void setSaving(bool busy);
    void setRejecting(bool busy);
    void setDeleting(bool busy);

    qint64 m_orderId;
    QToolButton *m_edit = nullptr;
    bool m_saving = false;
    bool m_rejecting = false;
    bool m_deleting = false;
    QPointer<QuibButton> m_rejectButton;
    QPointer<QuibButton> m_deleteButton;
};
