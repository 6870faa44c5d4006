#pragma once

#include "features/learning/rooms/live_panel_strip.h"
#include "models/member/live_class.h"
#include "widgets/lists/record_list_model.h"

class CardListView;
class QStackedWidget;

/// The share of a poll option's bar: votes over the total, held between 0 and 1; none while
/// nobody has voted.
[[nodiscard]] qreal livePollShare(qint64 votes, qint64 total);

/// The polls of the class in the feed's order: each question with its options, their votes
/// as bars, and the member's own choice. An option of an open poll votes while nothing runs.
class LivePollPanel : public LivePanel
{
    Q_OBJECT

public:
    explicit LivePollPanel(QWidget *parent = nullptr);

    void setFeed(const LiveRoomFeed &feed) override;
    void setBusy(bool busy) override;

    [[nodiscard]] CardListView *list() const { return m_list; }
    /// Where option `option` of the poll in `row` sits in the list's viewport.
    [[nodiscard]] QRect optionRect(int row, int option) const;

Q_SIGNALS:
    void voteRequested(qint64 pollId, qint64 option);

private:
    class Delegate;

    RecordListModel<LivePoll> m_model;
    CardListView *m_list;
    Delegate *m_delegate;
    QStackedWidget *m_pages = nullptr;
};
