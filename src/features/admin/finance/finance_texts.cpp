/*
 * Turns shilling amounts into text and colour, typed text back into amounts, and exceptions into
 * the wording that errorLook() hands to the views.
 */
#include "features/admin/finance/finance_texts.h"

#include "core/api_exception.h"
#include "core/format.h"
#include "theme/theme_colors.h"

#include <QLocale>

namespace finance_texts {

QString money(double amount)
{
    return format::tzsSignFirst(amount);
}

QColor plainColor(double amount)
{
    return amount < 0 ? ThemeColors::danger : ThemeColors::onSurface;
}

QColor balanceColor(double amount)
{
    return amount < 0 ? ThemeColors::danger : ThemeColors::success;
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> readAmount(const QString &typed)
{
    // Tested with the commas removed, so "," reads 0 just as "" does.
    if (typed.trimmed().remove(u',').isEmpty()) {
        return 0.0;
    }
    return format::typedNumber(typed);
}

QString failureText(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind the pointer is found. The pointer must not be null:
    // rethrowing a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return formErrorText(&e);
    } catch (...) {
        return formErrorText(nullptr);
    }
}

AsyncValueViewBase::ErrorLook errorLook()
{
    return { .describe = &failureText,
        .color = ThemeColors::dangerText,
        .retryLabel = QStringLiteral("Try again") };
}

} // namespace finance_texts
