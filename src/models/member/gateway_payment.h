#pragma once

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <vector>

/// A payment through an outside gateway (a mobile-money push, a card or PayPal page), as the
/// server follows it.
struct GatewayPayment
{
    qint64 id = 0;
    qint64 orderId = 0;
    /// The gateway's key; "paypal" for PayPal.
    QString gateway;
    QString label;
    /// Paid on a web page (card, PayPal) rather than approved on the phone.
    bool usesRedirect = false;
    QString status = QStringLiteral("pending");
    QString amountLabel;
    QString reference;
    /// The gateway's or server's reason for a failure.
    std::optional<QString> message;
    /// The number the push went to.
    std::optional<QString> phone;
    /// What the web page charges, often in a foreign currency.
    std::optional<QString> chargedLabel;
    std::optional<QString> redirectUrl;

    [[nodiscard]] bool isPending() const { return status == QLatin1String("pending"); }
    [[nodiscard]] bool isSuccessful() const { return status == QLatin1String("success"); }
    [[nodiscard]] bool isFailed() const { return status == QLatin1String("failed"); }
    /// Not final: a late confirmation may still come.
    [[nodiscard]] bool isExpired() const { return status == QLatin1String("expired"); }
    /// "success" and "failed" end the payment for good.
    [[nodiscard]] bool isFinal() const { return isSuccessful() || isFailed(); }

    [[nodiscard]] static GatewayPayment fromJson(JsonView json);

    friend bool operator==(const GatewayPayment &, const GatewayPayment &) = default;
};

/// One mobile network a mobile-money gateway can push to.
struct NetworkOption
{
    /// Sent on start.
    QString value;
    QString label;

    [[nodiscard]] static NetworkOption fromJson(JsonView json);

    friend bool operator==(const NetworkOption &, const NetworkOption &) = default;
};

/// One mobile-money gateway offered for an order.
struct MobileGatewayOption
{
    /// The gateway's identifier, sent back on start.
    QString key;
    QString label;
    std::vector<NetworkOption> networks;

    [[nodiscard]] static MobileGatewayOption fromJson(JsonView json);

    friend bool operator==(const MobileGatewayOption &, const MobileGatewayOption &) = default;
};

/// What a card or PayPal gateway will charge, usually in a foreign currency.
struct ChargeOffer
{
    double amount = 0;
    QString currency = QStringLiteral("USD");

    /// "USD 12.50": the currency, a blank and the amount with exactly two decimals.
    [[nodiscard]] QString display() const;

    [[nodiscard]] static ChargeOffer fromJson(JsonView json);

    friend bool operator==(const ChargeOffer &, const ChargeOffer &) = default;
};

/// The ways the server lets the member pay one order.
struct PaymentOptions
{
    qint64 orderId = 0;
    QString amountLabel;
    std::vector<MobileGatewayOption> mobile;
    std::optional<ChargeOffer> card;
    std::optional<ChargeOffer> paypal;
    bool manual = false;
    /// The gateway payment already running for this order.
    std::optional<GatewayPayment> active;

    [[nodiscard]] static PaymentOptions fromJson(JsonView json);

    friend bool operator==(const PaymentOptions &, const PaymentOptions &) = default;
};
