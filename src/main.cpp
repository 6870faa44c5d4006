#include "app/zelqa_app.h"
#include "core/app_update.h"
#include "core/config.h"
#include "core/providers/provider_container.h"
#include "theme/app_theme.h"
#include "widgets/brand_logo.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelqa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelqa"));
    QApplication::setDesktopFileName(AppConfig::appId());
    QApplication::setWindowIcon(QIcon(BrandLogo::image()));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::apply(app, AppTheme::light());

    ProviderContainer container;
    ZelqaApp window;
    window.show();
    AppUpdate::scheduleCheck();
    return QApplication::exec();
}
