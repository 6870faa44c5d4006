#pragma once

// What every screen of the VPN administration writes and does the same way: amounts in
// cents, dates and times ago, a capitalised word, the page an action belongs to, and the small
// note line.

#include "models/admin/admin_vpn.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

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

/// The page `inside` belongs to (the screen holding a card, not the card): the nearest page of
/// the application, else its window. An action started from a card is owned by it, so it
/// ends though the list rebuilt the card meanwhile.
[[nodiscard]] QWidget *vpnPageOf(QWidget *inside);

/// A small line of plain text in `color`: grey for notes, red for errors.
[[nodiscard]] QLabel *vpnNote(const QString &text, const QColor &color, QWidget *parent = nullptr);
/// vpnNote in grey.
[[nodiscard]] QLabel *vpnNote(const QString &text, QWidget *parent = nullptr);
/// Gives `label` the look of a grey vpnNote.
void vpnStyleNote(QLabel *label);
