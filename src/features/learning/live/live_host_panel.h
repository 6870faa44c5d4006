#pragma once

#include "core/json_fwd.h"
#include "features/learning/rooms/live_panel_strip.h"
#include "models/member/live_class.h"
#include "widgets/lists/positional_list_model.h"
#include "widgets/lists/record_list_model.h"

#include <functional>

class LiveActionList;
class LiveHostPath;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

/// The options of a new poll: one per line, each trimmed, empty lines left out.
[[nodiscard]] QStringList livePollOptions(const QString &text);

/// The managers' panel: room moderation, the guest link with its waiting room and waiting
/// guests, breakout rooms, and new polls with the open ones to close. It sends nothing itself;
/// every control calls one of the screen's actions. Anybody else sees only a note.
///
/// The breakout count and the two poll fields are the panel's own: they survive feed reads
/// and go back to their first values when the panel leaves the view.
class LiveHostPanel : public LivePanel
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const Json &body)> moderate;
        std::function<void(const LiveHostPath &path, const Json &body)> host;
        std::function<void(const QString &question, const QStringList &options)> createPoll;
        std::function<void(qint64 pollId)> closePoll;
    };

    static constexpr int kFirstBreakoutCount = 2;
    static constexpr int kMinBreakoutCount = 1;
    static constexpr int kMaxBreakoutCount = 20;

    explicit LiveHostPanel(Actions actions, QWidget *parent = nullptr);
    ~LiveHostPanel() override;

    void setFeed(const LiveRoomFeed &feed) override;
    void setBusy(bool busy) override;
    void discardDraft() override;

    [[nodiscard]] int breakoutCount() const { return m_breakoutCount; }

private:
    QWidget *makeModeration();
    QWidget *makeGuests();
    QWidget *makeBreakouts();
    QWidget *makePolls();
    void renderGuests();
    void renderBreakouts();
    void renderBusy();
    void setBreakoutCount(int count);
    void guestSwitched(bool waitingRoom, bool on);

    Actions m_actions;
    std::optional<LiveRoomFeed> m_feed;
    bool m_busy = false;
    int m_breakoutCount = kFirstBreakoutCount;

    QStackedWidget *m_pages;
    // Guests.
    QWidget *m_guests;
    QLabel *m_guestsOff;
    QWidget *m_guestControls;
    QCheckBox *m_linkSwitch;
    QWidget *m_waitingRoomRow;
    QCheckBox *m_waitingRoomSwitch;
    QPushButton *m_copyLink;
    QWidget *m_waitingRow;
    QLabel *m_waitingCount;
    QPushButton *m_admitAll;
    PositionalListModel<LiveGuest> m_waiting;
    LiveActionList *m_waitingList;
    // Breakout rooms.
    QLabel *m_breakoutHeading;
    QPushButton *m_bringBack;
    QWidget *m_breakoutSetup;
    QLabel *m_breakoutLabel;
    QToolButton *m_fewer;
    QToolButton *m_more;
    // Polls.
    QLineEdit *m_question;
    QPlainTextEdit *m_options;
    QPushButton *m_publish;
    RecordListModel<LivePoll> m_openPolls;
    LiveActionList *m_openPollList;
};
