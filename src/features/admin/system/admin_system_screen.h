#pragma once

#include "widgets/page_scaffold.h"

class ActionRow;

/// The system hub behind the admin "Settings" destination: the server's error logs, customers'
/// subscriptions, the shared accounts, the plans bought for them, the payment methods, and the
/// team with its roles, one tile each.
class AdminSystemScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminSystemScreen(QWidget *parent = nullptr);

    [[nodiscard]] ActionRow *errorLogsTile() const { return m_errorLogs; }
    [[nodiscard]] ActionRow *subscriptionsTile() const { return m_subscriptions; }
    [[nodiscard]] ActionRow *accountsTile() const { return m_accounts; }
    [[nodiscard]] ActionRow *plansTile() const { return m_plans; }
    [[nodiscard]] ActionRow *paymentMethodsTile() const { return m_paymentMethods; }
    [[nodiscard]] ActionRow *teamTile() const { return m_team; }

private:
    ActionRow *m_errorLogs;
    ActionRow *m_subscriptions;
    ActionRow *m_accounts;
    ActionRow *m_plans;
    ActionRow *m_paymentMethods;
    ActionRow *m_team;
};
