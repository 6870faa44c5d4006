/*
 * Lets the sign-in screen open the password reset and the registration page without including
 * either one's header.
 */
#include "features/auth/account_routes.h"

#include "core/action_runner.h"
#include "features/auth/register_screen.h"
#include "features/support/forgot_password_dialog.h"

void showForgotPasswordDialog(QWidget *parent, const QString &email)
{
    actions::run(parent, [parent, email] { return runForgotPassword(parent, email); });
}

QWidget *makeRegisterScreen()
{
    return new RegisterScreen;
}
