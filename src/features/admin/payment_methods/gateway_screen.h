#pragma once

#include "data/admin/payment_gateways_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <QList>
#include <QMap>

class FeaturedSwitch;
class FormField;
class QLabel;
class QuibButton;
class StatusDropdown;

/// One online payment gateway's editor: its keys (secrets are typed, never shown), its mode and
/// whether checkout offers it, the callback address to copy, "Save" and "Test connection".
/// Every switch shows the one enabled flag, every mode drop-down the one mode.
class GatewayScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit GatewayScreen(GatewaySetting gateway, QWidget *parent = nullptr);
    ~GatewayScreen() override;

    /// The text or secret field of `key`; null when the gateway has none.
    [[nodiscard]] FormField *textField(const QString &key) const { return m_text.value(key); }
    [[nodiscard]] const QList<FeaturedSwitch *> &switches() const { return m_switches; }
    [[nodiscard]] const QList<StatusDropdown *> &modes() const { return m_modes; }
    /// Null without a callback address.
    [[nodiscard]] QLabel *callbackAddress() const { return m_callback; }
    [[nodiscard]] QuibButton *copyButton() const { return m_copy; }
    [[nodiscard]] QuibButton *testButton() const { return m_test; }

    /// What a save would send the gateway now.
    [[nodiscard]] GatewayDraft draft() const;

    void copyCallback();
    void save();
    void test();

    static constexpr QChar kMask { 0x2022 };

private:
    QCoro::Task<> send();
    void addField(const GatewayField &field);
    void addCallbackCard(const QString &address);
    void setEnabled(bool enabled);
    void setMode(const QString &mode, const StatusDropdown *from);

    GatewaySetting m_gateway;
    GatewayDraft m_draft;
    QMap<QString, FormField *> m_text;
    QList<FeaturedSwitch *> m_switches;
    QList<StatusDropdown *> m_modes;
    QLabel *m_callback = nullptr;
    QuibButton *m_copy = nullptr;
    QuibButton *m_test = nullptr;
};
