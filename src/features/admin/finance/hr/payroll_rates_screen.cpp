/*
 * Shows one text field per rate and sends the texts back under the same keys. The constructor
 * fills each field through startText() and records the key and field in m_fields, which save()
 * walks in the same order to build the draft. The values are not turned back into numbers here;
 * they travel as trimmed text. The repository's reply goes to closeWith().
 */
#include "features/admin/finance/hr/payroll_rates_screen.h"

#include "data/admin/finance/admin_finance_hr_repository.h"
#include "theme/hr_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace payroll_rates_screen {

// Looks the key up in a fixed table by exact match. A key that is not in the table is its own
// label, so a rate unknown to this screen can still be shown and edited.
QString labelOf(const QString &key)
{
    static const std::pair<const char *, const char *> labels[] = {
        { "nssf_employee", "NSSF (staff) %" },
        { "nssf_employer", "NSSF (employer) %" },
        { "sdl", "SDL %" },
        { "sdl_min_staff", "SDL from staff count" },
        { "wcf", "WCF %" },
        { "leave_provision", "Leave provision %" },
        { "severance_provision", "Severance provision %" },
        { "gratuity_provision", "Gratuity provision %" },
    };
    for (const auto &[known, label] : labels) {
        if (key == QLatin1String(known)) {
            return QString::fromLatin1(label);
        }
    }
    return key;
}

} // namespace payroll_rates_screen

PayrollRatesScreen::PayrollRatesScreen(const PayrollRates &rates, QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Statutory rates"), QStringLiteral("Save rates"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
{
    setObjectName(QStringLiteral("payrollRatesScreen"));
    addWidget(labels::styled(
        QStringLiteral("Tanzania mainland defaults. Change them only if the law changes."),
        { 13, QFont::Normal, hr::colors::grey }));
    for (const auto &[key, value] : rates) {
        FormField *field = addField(key, payroll_rates_screen::labelOf(key));
        field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setText(startText(key, value));
        // save() has just this list to tell which key a field belongs to.
        m_fields.append({ key, field });
    }
    placeSubmitInline();
    setOnSave([this] { return save(); });
}

// The staff count is cut, not rounded: 10.7 starts as "10". For the other keys 10.0 gives "10" and
// 0.6 gives "0.6". NaN and infinity skip the whole-number paths and are written as
// QString::number() spells them.
QString PayrollRatesScreen::startText(const QString &key, double value)
{
    if (key == QLatin1String("sdl_min_staff")) {
        // Written from the double itself: a count too large for an integer stays readable.
        // Adding 0.0 turns a truncated -0.4 into 0, not "-0".
        return std::isfinite(value) ? QString::number(std::trunc(value) + 0.0, 'f', 0)
                                    : QString::number(value);
    }
    // The limit of 1e15 keeps the cast to qint64 in range, and the finite test comes first because
    // NaN or infinity could not be cast at all.
    const bool whole = std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15;
    return whole ? QString::number(qint64(value))
                 : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QCoro::Task<> PayrollRatesScreen::save()
{
    // The user may leave while the request runs; this pointer is then null instead of dangling.
    QPointer<PayrollRatesScreen> self(this);
    RatesDraft draft;
    // A field left blank is still sent, as an empty text, so the draft has an entry for each rate
    // that was shown.
    for (const auto &[key, field] : m_fields) {
        draft.rates.emplace_back(key, field->text().trimmed());
    }
    FinanceHrRepository &repository = providers().read(financeHrRepositoryProvider);
    const QString notice = co_await repository.saveRates(std::move(draft));
    closeWith(self.data(), notice, true);
}
