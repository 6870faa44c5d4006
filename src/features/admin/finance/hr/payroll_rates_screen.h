#pragma once

#include "features/admin/admin_form_scaffold.h"
#include "models/admin/finance/finance_hr.h"

#include <QList>
#include <utility>

class FormField;

/// Edits the statutory rates the server figures payroll with, one field per rate in the order
/// the server gave them. Closes with true once saved; a refusal shows as a notice.
class PayrollRatesScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit PayrollRatesScreen(const PayrollRates &rates, QWidget *parent = nullptr);

    /// What a rate's field starts with: "sdl_min_staff" as a whole count, a whole rate without
    /// a decimal part, any other as its shortest text ("0.6").
    [[nodiscard]] static QString startText(const QString &key, double value);

private:
    QCoro::Task<> save();

    QList<std::pair<QString, FormField *>> m_fields;
};
