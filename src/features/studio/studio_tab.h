#pragma once

#include "models/member/studio.h"
#include "widgets/lists/card_list_page.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

/// A tab of the teaching studio: a card list over the studio's home, with its primary action
/// shown only when the home allows what it starts.
class StudioTab : public CardListPage
{
    Q_OBJECT

public:
    [[nodiscard]] QuibButton *newButton() const { return m_button; }

protected:
    /// `onPressed` is what the primary action does.
    StudioTab(const QString &buttonLabel, const QString &buttonIcon,
        std::function<void()> onPressed, QWidget *parent);

    /// Keeps `home` for the forms and shows the button when `allowed`; returns the home kept.
    const StudioHome &follow(const StudioHome &home, bool allowed);
    /// Runs `open` with the home kept (once one has loaded) and reloads the home when it ends:
    /// the forms' changes show once they have closed.
    void openForm(std::function<QCoro::Task<>(const StudioHome &home)> open);

private:
    QuibButton *m_button;
    std::optional<StudioHome> m_home;
};
