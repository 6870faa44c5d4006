/*
 * Waits a while after the call, checks for an update and offers it in a modal dialog whose
 * "Update" button opens the offer's link. scheduleCheck() lets one check through per process;
 * run() then awaits the check, builds the dialog with create() and awaits its answer. The window
 * comes from a callback, asked after each of the two waits, because it may be hidden or gone by
 * then; without a visible one run() ends quietly.
 */
#include "widgets/prompts/update_prompt.h"

#include "core/config.h"
#include "core/open_external.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/window_fit.h"
#include "widgets/prompts/await_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace update_prompt {

bool g_scheduled = false;

/// The window the prompt rises over, while it is on screen.
QWidget *shownWindow(const UpdatePrompt::Options &options)
{
    QWidget *window = options.window ? options.window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

} // namespace update_prompt

bool UpdatePrompt::scheduleCheck(Options options)
{
    // Stays set even when the check fails or finds nothing, so later calls return false and start
    // no timer.
    if (update_prompt::g_scheduled) {
        return false;
    }
    update_prompt::g_scheduled = true;
    // Copied out first: the options are moved into the lambda within the same call, and C++ does
    // not fix the order in which arguments are evaluated.
    const auto delay = options.delay;
    // run() takes the options by value, so its coroutine keeps its own copy after the timer's
    // lambda is gone.
    QTimer::singleShot(delay, [options = std::move(options)] { run(options); });
    return true;
}

QDialog *UpdatePrompt::create(const UpdateOffer &offer, QWidget *parent)
{
    const QString title
        = QStringLiteral("Zelqa ") + offer.version + QStringLiteral(" is available");

    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("updatePrompt"));
    dialog->setWindowTitle(title);
    dialog->setModal(true);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    // Everything but the buttons scrolls when the window is too low for it.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *icon = new QLabel(body);
    icon->setPixmap(Icons::pixmap(
        QStringLiteral("system_update"), ThemeColors::primary, 24, dialog->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto *heading = new QLabel(title, body);
    heading->setObjectName(QStringLiteral("updateTitle"));
    // The version comes with the offer, so it is shown literally and not read as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignHCenter);
    AppTheme::setTextRole(heading, AppTheme::TextRole::headlineSmall);
    column->addWidget(heading);

    auto *message = new QLabel(QStringLiteral("You have ") + AppConfig::version()
            + QStringLiteral(". Update now to get the newest features and fixes.\n\n")
            + QStringLiteral("Toleo jipya la Zelqa (") + offer.version
            + QStringLiteral(") lipo. Sasisha sasa."),
        body);
    message->setObjectName(QStringLiteral("updateMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(320);
    AppTheme::setTextRole(message, AppTheme::TextRole::bodyMedium);
    column->addWidget(message);
    column->addStretch(1);
    layout->addWidget(new window_fit::ScrollingBody(body, dialog), 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *later = new QPushButton(QStringLiteral("Later"), dialog);
    later->setProperty("variant", QStringLiteral("text"));
    // Buttons in a QDialog are auto-default, so Enter would press "Later" while it has the focus;
    // without that, Enter goes to "Update".
    later->setAutoDefault(false);
    auto *update = new QPushButton(QStringLiteral("Update"), dialog);
    update->setDefault(true);
    buttons->addWidget(later);
    buttons->addWidget(update);
    layout->addLayout(buttons);

    QObject::connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(update, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

QCoro::Task<> UpdatePrompt::run(Options options)
{
    try {
        std::optional<UpdateOffer> offer = co_await AppUpdate::check(options.check);
        QWidget *window = offer ? update_prompt::shownWindow(options) : nullptr;
        if (!window) {
            co_return;
        }
        // The window owns the dialog and may delete it during the wait, hence the guarded pointer
        // and the test before deleteLater().
        QPointer<QDialog> dialog = create(*offer, window);
        const int answer = co_await awaitDialog(dialog.data());
        if (dialog) {
            dialog->deleteLater();
        }
        if (answer == QDialog::Accepted && update_prompt::shownWindow(options)) {
            openExternal(offer->url);
        }
    } catch (...) {
        // Silent by design: the next start asks again.
    }
}
