/*
 * Sets up the main window around one navigator, which is published app-wide before the first page
 * is made and withdrawn again in the destructor. Closing takes two passes when pages hold leave
 * guards: the first close is refused while they are asked, and their consent sets a one-shot flag
 * that lets a second, queued close through.
 */
#include "app/zelqa_app.h"

#include "app/auth_gate.h"
#include "app/desktop_frame_hook.h"
#include "core/action_runner.h"
#include "widgets/forms/key_activation.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/window_fit.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

ZelqaApp::ZelqaApp(QWidget *parent)
    : QWidget(parent)
    , m_navigator(new Navigator)
{
    setWindowTitle(QStringLiteral("Zelqa"));
    key_activation::install();
    setMinimumSize(360, 560);
    // The size the screens are laid out for, where the screen has room for it.
    window_fit::placeFirstWindow(this, { 1280, 820 });
    setAppNavigator(m_navigator);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameAroundNavigator(m_navigator, this));
    m_navigator->setRoot(new AuthGate);
}

ZelqaApp::~ZelqaApp()
{
    setAppNavigator(nullptr);
}

void ZelqaApp::closeEvent(QCloseEvent *event)
{
    // std::exchange resets the flag as it reads it, so one consent covers one close and a later
    // attempt asks again.
    if (std::exchange(m_pagesLetGo, false) || !m_navigator->hasLeaveGuards()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    QPointer<ZelqaApp> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        const bool letGo = co_await self->m_navigator->mayLeaveAll();
        if (letGo && self) {
            self->m_pagesLetGo = true;
            // Later: this may still run inside the close being refused.
            QMetaObject::invokeMethod(
                self.data(), [window = self.data()] { window->close(); }, Qt::QueuedConnection);
        }
    });
}
