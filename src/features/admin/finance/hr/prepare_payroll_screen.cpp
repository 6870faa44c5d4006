/*
 * Collects a month, a set of amounts and notes, and asks the repository to prepare a payroll draft
 * from them. The table kAmounts drives the form: the constructor makes one field per entry and
 * submit() sends them in that order. The amounts are passed on as trimmed text and no total is
 * worked out here. Once the repository answers, its notice goes to closeWith().
 */
#include "features/admin/finance/hr/prepare_payroll_screen.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "theme/hr_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace prepare_payroll_screen {

// The first text is the key that is sent, the second the label before " (TZS)". A new amount needs
// an entry here and nothing else in this code. The entries are string literals, which live as long
// as the program.
const std::pair<const char *, const char *> kAmounts[] = {
    { "transport_allowance", "Transport allowance" },
    { "meal_allowance", "Meal allowance" },
    { "housing_allowance", "Housing allowance" },
    { "overtime_pay", "Overtime" },
    { "bonus_pay", "Bonus" },
    { "insurance_amount", "Insurance / NHIF deduction" },
    { "loan_deductions", "Loan deduction" },
    { "other_deductions", "Other deduction" },
};

} // namespace prepare_payroll_screen

PreparePayrollScreen::PreparePayrollScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Prepare payroll draft"), QStringLiteral("Prepare draft"),
        { .where = FormFrame::Failures::Where::errorSlot }, parent)
{
    setObjectName(QStringLiteral("preparePayrollScreen"));
    QLabel *intro = labels::styled(QStringLiteral("PAYE, NSSF, SDL, WCF and provisions are "
                                                  "calculated automatically. Amounts below apply "
                                                  "to every active staff member."),
        { 13, QFont::Normal, hr::colors::darkGrey });
    intro->setObjectName(QStringLiteral("prepareIntro"));
    addWidget(intro);
    m_month = addField(QStringLiteral("period_month"), QStringLiteral("Payroll month (YYYY-MM)"));
    // Starts with the current month by the local clock; the user can type another.
    m_month->setText(format::serverMonth(QDate::currentDate()));
    for (const auto &[key, label] : prepare_payroll_screen::kAmounts) {
        FormField *field = addField(
            QString::fromLatin1(key), QString::fromLatin1(label) + QStringLiteral(" (TZS)"));
        field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Keeps the bare key pointer without copying its text, which holds because the key is a
        // literal from kAmounts.
        m_amounts.append({ key, field });
    }
    m_notes = addField(QStringLiteral("notes"), QStringLiteral("Notes"));
    placeSubmitInline();
    setOnSave([this] { return submit(); });
}

// Copies all the inputs into the draft before the await, so typing during the request cannot
// change what is sent.
QCoro::Task<> PreparePayrollScreen::submit()
{
    // Guards against the screen being destroyed before the repository answers.
    QPointer<PreparePayrollScreen> self(this);
    PayrollDraft draft { .periodMonth = m_month->text().trimmed(),
        .notes = m_notes->text().trimmed() };
    // Blank amounts are included as empty texts rather than left out or turned into zero.
    for (const auto &[key, field] : m_amounts) {
        draft.amounts.emplace_back(QString::fromLatin1(key), field->text().trimmed());
    }
    FinanceHrRepository &repository = providers().read(financeHrRepositoryProvider);
    // If this throws, the line below is not reached and the screen is not closed from here.
    const QString notice = co_await repository.preparePayroll(std::move(draft));
    closeWith(self.data(), notice, true);
}
