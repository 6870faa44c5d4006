#pragma once

#include "core/providers/provider_container.h"
#include "widgets/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class QToolButton;
class QuibButton;
struct AdminOrder;

/// "Order": one order as the server knows it (renewal links, customer, plan, amount, rejection
/// reason, payments) with its actions: the receipt of a confirmed order, the payment
/// instructions (the pencil), disapproving an open order, and deleting it.
class AdminOrderDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminOrderDetailScreen(qint64 orderId, QWidget *parent = nullptr);
    ~AdminOrderDetailScreen() override;

    [[nodiscard]] qint64 orderId() const { return m_orderId; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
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
    QWidget *build(const AdminOrder &order);
    void showEdit();
    void setRejecting(bool busy);
    void setDeleting(bool busy);

    qint64 m_orderId;
    AsyncValueViewBase *m_view = nullptr;
    QToolButton *m_edit = nullptr;
    bool m_saving = false;
    bool m_rejecting = false;
    bool m_deleting = false;
    QPointer<QuibButton> m_rejectButton;
    QPointer<QuibButton> m_deleteButton;
    ProviderSubscription m_watch;
};
