#pragma once

#include "features/admin/admin_form_scaffold.h"

class FormField;

/// "Finance PIN": sets or changes the PIN that unlocks Finance. The server checks every rule;
/// on success the page closes, on a refusal it stays with what was typed.
class AdminFinancePinScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 6;

    explicit AdminFinancePinScreen(QWidget *parent = nullptr);
    ~AdminFinancePinScreen() override;

    [[nodiscard]] FormField *currentField() const { return m_current; }
    [[nodiscard]] FormField *pinField() const { return m_pin; }
    [[nodiscard]] FormField *repeatField() const { return m_repeat; }

private:
    FormField *addPinField(const char *key, const QString &label);
    QCoro::Task<> save();

    FormField *m_current;
    FormField *m_pin;
    FormField *m_repeat;
};
