#include "app/zelqa_app.h"
#include "core/config.h"
#include "core/providers/provider_container.h"
#include "theme/app_theme.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelqa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelqa"));
    QApplication::setDesktopFileName(AppConfig::appId());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::apply(app, AppTheme::light());

    ProviderContainer container;
    ZelqaApp window;
    window.show();
    return QApplication::exec();
}
