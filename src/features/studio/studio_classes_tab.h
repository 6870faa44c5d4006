#pragma once

#include "features/studio/studio_cards.h"
#include "features/studio/studio_tab.h"

class CardListView;

/// The studio's "Classes": the user's classes with the actions each allows, and "New class"
/// when the user may host.
class StudioClassesTab : public StudioTab
{
    Q_OBJECT

public:
    explicit StudioClassesTab(QWidget *parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }

    /// What a class's button does.
    void trigger(const StudioRoom &room, studio_cards::RoomAction action);
    /// Runs one class action: on success the studio's home is reloaded and `notice`, when
    /// given, is shown; a failure shows its text. The reply's own words are not shown.
    void act(std::function<QCoro::Task<>()> action, const QString &notice = {});

private:
    void openRoomForm(std::optional<qint64> roomId);
    /// The actions of the class at `at` (else of the current one) as a menu.
    void showActionMenu(CardListView *list, QPoint at);

    bool m_busy = false;
};
