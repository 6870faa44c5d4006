/*
 * Turns JSON amounts and dates into display text and starts the actions of the VPN admin screens.
 * vpnDate and vpnAgo both read through vpnParseDate and fall back to a dash or the caller's word
 * when it yields no date, while vpnMoney fails on an amount that is not a number. runVpnAction
 * awaits the action, shows the text it returns as a notice and then calls onDone, with the window
 * as owner. promptDays asks for a day count and checks it against a fixed range.
 */
#include "features/admin/vpn/vpn_common.h"

#include "core/action_runner.h"
#include "core/date_time.h"
#include "core/format.h"
#include "core/json.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/vpn/vpn_customer_screen.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/prompt_dialog.h"

#include <QLabel>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace vpn_common {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
// The hint in promptDays spells this number out as text, so the two have to change together.
constexpr int kMostDays = 3650;

/// Cents as a real; absent counts as 0 and anything but a number fails.
double centsOf(const Json &cents)
{
    if (cents.is_null()) {
        return 0.0;
    }
    if (!cents.is_number()) {
        throw JsonParseError("amount_cents", "expected a number");
    }
    return cents.get<double>();
}

// Adds "s" for every count but 1: 1 gives "1 day", 3 gives "3 days".
QString phrase(qint64 count, const char *unit)
{
    return QString::number(count) + u' ' + QLatin1String(unit)
        + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace vpn_common

QString vpnMoney(const Json &cents, const Json &currency)
{
    const QString code = json::textForm(currency).toLower();
    const double amount = vpn_common::centsOf(cents);
    QString figure;
    // Shillings are rounded after the division: 1250050 cents become 12500.5 and then "12,501".
    if (code == QLatin1String("tzs")) {
        figure = format::grouped(format::roundHalfAwayFromZero(amount / 100.0));
    } else {
        // Rounded in cents, so 19.99 stays 19.99 instead of passing through a real.
        const qint64 rounded = format::roundHalfAwayFromZero(amount);
        // The sign comes off before the split so that the remainder is never negative: -1999 gives
        // 19 and 99, printed as "-19.99". The cents are padded to two digits, so 1905 reads
        // "19.05".
        const qint64 whole = rounded < 0 ? -rounded : rounded;
        figure = (rounded < 0 ? QStringLiteral("-") : QString()) + format::grouped(whole / 100)
            + u'.' + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
    }
    return code.toUpper() + u' ' + figure;
}

std::optional<QDateTime> vpnParseDate(const Json &value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    return readIsoDateTime(json::textForm(value));
}

QString vpnDate(const Json &value, bool time)
{
    const std::optional<QDateTime> at = vpnParseDate(value);
    if (!at) {
        return QStringLiteral("—");
    }
    return format::dateTime(*at, time ? u"d MMM y HH:mm" : u"d MMM y");
}

QString vpnAgo(const Json &value, const QString &never, const QDateTime &now)
{
    using namespace vpn_common;
    const std::optional<QDateTime> at = vpnParseDate(value);
    if (!at) {
        return never;
    }
    // Positive for a moment in the past, negative for one still to come.
    const qint64 difference = at->msecsTo(now);
    const bool future = difference < 0;
    const qint64 span = future ? -difference : difference;
    const qint64 days = span / kDayMs;
    QString text;
    // A year counts as 365 days and a month as 30, remainders dropped: 59 days read "1 month", 364
    // days "12 months", 365 days "1 year".
    if (days >= 365) {
        text = phrase(days / 365, "year");
    } else if (days >= 30) {
        text = phrase(days / 30, "month");
    } else if (days >= 1) {
        text = phrase(days, "day");
    } else if (span >= kHourMs) {
        text = phrase(span / kHourMs, "hour");
    } else if (span >= kMinuteMs) {
        text = phrase(span / kMinuteMs, "minute");
    } else {
        // Under a minute there is no count, so this returns before "in" or "ago" is added.
        return future ? QStringLiteral("in a moment") : QStringLiteral("just now");
    }
    return future ? QStringLiteral("in ") + text : text + QStringLiteral(" ago");
}

QString vpnCap(const Json &value)
{
    QString text = json::textForm(value);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// The result refers into `object` when the key is found and must not be used after `object` is
// gone. A missing key and a value that is no object both give null.
const Json &vpnField(const Json &object, const char *key)
{
    // Static because it is returned by reference; a local would be gone when the caller reads it.
    static const Json absent;
    if (!object.is_object()) {
        return absent;
    }
    const auto found = object.find(key);
    return found == object.end() ? absent : *found;
}

// `from` must not be null, since its window is read at once. `onDone` runs only when the action
// ends without throwing, and it runs even if `from` or the window is gone, so it has to guard what
// it captures.
void runVpnAction(QWidget *from, VpnAction action, std::function<void()> onDone,
    std::function<void(bool)> setBusy)
{
    // The window owns it, so the notice still shows when the card that started it is gone.
    QWidget *window = from->window();
    const QPointer<QWidget> starter(from);
    actions::Options options;
    if (setBusy) {
        // The caller's callback may touch the starter's widgets, so it is skipped once the starter
        // is destroyed.
        options.setBusy = [starter, setBusy](bool busy) {
            if (starter) {
                setBusy(busy);
            }
        };
    }
    const QPointer<QWidget> owner(window);
    actions::run(
        window,
        [owner, action, onDone]() -> QCoro::Task<> {
            const QString text = co_await action();
            if (owner) {
                showNotice(owner, text);
            }
            if (onDone) {
                onDone();
            }
        },
        std::move(options));
}

void openVpnCustomer(QWidget *from, qint64 customerId, std::function<void()> onClosed)
{
    // The flag passed on closing is ignored: `onClosed` runs whatever the page reports.
    openThen(new VpnCustomerScreen(customerId), from->window(), [onClosed](bool) {
        if (onClosed) {
            onClosed();
        }
    });
}

QCoro::Task<std::optional<int>> promptDays(QWidget *context)
{
    prompts::TextQuestion question { .title = QStringLiteral("Add days"),
        .initial = QStringLiteral("30"),
        .hint = QStringLiteral("Days (1 - 3650)"),
        .confirmLabel = QStringLiteral("Add days"),
        .required = true,
        .shape = prompts::Shape::sheet };
    // This pattern still matches empty text, 0 and 9999; `accepts` turns those down, as well as
    // numbers too large for an int.
    question.allowed = QStringLiteral("[0-9]*");
    question.accepts = [](const QString &text) {
        bool ok = false;
        const int days = text.toInt(&ok);
        return ok && days >= 1 && days <= vpn_common::kMostDays;
    };
    const std::optional<QString> answer = co_await prompts::askText(context, std::move(question));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

VpnErrorBox::VpnErrorBox(const QString &text, QWidget *parent)
    : Banner(text, ThemeColors::warningBackground, ThemeColors::warningText, {}, parent)
{
    setObjectName(QStringLiteral("vpnErrorBox"));
}

QLabel *vpnNote(const QString &text, const QColor &color, QWidget *parent)
{
    return labels::styled(text, { 12, QFont::Normal, color }, parent);
}

QLabel *vpnNote(const QString &text, QWidget *parent)
{
    return vpnNote(text, ThemeColors::secondary, parent);
}
