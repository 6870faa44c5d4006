#include "features/admin/system/dev_toggle.h"

#include "core/action_runner.h"
#include "data/admin_system_api.h"
#include "features/admin/admin_form_fields.h"
#include "widgets/notice.h"

#include <QCheckBox>
#include <QPointer>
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
    if (m_busy) {
        return;
    }
    display(on, true);
    ProviderContainer *container = &providers();
    QPointer<DevToggle> self(this);
    actions::run(this,
        [container, on]() -> QCoro::Task<> {
            co_await container->read(adminSystemRepositoryProvider).setDev(on);
            container->invalidate(adminSettingsProvider);
        },
        { .setBusy =
                [self](bool busy) {
                    if (self && !busy) {
                        self->display(self->m_on, false);
                    }
                },
            .onError =
                [self, on](const QString &message, const ApiException *) {
                    if (self) {
                        self->display(!on, self->m_busy);
                        showNotice(self, message);
                    }
                } });
}
