#pragma once

#include "features/admin/admin_form_scaffold.h"
#include "models/admin/finance/staff_contract.h"

#include <QStringList>
#include <optional>
#include <vector>

class FormField;
class QComboBox;
class StatusDropdown;

/// Records a contract for one of the page's staff; closes with true once saved. An active
/// contract replaces the staff member's current one on the server.
class NewContractScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    NewContractScreen(
        std::vector<StaffChoice> staff, QStringList statuses, QWidget *parent = nullptr);

    /// The days the pickers offer.
    static constexpr int kFirstYear = 2015;
    static constexpr int kLastYear = 2100;
    static constexpr int kTermDays = 365;

    [[nodiscard]] AdminDateButton *startButton() const { return m_start; }
    [[nodiscard]] AdminDateButton *endButton() const { return m_end; }

private:
    QCoro::Task<> save();
    void chooseStaff(int index);

    std::vector<StaffChoice> m_staff;
    std::optional<qint64> m_staffId;
    QString m_status = QStringLiteral("active");
    QComboBox *m_staffBox;
    FormField *m_type;
    FormField *m_salary;
    AdminDateButton *m_start;
    AdminDateButton *m_end;
    StatusDropdown *m_statusBox;
    FormField *m_notes;
};
