#include "features/studio/studio_tab.h"

#include "core/action_runner.h"
#include "data/studio_api.h"
#include "widgets/floating_button.h"

StudioTab::StudioTab(const QString &buttonLabel, const QString &buttonIcon, QWidget *parent)
    : CardListPage(QString(), parent)
    , m_button(new FloatingButton(buttonLabel, buttonIcon, {}, this))
    , m_clearance(new QWidget)
{
    m_button->hide();
    m_clearance->setFixedHeight(m_button->clearance());
    m_clearance->hide();
    setFooter(m_clearance);
}

const StudioHome &StudioTab::follow(const StudioHome &home, bool allowed)
{
    m_home = home;
    m_button->setVisible(allowed);
    m_clearance->setVisible(allowed);
    return *m_home;
}

void StudioTab::setOnButton(std::function<void()> onPressed)
{
    m_button->setOnPressed(std::move(onPressed));
}

void StudioTab::openForm(std::function<QCoro::Task<>(const StudioHome &home)> open)
{
    if (!m_home) {
        return;
    }
    ProviderContainer *container = &providers();
    actions::run(this, [open = std::move(open), home = *m_home, container]() -> QCoro::Task<> {
        co_await open(home);
        container->invalidate(studioHomeProvider);
    });
}
