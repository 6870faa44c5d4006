#include "app/routes.h"

#include <QLabel>

namespace routes {

QWidget *makeLoginScreen()
{
    auto *page = new QLabel(QStringLiteral("Sign in"));
    page->setAlignment(Qt::AlignCenter);
    return page;
}

QWidget *makeHomeShell()
{
    auto *page = new QLabel(QStringLiteral("Dashboard"));
    page->setAlignment(Qt::AlignCenter);
    return page;
}

} // namespace routes
