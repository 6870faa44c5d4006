#pragma once

#include "features/admin/admin_card_column.h"
#include "features/admin/admin_detail_page.h"
#include "features/admin/admin_person_card.h"
#include "models/admin/admin_vpn.h"

#include <QList>
#include <QPointer>
#include <functional>

class AdminAction;
class QuibButton;

/// The page of one customer of the VPN service: their profile with "Suspend customer" or
/// "Restore customer", "Give plan", their subscriptions, devices and payments. Every action
/// that goes through loads this customer again. While one sends, the buttons that started it
/// are busy: the page's own for a page action, a card's for that card's.
class VpnCustomerScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit VpnCustomerScreen(qint64 customerId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 customerId() const { return m_id; }
    /// Fetches the customer again.
    void reload();

    /// The cards of the customer's subscriptions, devices and payments; null before the
    /// customer arrived.
    [[nodiscard]] AdminCardColumn<VpnSubscription> *subscriptionCards() const
    {
        return m_subscriptions;
    }
    [[nodiscard]] AdminCardColumn<VpnDevice> *deviceCards() const { return m_devices; }
    [[nodiscard]] AdminCardColumn<VpnPayment> *paymentCards() const { return m_payments; }

private:
    void fill(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    [[nodiscard]] QWidget *profile(const VpnCustomer &customer);
    [[nodiscard]] QWidget *givePlanCard(const VpnCustomerDetail &reply);
    void addSubscriptions(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    void addDevices(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    void addPayments(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    void pressSubscription(const VpnSubscription &subscription, const QString &button);
    void pressDevice(const VpnDevice &device, const QString &button);
    QuibButton *pageButton(QuibButton *button);

    /// An action of the page: its buttons busy while it sends, the customer fetched again
    /// after a send the server took.
    [[nodiscard]] AdminAction action();
    /// An action of the card keyed `row` among `rows`: that card's buttons busy while it
    /// sends, the customer fetched again after a send the server took.
    [[nodiscard]] AdminAction rowAction(const AdminBusyRows &rows, const QString &row);
    void suspendCustomer();
    void restoreCustomer();
    void givePlan(std::vector<VpnPlan> plans, QString email);
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    QList<QPointer<QuibButton>> m_buttons;
    QPointer<AdminCardColumn<VpnSubscription>> m_subscriptions;
    QPointer<AdminCardColumn<VpnDevice>> m_devices;
    QPointer<AdminCardColumn<VpnPayment>> m_payments;
};
