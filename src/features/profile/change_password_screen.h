#pragma once

#include "widgets/page_scaffold.h"

class FormField;
class QuibButton;

/// Changes the password; the sign-in and its token stay as they are. Closes itself after a
/// successful change.
class ChangePasswordScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ChangePasswordScreen(QWidget *parent = nullptr);
    ~ChangePasswordScreen() override;

private:
    void save();

    FormField *m_current = nullptr;
    FormField *m_password = nullptr;
    FormField *m_confirmation = nullptr;
    QuibButton *m_save = nullptr;
};
