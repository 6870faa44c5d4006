#pragma once

#include "features/admin/admin_detail_page.h"
#include "models/admin/admin_vpn.h"

#include <QList>
#include <QPointer>
#include <functional>

class AdminAction;
class QuibButton;

/// The page of one customer of the VPN service: their profile with "Suspend customer" or
/// "Restore customer", "Give plan", their subscriptions, devices and payments. Every action
/// that goes through loads this customer again; the page's buttons are busy while one runs.
class VpnCustomerScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit VpnCustomerScreen(qint64 customerId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 customerId() const { return m_id; }
    /// Fetches the customer again.
    void reload();

private:
    void fill(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    [[nodiscard]] QWidget *profile(const VpnCustomer &customer);
    [[nodiscard]] QWidget *givePlanCard(const VpnCustomerDetail &reply);
    void addDevices(const VpnCustomerDetail &reply, AdminDetailColumn &column);
    /// The page's reload, for as long as the page exists.
    [[nodiscard]] std::function<void()> reloader();
    QuibButton *pageButton(QuibButton *button);

    /// An action of the page: its buttons busy while it sends, the customer fetched again
    /// after a send the server took.
    [[nodiscard]] AdminAction action();
    void suspendCustomer();
    void restoreCustomer();
    void givePlan(std::vector<VpnPlan> plans, QString email);
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    QList<QPointer<QuibButton>> m_buttons;
};
