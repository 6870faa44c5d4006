/*
 * Builds the screens without a parent, so the caller has to take ownership.
 */
#include "app/routes.h"

#include "features/auth/login_screen.h"
#include "features/shell/home_shell.h"

#include <QLabel>

namespace routes {

QWidget *makeLoginScreen()
{
    return new LoginScreen;
}

QWidget *makeHomeShell()
{
    return new HomeShell;
}

} // namespace routes
