/*
 * Turns a plan's raw fields into the words, colours and bar share that the cards and the summary
 * show. The functions keep no state and handle absent values themselves, with a fallback text, an
 * empty string or no share, so callers needn't test first. Amounts take one of two paths: whole
 * shillings for "TZS", up to three decimals for other codes.
 */
#include "features/admin/accounts/ai_plans/plan_texts.h"

#include "core/format.h"
#include "data/admin/admin_accounts_repository.h"
#include "theme/theme_colors.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace plan_texts {
namespace {

constexpr qint64 kLongestPlan = 100000;

QString days(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString decimal(double value)
{
    // Three decimals are written first and spare zeros cut after: 1234.5 gives "1,234.500", then
    // "1,234.5", and 40 gives "40.000", then "40". The test for a point keeps the loop off the
    // zeros of a whole number.
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and is cut to "-0", which shows as plain
    // "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

Badge badgeFor(const VaultAccount &account)
{
    const QString &state = account.planState;
    const std::optional<qint64> &left = account.daysLeft;
    if (state == QLatin1String("expired")) {
        // The days left may be negative once a plan has ended, so -3 reads "Ended 3 days ago".
        return { left ? QStringLiteral("Ended ") + days(std::abs(*left)) + QStringLiteral(" ago")
                      : QStringLiteral("Ended"),
            QuibAppearance::danger, ThemeColors::error };
    }
    if (state == QLatin1String("expiring")) {
        const QString text = !left ? QStringLiteral("Ending soon")
            : *left == 0           ? QStringLiteral("Ends today")
                                   : days(*left) + QStringLiteral(" left");
        return { text, QuibAppearance::warning, ThemeColors::warningText };
    }
    if (state == QLatin1String("active")) {
        return { left ? QString::number(*left) + QStringLiteral(" days left")
                      : QStringLiteral("Running"),
            QuibAppearance::success, ThemeColors::success };
    }
    // Any state not matched above, an empty one included, ends up here, even if the account has an
    // end date.
    return { QStringLiteral("No end date"), QuibAppearance::neutral, ThemeColors::outline };
}

std::optional<double> passedShare(const VaultAccount &account)
{
    if (!account.purchasedAt || !account.expiresAt || !account.daysLeft) {
        return std::nullopt;
    }
    // At least one day, so a plan that ends on the day it was bought, or before it, doesn't divide
    // by zero.
    const qint64 length
        = std::clamp<qint64>(account.purchasedAt->daysTo(*account.expiresAt), 1, kLongestPlan);
    // Bought on 1 June and ending on 1 July makes 30 days; with 12 left the share is 18 / 30 =
    // 0.6. Negative days left count as 0 and give a full bar, and more days than the length give
    // an empty one.
    const qint64 left = std::clamp<qint64>(*account.daysLeft, 0, length);
    return std::clamp(double(length - left) / double(length), 0.0, 1.0);
}

QString day(const std::optional<QDate> &date)
{
    return date ? format::date(*date, u"d MMM y") : QStringLiteral("—");
}

QString amount(const QString &code, double value)
{
    if (code == QLatin1String("TZS")) {
        return code + u' ' + format::grouped(format::roundHalfAwayFromZero(value));
    }
    return code + u' ' + decimal(value);
}

QString planCost(const VaultAccount &account)
{
    if (!account.cost) {
        return {};
    }
    // An absent currency is not equal to "TZS", so it takes the decimal path though the code
    // printed is "TZS": 1500.25 stays "TZS 1,500.25", while a plan kept in "TZS" shows "TZS
    // 1,500".
    const bool shillings = account.costCurrency == QStringLiteral("TZS");
    const QString code = account.costCurrency.value_or(QStringLiteral("TZS"));
    return code + u' '
        + (shillings ? format::grouped(format::roundHalfAwayFromZero(*account.cost))
                     : decimal(*account.cost));
}

QString customers(const VaultAccount &account)
{
    QString text = QString::number(account.users)
        + (account.users == 1 ? QStringLiteral(" customer") : QStringLiteral(" customers"));
    if (account.autoRenew) {
        text += QStringLiteral(" · auto-renew");
    }
    return text;
}

QString paidLine(const AiPlansPage &page)
{
    if (page.costByCurrency.isEmpty()) {
        return {};
    }
    QStringList entries;
    for (const auto &[code, paid] : page.costByCurrency) {
        entries << amount(code, paid);
    }
    return QStringLiteral("Paid for these plans: ") + entries.join(QStringLiteral(" · "));
}

} // namespace plan_texts
