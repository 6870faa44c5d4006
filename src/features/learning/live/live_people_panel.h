#pragma once

#include "features/learning/rooms/live_panel_strip.h"
#include "models/member/live_class.h"
#include "widgets/lists/positional_list_model.h"

class CardListView;
class QStackedWidget;

/// The people in the class, in the feed's order. To a manager, the row of anyone who is
/// neither the member nor a host opens the actions on that person.
class LivePeoplePanel : public LivePanel
{
    Q_OBJECT

public:
    explicit LivePeoplePanel(QWidget *parent = nullptr);

    void setFeed(const LiveRoomFeed &feed) override;

    [[nodiscard]] CardListView *list() const { return m_list; }
    /// The grey line under a name: "guest" or the role, and the breakout room.
    [[nodiscard]] static QString detailOf(const LiveParticipant &person);
    /// Whether a manager's tap on `person` opens their actions.
    [[nodiscard]] static bool actsOn(const LiveParticipant &person);

Q_SIGNALS:
    void personChosen(const LiveParticipant &person);

private:
    class Delegate;

    PositionalListModel<LiveParticipant> m_model;
    CardListView *m_list;
    Delegate *m_delegate;
    QStackedWidget *m_pages = nullptr;
    bool m_manager = false;
};
