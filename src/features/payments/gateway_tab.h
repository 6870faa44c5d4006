#pragma once

#include "core/api_exception.h"
#include "models/member/gateway_payment.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class ProviderContainer;
class QLabel;

/// What the gateway tabs of the pay-order screen share: starting a payment, following it on
/// the waiting screen, and showing why a start failed (under the fields or in the error box).
class GatewayTab : public QWidget
{
    Q_OBJECT

public:
    using Start = std::function<QCoro::Task<GatewayPayment>()>;

    /// `autoOpen`: the waiting screen opens the payment's page at once (card and PayPal).
    GatewayTab(qint64 orderId, bool autoOpen, QWidget *parent = nullptr);
    ~GatewayTab() override;

    /// Takes fresh options of the order; what the member entered stays.
    virtual void setOptions(const PaymentOptions &options) = 0;

    [[nodiscard]] qint64 orderId() const { return m_orderId; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The text of the error box; empty when it is hidden.
    [[nodiscard]] QString errorText() const;
    /// The first message the last failed start gave for `field`; empty when none.
    [[nodiscard]] QString fieldError(const QString &field) const;

protected:
    /// Lays out the tab: a card with `content`, the error box, then `payButton`.
    void setUp(QWidget *content, QWidget *payButton);
    /// Starts a payment and follows it; a 409 continues with the payment already running.
    void startAndWait(Start start);
    void setErrorText(const QString &text);

    virtual void onBusyChanged(bool busy) = 0;
    /// Shows fieldError() of each of the tab's fields under it (clearing the others); returns
    /// whether any field took a message.
    virtual bool showFieldErrors() = 0;

private:
    static QCoro::Task<> run(QPointer<GatewayTab> self, ProviderContainer *container,
        qint64 orderId, bool autoOpen, Start start);
    void setBusy(bool busy);
    void clearFailure();
    void showFailure(const ApiException &failure);

    qint64 m_orderId;
    bool m_autoOpen;
    bool m_busy = false;
    FieldErrors m_fieldErrors;
    QLabel *m_errorBox = nullptr;
};
