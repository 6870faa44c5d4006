#pragma once

// How every screen of the VPN administration writes amounts in cents, dates, times ago and a
// capitalised word.

#include "models/admin/admin_vpn.h"

#include <QDateTime>
#include <QString>
#include <optional>

/// "TZS 12,500" for 1250000 cents in "tzs"; "USD 19.99" for 1999 in "usd": no decimals for
/// shillings, two for every other currency, halves away from zero. An absent currency leaves
/// the code empty (the text then starts with the blank). Any amount shows in full.
[[nodiscard]] QString vpnMoney(const VpnAmount &amount);

/// `value` rounded half away from zero to a whole number, grouped in threes by commas
/// ("#,##0"), however large; "—" for a value that is no finite number.
[[nodiscard]] QString vpnGrouped(double value);

/// "5 Mar 2025 14:07", or "5 Mar 2025" without `time`; "—" when there is no date.
[[nodiscard]] QString vpnDate(const VpnMoment &value, bool time = true);

/// "3 days ago", "in 1 month", "just now", "in a moment"; `never` when there is no date.
[[nodiscard]] QString vpnAgo(const VpnMoment &value, const QString &never = QStringLiteral("never"),
    const QDateTime &now = QDateTime::currentDateTime());

/// The text with its first character in upper case: "android" reads "Android".
[[nodiscard]] QString vpnCap(QString text);
