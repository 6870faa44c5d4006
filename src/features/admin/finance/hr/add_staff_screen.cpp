/*
 * Builds the form for a new staff member and sends it on save. Typed text stays in the named form
 * fields until draft() reads it, while picked values are copied into members by the handlers of
 * the combo boxes and the status dropdown. On save, draft() joins both into one StaffDraft, the
 * repository sends it, and its answer goes to closeWith.
 */
#include "features/admin/finance/hr/add_staff_screen.h"

#include "data/admin/finance/admin_finance_hr_repository.h"
#include "theme/hr_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace add_staff_screen {

// Takes its own copy, since replace() changes the string in place. "on_leave" reads "on leave",
// but only as a label: the status that is sent keeps its underscore.
QString spacedWord(QString word)
{
    return word.replace(u'_', u' ');
}

} // namespace add_staff_screen

using namespace add_staff_screen;

AddStaffScreen::AddStaffScreen(StaffDirectory directory, QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Add staff"), QStringLiteral("Save staff"),
        { .where = FormFrame::Failures::Where::errorSlot }, parent)
    , m_directory(std::move(directory))
{
    setObjectName(QStringLiteral("addStaffScreen"));
    QLabel *note = labels::styled(QStringLiteral("Staff number will be ")
            + m_directory.nextStaffNumber + QStringLiteral(" (assigned automatically)."),
        { 13, QFont::Normal, hr::colors::darkGrey });
    note->setObjectName(QStringLiteral("nextStaffNumber"));
    addWidget(new QuibCard(note, 16));

    addField(QStringLiteral("first_name"), QStringLiteral("First name"));
    addField(QStringLiteral("last_name"), QStringLiteral("Last name"));
    addField(QStringLiteral("phone"), QStringLiteral("Phone"))
        ->input()
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addField(QStringLiteral("email"), QStringLiteral("Email"))
        ->input()
        ->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    // Refers to the member, not to the `directory` parameter, which has been moved from by now.
    const StaffOptions &options = m_directory.options;
    pick(QStringLiteral("Position"), options.positions, m_position, QStringLiteral("position"));
    pick(QStringLiteral("Department"), options.departments, m_department,
        QStringLiteral("department"));
    pick(QStringLiteral("Employment type"), options.employmentTypes, m_employmentType,
        QStringLiteral("employmentType"));

    // A status list without "active" still starts there, as an extra first entry.
    QStringList statuses = options.statuses;
    // An empty list gets the default status as its one entry, so there is always something to
    // choose.
    if (statuses.isEmpty()) {
        statuses << m_status;
    }
    auto *status = new StatusDropdown(
        m_status,
        [this](
            const QString &word) { m_status = word.isEmpty() ? QStringLiteral("active") : word; },
        statuses);
    for (const QString &word : std::as_const(statuses)) {
        status->setLabel(word, spacedWord(word));
    }
    // The loop labels only the words in the list. The starting status may not be among them, so it
    // is labelled separately; doing it twice changes nothing.
    status->setLabel(m_status, spacedWord(m_status));
    status->setValue(m_status);
    status->setObjectName(QStringLiteral("staffStatusBox"));
    addInput(QStringLiteral("Status"), status);

    addField(QStringLiteral("basic_salary"), QStringLiteral("Basic salary (TZS)"))
        ->input()
        ->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *bank = new QComboBox;
    bank->setObjectName(QStringLiteral("bank"));
    // "None" is added without item data. The handler below relies on that: an invalid QVariant
    // means no bank, whatever the entry's text says.
    bank->addItem(QStringLiteral("None"));
    for (const QString &name : options.banks) {
        bank->addItem(name, name);
    }
    // The data here is a marker and not a bank's name. It is what the handler compares with to
    // decide whether the name field shows.
    bank->addItem(QStringLiteral("Other (type name)"), QString::fromLatin1(StaffDraft::kOtherBank));
    addInput(QStringLiteral("Bank"), bank);
    m_bankOther = addField(QStringLiteral("bank_name_other"), QStringLiteral("Bank name"));
    m_bankOther->hide();
    // activated fires only when the user picks an entry, not on changes made by code. The box
    // starts at "None" and m_bank starts empty, so the two agree without a first call.
    connect(bank, &QComboBox::activated, this, [this, bank](int index) {
        const QVariant value = bank->itemData(index);
        m_bank = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        // An empty m_bank never equals the marker, so "None" hides the name field just as a listed
        // bank does.
        m_bankOther->setVisible(m_bank == QLatin1String(StaffDraft::kOtherBank));
    });

    addField(QStringLiteral("bank_account_number"), QStringLiteral("Bank account number"));
    addField(QStringLiteral("mobile_money"), QStringLiteral("Mobile money number"))
        ->input()
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    placeSubmitInline();
    setOnSave([this]() -> QCoro::Task<> {
        // The screen may be gone by the time the server answers, so it is watched from before the
        // wait and `this` is not used after it. If addStaff throws, closeWith is never reached and
        // the form stays open with its entries.
        QPointer<AddStaffScreen> self(this);
        StaffDraft sent = draft();
        FinanceHrRepository &repository = providers().read(financeHrRepositoryProvider);
        const QString said = co_await repository.addStaff(std::move(sent));
        closeWith(self.data(), said, true);
    });
}

// Adds a box of choices with "None" first and keeps `chosen` in step with it: the option's id, or
// empty for "None". As with the bank, the missing item data is what marks "None".
QComboBox *AddStaffScreen::pick(const QString &label, const std::vector<IdName> &options,
    std::optional<qint64> &chosen, const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItem(QStringLiteral("None"));
    for (const IdName &option : options) {
        box->addItem(option.name, QVariant::fromValue(option.id));
    }
    // The handler writes through this pointer long after pick() has returned, so `chosen` must be
    // a member of this screen and never a local variable.
    std::optional<qint64> *target = &chosen;
    connect(box, &QComboBox::activated, this, [box, target](int index) {
        const QVariant value = box->itemData(index);
        *target = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    addInput(label, box);
    return box;
}

// The keys must match the names given to addField in the constructor, since the fields are looked
// up by them. Typed values are trimmed, and the salary is passed on as the text that was typed.
StaffDraft AddStaffScreen::draft() const
{
    const auto typed
        = [this](const char *key) { return form().field(QLatin1String(key))->text().trimmed(); };
    return { .firstName = typed("first_name"),
        .lastName = typed("last_name"),
        .phone = typed("phone"),
        .email = typed("email"),
        .basicSalary = typed("basic_salary"),
        .status = m_status,
        .positionId = m_position,
        .departmentId = m_department,
        .employmentTypeId = m_employmentType,
        .bank = m_bank,
        .bankNameOther = typed("bank_name_other"),
        .bankAccountNumber = typed("bank_account_number"),
        .mobileMoney = typed("mobile_money") };
}
