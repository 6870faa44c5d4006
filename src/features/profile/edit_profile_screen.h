#pragma once

#include "widgets/page_scaffold.h"

class FormField;
class QuibButton;

/// Changes the member's name and e-mail; filled once from the signed-in user. Closes itself
/// after a successful save, when the session controller has reloaded the user.
class EditProfileScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit EditProfileScreen(QWidget *parent = nullptr);
    ~EditProfileScreen() override;

private:
    void save();

    FormField *m_name = nullptr;
    FormField *m_email = nullptr;
    QuibButton *m_save = nullptr;
};
