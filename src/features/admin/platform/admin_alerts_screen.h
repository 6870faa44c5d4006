#pragma once

#include "features/admin/admin_form_scaffold.h"

#include <QList>

class FormField;
class QuibBadge;
class QuibButton;
struct AlertSettings;

/// "Alerts (email & SMS)": who gets the platform's automatic alerts, the SMS gateway's
/// account and the four thresholds, with a test alert. Filled once from the load, so what the
/// admin types is never overwritten; the badge and the secret's line keep the state loaded at
/// opening.
class AdminAlertsScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AdminAlertsScreen(QWidget *parent = nullptr);
    ~AdminAlertsScreen() override;

    /// Null until the settings have loaded.
    [[nodiscard]] QuibBadge *badge() const { return m_badge; }
    [[nodiscard]] QuibButton *testButton() const { return m_test; }
    /// By JSON key ("beem_secret_key", "alert_storage_mb"...); null before the load.
    [[nodiscard]] FormField *field(const QString &key) const;

private:
    void build(const AlertSettings &settings);
    QCoro::Task<> save();
    void sendTest();

    QuibBadge *m_badge = nullptr;
    QuibButton *m_test = nullptr;
    QList<FormField *> m_thresholds;
};
