#pragma once

#include "features/admin/admin_form_scaffold.h"

#include <QList>
#include <utility>

class FormField;

/// Asks the server for the month's payroll draft; the server works out every deduction. Closes
/// with true once the draft is made; a refusal shows under the fields, the entries kept.
class PreparePayrollScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit PreparePayrollScreen(QWidget *parent = nullptr);

private:
    QCoro::Task<> submit();

    FormField *m_month;
    /// JSON key and field, in the order they are sent.
    QList<std::pair<const char *, FormField *>> m_amounts;
    FormField *m_notes;
};
