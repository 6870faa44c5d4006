#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QList>

class AsyncValueViewBase;
class FormField;
class FormFrame;
class QuibBadge;
class QuibButton;
struct AlertSettings;

/// "Alerts (email & SMS)": who gets the platform's automatic alerts, the SMS gateway's
/// account and the four thresholds, with a test alert. Filled once from the load, so what the
/// admin types is never overwritten; the badge and the secret's line keep the state loaded at
/// opening.
class AdminAlertsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminAlertsScreen(QWidget *parent = nullptr);
    ~AdminAlertsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until the settings have loaded.
    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] QuibBadge *badge() const { return m_badge; }
    [[nodiscard]] QuibButton *testButton() const { return m_test; }
    /// By JSON key ("beem_secret_key", "alert_storage_mb"...); null before the load.
    [[nodiscard]] FormField *field(const QString &key) const;

private:
    QWidget *build(const AlertSettings &settings);
    void save();
    void sendTest();

    AsyncValueViewBase *m_view;
    QWidget *m_body = nullptr;
    FormFrame *m_form = nullptr;
    QuibBadge *m_badge = nullptr;
    QuibButton *m_test = nullptr;
    QList<FormField *> m_thresholds;
};
