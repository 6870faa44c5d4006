#pragma once

#include "models/member/gateway_payment.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <chrono>

class Poller;
class QuibCard;
class QVBoxLayout;

/// Follows a started gateway payment until the server reports success or failure: it asks
/// every poll interval and whenever the application becomes active again, never two requests
/// at once. Pops with true after "View my order", false after "Try again"; back gives nothing.
class GatewayWaitScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPollInterval { 4000 };

    /// `autoOpen`: open the payment's page once, right after the screen is first drawn.
    GatewayWaitScreen(GatewayPayment payment, bool autoOpen,
        std::chrono::milliseconds pollInterval = kPollInterval, QWidget *parent = nullptr);
    ~GatewayWaitScreen() override;

    /// The payment as last reported.
    [[nodiscard]] const GatewayPayment &payment() const { return m_payment; }
    [[nodiscard]] bool autoOpen() const { return m_autoOpen; }
    /// Whether the periodic poll still runs (it stops at a final status).
    [[nodiscard]] bool isPolling() const;
    /// Whether a status request waits for its reply.
    [[nodiscard]] bool isAsking() const;

    /// Asks the server once, unless a request runs or the payment is final.
    void poll();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> fetchStatus();
    [[nodiscard]] bool isShown() const;
    void apply(const GatewayPayment &reply);
    void render();
    void openPage();
    void done();
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] QWidget *statusIcon() const;

    GatewayPayment m_initial;
    GatewayPayment m_payment;
    bool m_autoOpen = false;
    bool m_firstShow = true;
    Poller *m_poller;
    QWidget *m_content = nullptr;
    QuibCard *m_card = nullptr;
    QVBoxLayout *m_holder = nullptr;
};
