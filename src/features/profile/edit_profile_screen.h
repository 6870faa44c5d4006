#pragma once

#include "widgets/pages/page_scaffold.h"

class FormFrame;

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

    FormFrame *m_form = nullptr;
};
