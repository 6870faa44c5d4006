#pragma once

#include "widgets/pages/page_scaffold.h"

class FormField;
class FormFrame;

/// "Finance PIN": sets or changes the PIN that unlocks Finance. The server checks every rule;
/// on success the page closes, on a refusal it stays with what was typed.
class AdminFinancePinScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 6;

    explicit AdminFinancePinScreen(QWidget *parent = nullptr);
    ~AdminFinancePinScreen() override;

    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] FormField *currentField() const { return m_current; }
    [[nodiscard]] FormField *pinField() const { return m_pin; }
    [[nodiscard]] FormField *repeatField() const { return m_repeat; }

private:
    void save();

    FormFrame *m_form;
    FormField *m_current;
    FormField *m_pin;
    FormField *m_repeat;
};
