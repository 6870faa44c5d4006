/*
 * Keeps the latest studio home for a tab and opens forms with it. follow() has to store a home
 * before openForm() does anything, and a closed form invalidates the home provider so that saved
 * changes show.
 */
#include "features/studio/studio_tab.h"

#include "core/action_runner.h"
#include "data/member/studio_repository.h"
#include "widgets/quib/quib_button.h"

StudioTab::StudioTab(const QString &buttonLabel, const QString &buttonIcon,
    std::function<void()> onPressed, QWidget *parent)
    : CardListPage(QString(), parent)
    , m_button(setPrimaryAction(buttonLabel, buttonIcon, std::move(onPressed)))
{
    m_button->hide();
}

const StudioHome &StudioTab::follow(const StudioHome &home, bool allowed)
{
    m_home = home;
    m_button->setVisible(allowed);
    return *m_home;
}

void StudioTab::openForm(std::function<QCoro::Task<>(const StudioHome &home)> open)
{
    if (!m_home) {
        return;
    }
    ProviderContainer *container = &providers();
    // The home is copied into the action, so a reload that replaces m_home does not affect the
    // open form.
    actions::run(this, [open = std::move(open), home = *m_home, container]() -> QCoro::Task<> {
        co_await open(home);
        container->invalidate(studioHomeProvider);
    });
}
