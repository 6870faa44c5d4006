/*
 * Builds the form for one new staff contract and hands the result to the repository. The
 * constructor lays out the inputs and leaves the form locked; chooseStaff() stores the picked id
 * and unlocks it. Saving runs save(), which gathers the inputs into one draft, awaits the
 * repository and passes the text it gets back to closeWith(). The dropdown callback keeps m_status
 * current, so save() reads the members rather than the two boxes.
 */
#include "features/admin/finance/hr/new_contract_screen.h"

#include "data/admin/finance/admin_finance_hr_repository.h"
#include "widgets/forms/form_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace new_contract_screen {

// Both bounds are a 1 January, so the upper one is 2100-01-01 and not the end of that year.
AdminDateBounds contractDays()
{
    return { QDate(NewContractScreen::kFirstYear, 1, 1),
        QDate(NewContractScreen::kLastYear, 1, 1) };
}

// Uses the same parser as save(), so text that passes this rule also yields a number there.
bool isSalary(const QString &typed)
{
    return finance_contracts::salary(typed).has_value();
}

} // namespace new_contract_screen

using namespace new_contract_screen;

NewContractScreen::NewContractScreen(
    std::vector<StaffChoice> staff, QStringList statuses, QWidget *parent)
    : AdminFormScaffold(QStringLiteral("New contract"), QStringLiteral("Save contract"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
    , m_staff(std::move(staff))
{
    setObjectName(QStringLiteral("newContract"));
    m_staffBox = new QComboBox;
    m_staffBox->setObjectName(QStringLiteral("contractStaff"));
    // Reads the member, since the parameter of the constructor has been moved from by now.
    for (const StaffChoice &choice : m_staff) {
        m_staffBox->addItem(choice.name, QVariant::fromValue(choice.id));
    }
    // A QComboBox selects its first item as soon as one is added; -1 undoes that, so nobody is
    // picked by default.
    m_staffBox->setCurrentIndex(-1);
    // activated fires on a user's choice and not on setCurrentIndex(), so setting up the box
    // cannot unlock the form.
    connect(m_staffBox, &QComboBox::activated, this, &NewContractScreen::chooseStaff);
    addInput(QStringLiteral("Staff member"), m_staffBox);

    m_type = addField(QStringLiteral("contract_type"),
        QStringLiteral("Contract type (e.g. Permanent, Fixed term)"));
    m_salary = addField(QStringLiteral("basic_salary"), QStringLiteral("Basic salary (TZS)"),
        { form_rules::check(&isSalary, QStringLiteral("Enter the salary as a number.")) });
    m_salary->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_start = addDateButton(QStringLiteral("Start date"), contractDays());
    m_start->setObjectName(QStringLiteral("contractStart"));
    // The end picker's callback reads this day when it runs, so a later change of the start moves
    // the suggestion too. The term is 365 days, not a calendar year: 2025-01-01 leads to
    // 2026-01-01, but 2024-01-01 leads to 2024-12-31.
    m_start->setDay(QDate::currentDate());
    // The end opens a term after the start; the picker brings that into its range.
    m_end = addDateButton(QStringLiteral("End date"), contractDays(),
        [this](QDate today) { return m_start->day().value_or(today).addDays(kTermDays); },
        { .none = QStringLiteral("Open-ended"), .clearTip = QStringLiteral("Make open-ended") });
    m_end->setObjectName(QStringLiteral("contractEnd"));

    // With no statuses given, the initial m_status becomes the one choice, so the dropdown is not
    // empty.
    if (statuses.isEmpty()) {
        statuses << m_status;
    }
    m_statusBox = new StatusDropdown(
        m_status, [this](const QString &status) { m_status = status; }, statuses);
    m_statusBox->setObjectName(QStringLiteral("contractStatus"));
    // The words as the server sends them, the extra "active" too.
    for (const QString &word : std::as_const(statuses)) {
        m_statusBox->setLabel(word, word);
    }
    m_statusBox->setLabel(m_status, m_status);
    m_statusBox->setValue(m_status);
    addInput(QStringLiteral("Status"), m_statusBox,
        QStringLiteral("An active contract replaces the current one and updates the staff salary "
                       "and position."));

    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes"), 3, 3);

    setOnSave([this] { return save(); });
    // No staff id is set yet; chooseStaff() lifts the lock.
    form().setLocked(true);
}

void NewContractScreen::chooseStaff(int index)
{
    // A negative index means no item, so an earlier choice stays in force.
    if (index < 0) {
        return;
    }
    m_staffId = m_staffBox->itemData(index).toLongLong();
    form().setLocked(false);
}

// Everything is read from the widgets before the await; afterwards the screen is reached through
// the guarded pointer alone.
QCoro::Task<> NewContractScreen::save()
{
    // Turns null if the screen is destroyed while the request is under way, where a plain this
    // would dangle.
    QPointer<NewContractScreen> self(this);
    const std::optional<double> salary = finance_contracts::salary(m_salary->text());
    if (!m_staffId || !salary) {
        co_return; // the rules and the locked button keep this from happening
    }
    // A cleared start falls back to today, while an empty end is passed on as empty and stands for
    // an open-ended contract.
    ContractDraft draft { .staffId = *m_staffId,
        .startDate = m_start->day().value_or(QDate::currentDate()),
        .endDate = m_end->day(),
        .basicSalary = *salary,
        .contractType = m_type->text(),
        .status = m_status,
        .notes = m_notes->text() };
    FinanceHrRepository &repository = providers().read(financeHrRepositoryProvider);
    const QString said = co_await repository.saveContract(std::move(draft));
    closeWith(self.data(), said, true);
}
