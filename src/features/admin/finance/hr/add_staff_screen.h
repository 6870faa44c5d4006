#pragma once

#include "features/admin/admin_form_scaffold.h"
#include "models/admin/finance/finance_hr.h"

#include <optional>

class QComboBox;
class StatusDropdown;
struct StaffDraft;

/// "Add staff": a new member from the directory's choices; the server gives the staff
/// number. Closes with true once added; a refusal shows above the button and keeps the form.
class AddStaffScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AddStaffScreen(StaffDirectory directory, QWidget *parent = nullptr);

    /// What a save sends.
    [[nodiscard]] StaffDraft draft() const;

private:
    QComboBox *pick(const QString &label, const std::vector<IdName> &options,
        std::optional<qint64> &chosen, const QString &name);

    StaffDirectory m_directory;
    std::optional<qint64> m_position;
    std::optional<qint64> m_department;
    std::optional<qint64> m_employmentType;
    QString m_status = QStringLiteral("active");
    std::optional<QString> m_bank;
    FormField *m_bankOther;
};
