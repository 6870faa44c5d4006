/*
 * Keeps one page on show for the sign-in status. The constructor subscribes to the status and
 * shows the first page itself; each later change comes back to showStatus, which builds the new
 * page before dropping the old.
 */
#include "app/auth_gate.h"

#include "app/routes.h"
#include "features/auth/auth_controller.h"
#include "widgets/pages/navigator.h"
#include "widgets/spinner.h"

AuthGate::AuthGate(QWidget *parent)
    : QStackedWidget(parent)
{
    m_status = providers().select(
        authControllerProvider, [](const AuthState &s) { return s.status; },
        [this](AuthStatus) { showStatus(); });
    showStatus();
}

void AuthGate::showStatus()
{
    // Read afresh, so the first call and the later changes share one path.
    const AuthStatus status = providers().read(authControllerProvider).state().status;
    QWidget *next = nullptr;
    switch (status) {
    case AuthStatus::unknown:
        next = makeSpinnerPage();
        break;
    case AuthStatus::authenticated:
        next = routes::makeHomeShell();
        break;
    case AuthStatus::unauthenticated:
        // Pages pushed over the shell go too, so the sign-in screen (and why) is seen.
        if (hasAppNavigator()) {
            appNavigator().popToFirst();
        }
        next = routes::makeLoginScreen();
        break;
    }
    // The new page is in front before the old one leaves, so the stack never shows empty.
    addWidget(next);
    setCurrentWidget(next);
    if (m_page) {
        removeWidget(m_page);
        // Deferred, as the change may have started in this page's own code.
        m_page->deleteLater();
    }
    m_page = next;
}
