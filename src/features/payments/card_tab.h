#pragma once

#include "features/payments/gateway_tab.h"

class FormField;
class QLabel;
class QuibButton;

/// Pays on the card gateway's secure page, opened in the browser.
class CardTab : public GatewayTab
{
    Q_OBJECT

public:
    /// `options` must carry a card offer. The name starts as the signed-in member's.
    CardTab(const PaymentOptions &options, QWidget *parent = nullptr);
    ~CardTab() override;

    void setOptions(const PaymentOptions &options) override;
    void pay();

protected:
    void onBusyChanged(bool busy) override;
    bool showFieldErrors() override;

private:
    PaymentOptions m_options;
    QLabel *m_charge;
    FormField *m_name;
    FormField *m_phone;
    QuibButton *m_pay;
};
