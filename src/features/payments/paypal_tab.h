#pragma once

#include "features/payments/gateway_tab.h"

class QLabel;

/// Pays on PayPal's secure page (with a PayPal account or any card), opened in the browser.
class PayPalTab : public GatewayTab
{
    Q_OBJECT

public:
    /// `options` must carry a PayPal offer.
    PayPalTab(const PaymentOptions &options, QWidget *parent = nullptr);
    ~PayPalTab() override;

    void setOptions(const PaymentOptions &options) override;
    void pay();

protected:
    void onBusyChanged(bool busy) override;
    bool showFieldErrors() override;

private:
    class PayPalButton;

    PaymentOptions m_options;
    QLabel *m_charge;
    PayPalButton *m_pay;
};
