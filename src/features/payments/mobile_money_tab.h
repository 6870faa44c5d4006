#pragma once

#include "features/payments/gateway_tab.h"

#include <optional>

class FormField;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QuibButton;

/// Pays by a push to the member's phone through one of the offered mobile-money gateways.
class MobileMoneyTab : public GatewayTab
{
    Q_OBJECT

public:
    /// `options` must offer at least one mobile gateway.
    MobileMoneyTab(const PaymentOptions &options, QWidget *parent = nullptr);
    ~MobileMoneyTab() override;

    void setOptions(const PaymentOptions &options) override;

    /// The key of the chosen gateway.
    [[nodiscard]] QString chosenGateway() const;
    [[nodiscard]] std::optional<QString> chosenNetwork() const { return m_network; }
    /// What tapping a gateway's chip does: chooses it and clears the chosen network, also when
    /// it was chosen already.
    void chooseGateway(const QString &key);
    void pay();

protected:
    void onBusyChanged(bool busy) override;
    bool showFieldErrors() override;

private:
    [[nodiscard]] const MobileGatewayOption &gateway() const;
    void openActive();
    void renderNotice();
    void renderChips();
    void renderNetworks();

    PaymentOptions m_options;
    QString m_gatewayKey;
    std::optional<QString> m_network;

    QWidget *m_notice;
    QWidget *m_noticeGap;
    QLabel *m_noticeText;
    QWidget *m_chipsBox;
    QHBoxLayout *m_chips;
    QButtonGroup *m_chipGroup;
    QWidget *m_networkBox;
    QComboBox *m_networkChoice;
    QLabel *m_networkError;
    FormField *m_phone;
    QuibButton *m_pay;
};
