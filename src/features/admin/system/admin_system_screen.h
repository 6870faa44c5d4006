#pragma once

#include "widgets/page_scaffold.h"

class ActionRow;

/// The system hub behind the admin "Settings" destination: the shared accounts, the plans
/// bought for them, the payment methods, the team with its roles, and the platform's mail,
/// alerts, database optimisation and finance PIN, one tile each.
class AdminSystemScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminSystemScreen(QWidget *parent = nullptr);

    [[nodiscard]] ActionRow *accountsTile() const { return m_accounts; }
    [[nodiscard]] ActionRow *plansTile() const { return m_plans; }
    [[nodiscard]] ActionRow *paymentMethodsTile() const { return m_paymentMethods; }
    [[nodiscard]] ActionRow *teamTile() const { return m_team; }
    [[nodiscard]] ActionRow *mailTile() const { return m_mail; }
    [[nodiscard]] ActionRow *alertsTile() const { return m_alerts; }
    [[nodiscard]] ActionRow *optimizationTile() const { return m_optimization; }
    [[nodiscard]] ActionRow *financePinTile() const { return m_financePin; }

private:
    ActionRow *m_accounts;
    ActionRow *m_plans;
    ActionRow *m_paymentMethods;
    ActionRow *m_team;
    ActionRow *m_mail;
    ActionRow *m_alerts;
    ActionRow *m_optimization;
    ActionRow *m_financePin;
};
