/*
 * Starts the application: time zone and font set-up first, then the application object with its
 * names, locale and theme, then the providers, their wiring and the window. The event loop comes
 * last and its result is the exit code.
 */
#include "app/layer_wiring.h"
#include "app/zelqa_app.h"
#include "core/config.h"
#include "core/date_time.h"
#include "core/providers/provider_container.h"
#include "theme/app_theme.h"
#include "theme/font_files.h"
#include "widgets/media/brand_logo.h"
#include "widgets/pages/drag_scrolling.h"
#include "widgets/prompts/update_prompt.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    keepStartZone();
    font_files::FontListSetUp fontList;
    QApplication app(argc, argv);
    fontList.wait();
    QApplication::setApplicationName(QStringLiteral("Zelqa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelqa"));
    QApplication::setDesktopFileName(AppConfig::appId());
    // A default-constructed QLocale now formats numbers and dates the US English way, whatever the
    // system's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppTheme::apply(app, AppTheme::light());
    drag_scrolling::enableEverywhere();

    // Declared before the window and so destroyed after it: the providers outlive the widgets that
    // may read them.
    ProviderContainer container;
    layer_wiring::installNotices();
    layer_wiring::connectNotifications(container);
    ZelqaApp window;
    window.show();
    // Once the window is on its way: decoding the picture and handing it to the window system
    // is a good part of a start's work.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(BrandLogo::windowIcon()); });
    UpdatePrompt::Options update;
    update.window = &layer_wiring::appWindow;
    UpdatePrompt::scheduleCheck(update);
    return QApplication::exec();
}
