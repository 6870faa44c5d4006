#pragma once

// What every screen of the VPN administration writes and does the same way: amounts in
// cents, dates and times ago, a capitalised word, an action with its notice, the prompt for
// days, the amber error box and the small note line.

#include "core/json_fwd.h"
#include "widgets/banner.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

/// "TZS 12,500" for 1250000 cents in "tzs"; "USD 19.99" for 1999 in "usd": no decimals for
/// shillings, two for every other currency, halves away from zero. Absent cents count as 0; an
/// absent currency leaves the code empty (the text then starts with the blank).
[[nodiscard]] QString vpnMoney(const Json &cents, const Json &currency);

/// The value's text form as an ISO 8601 date or date-time, in local time; nothing when absent
/// or unreadable.
[[nodiscard]] std::optional<QDateTime> vpnParseDate(const Json &value);

/// "5 Mar 2025 14:07", or "5 Mar 2025" without `time`; "—" when there is no date.
[[nodiscard]] QString vpnDate(const Json &value, bool time = true);

/// "3 days ago", "in 1 month", "just now", "in a moment"; `never` when there is no date.
[[nodiscard]] QString vpnAgo(const Json &value, const QString &never = QStringLiteral("never"),
    const QDateTime &now = QDateTime::currentDateTime());

/// The value's text form with its first character in upper case: "android" reads "Android".
[[nodiscard]] QString vpnCap(const Json &value);

/// The value of `key` in `object`, null when absent (or when `object` is no object).
[[nodiscard]] const Json &vpnField(const Json &object, const char *key);

using VpnAction = std::function<QCoro::Task<QString>()>;

/// Runs `action` through the action runner, owned by `from`'s window so its notice shows
/// though `from` (a card) went meanwhile: the text it gives as a notice, then `onDone` (the
/// owner's reload, guarded by that owner); an ApiException's message without `onDone`; any
/// other failure the runner's text. `setBusy` marks `from` while the action runs, so a second
/// tap does not send it twice; it is called only while `from` exists.
void runVpnAction(QWidget *from, VpnAction action, std::function<void()> onDone = {},
    std::function<void(bool)> setBusy = {});

/// Opens the page of customer `customerId` over the application's pages; once it is closed,
/// `onClosed` runs (the opener's reload, which guards its own owner).
void openVpnCustomer(QWidget *from, qint64 customerId, std::function<void()> onClosed);

/// Asks for a number of days from 1 to 3650 in a sheet starting at "30"; nothing when
/// dismissed.
QCoro::Task<std::optional<int>> promptDays(QWidget *context);

/// The server's word about its own trouble, in an amber box the page's width.
class VpnErrorBox : public Banner
{
    Q_OBJECT

public:
    explicit VpnErrorBox(const QString &text, QWidget *parent = nullptr);
};

/// A small line of plain text in `color`: grey for notes, red for errors.
[[nodiscard]] QLabel *vpnNote(const QString &text, const QColor &color, QWidget *parent = nullptr);
/// vpnNote in grey.
[[nodiscard]] QLabel *vpnNote(const QString &text, QWidget *parent = nullptr);
