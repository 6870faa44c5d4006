#pragma once

#include "widgets/pages/page_scaffold.h"

class FormFrame;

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

    FormFrame *m_form = nullptr;
};
