#pragma once

#include "models/studio.h"
#include "widgets/card_list_page.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class FloatingButton;

/// A tab of the teaching studio: a card list over the studio's home, with a floating button
/// that shows only when the home allows what it starts, and the list kept clear of it.
class StudioTab : public CardListPage
{
    Q_OBJECT

public:
    [[nodiscard]] FloatingButton *floatingButton() const { return m_button; }

protected:
    StudioTab(const QString &buttonLabel, const QString &buttonIcon, QWidget *parent);

    /// Keeps `home` for the forms and shows the button when `allowed`; returns the home kept.
    const StudioHome &follow(const StudioHome &home, bool allowed);
    /// What the button does.
    void setOnButton(std::function<void()> onPressed);
    /// Runs `open` with the home kept (once one has loaded) and reloads the home when it ends:
    /// the forms' changes show once they have closed.
    void openForm(std::function<QCoro::Task<>(const StudioHome &home)> open);

private:
    FloatingButton *m_button;
    QWidget *m_clearance;
    std::optional<StudioHome> m_home;
};
