/*
 * Moves the switch at once and sends the change to the server behind it. set() shows the new
 * value, locks the switch and starts the request through actions::run(); success invalidates
 * adminSettingsProvider, and a refusal turns the switch back. After construction m_on and m_busy
 * change only in display(), which keeps them in step with the switch.
 */
#include "features/admin/system/dev_toggle.h"

#include "core/action_runner.h"
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_form_fields.h"
#include "widgets/prompts/notice.h"

#include <QCheckBox>
#include <QVBoxLayout>

DevToggle::DevToggle(bool on, QWidget *parent)
    : QWidget(parent)
    , m_switch(new FeaturedSwitch(
          QStringLiteral("Show error details to admins"),
          QStringLiteral("Signed-in admins see full exceptions. Visitors always see the "
                         "friendly page."),
          on, [this](bool value) { set(value); }, this))
    , m_on(on)
{
    m_switch->toggle()->setObjectName(QStringLiteral("showErrorDetails"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_switch);
}

void DevToggle::display(bool on, bool busy)
{
    m_on = on;
    m_busy = busy;
    m_switch->setValue(on);
    m_switch->setEnabled(!busy);
}

void DevToggle::set(bool on)
{
    // One change at a time: a second one under way would make it unclear which state a refusal
    // should restore.
    if (m_busy) {
        return;
    }
    display(on, true);
    // The coroutine captures the repository and the container but not the widget, so nothing after
    // co_await touches a switch that may be gone.
    actions::run(this,
        [repository = &providers().read(adminSystemRepositoryProvider), container = &providers(),
            on]() -> QCoro::Task<> {
            // A success the switch cannot read is still the server's yes: it reads no reply.
            co_await repository->setDev(on);
            container->invalidate(adminSettingsProvider);
        },
        { .setBusy =
                [this](bool busy) {
                    // The start needs no work, since set() has already locked the switch.
                    // Unlocking shows m_on, not the requested value, and so keeps a state that a
                    // refusal has put back.
                    if (!busy) {
                        display(m_on, false);
                    }
                },
            .onError =
                [this, on](const QString &message, const ApiException *refused) {
                    // Only a refusal leaves the server where it was.
                    if (refused) {
                        // Passing m_busy on leaves the lock as it is, so this works whether it
                        // runs before or after the unlocking.
                        display(!on, m_busy);
                    }
                    showNotice(this, message);
                } });
}
