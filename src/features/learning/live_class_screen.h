#pragma once

#include "core/action_runner.h"
#include "features/learning/live_class_rules.h"
#include "models/live_class.h"
#include "widgets/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class LearningRepository;
class LiveControlBar;
class LiveMessageView;
class LivePanelStrip;
class LiveParticipantStrip;
class LiveStage;
class MediaRoom;
class Poller;
class QStackedWidget;

/// One live class, full screen on black: it joins the class's media room and keeps the class's
/// side channel current, showing the stage, the participants, the open panel and the controls.
///
/// The room belongs to the screen while the member is in the class. Hanging up (Leave, "Try
/// again", closing the screen) hands it to a task that disconnects and disposes it after the
/// screen may be gone, and tells the server once per join that the member left.
class LiveClassScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFeedInterval { 4000 };

    LiveClassScreen(QString slug, QString title,
        std::chrono::milliseconds feedInterval = kFeedInterval, QWidget *parent = nullptr);
    ~LiveClassScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] bool isInClass() const { return m_room != nullptr; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    [[nodiscard]] const std::optional<QString> &errorText() const { return m_errorText; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<LiveRoomFeed> &feed() const { return m_feed; }
    /// Feed reads sent and not yet answered.
    [[nodiscard]] int feedReadsUnderway() const { return m_feedReadsUnderway; }
    [[nodiscard]] bool isPanelOpen() const { return m_panelOpen; }
    [[nodiscard]] LivePanelTab panelTab() const { return m_panelTab; }
    [[nodiscard]] const std::vector<LiveBoardStroke> &boardStrokes() const
    {
        return m_boardStrokes;
    }
    /// Where the live panels plug in.
    [[nodiscard]] LivePanelStrip *panelStrip() const { return m_panels; }

    // The member's actions, as the control bar and the message's button call them.
    void toggleMicrophone();
    void toggleCamera();
    void toggleShare();
    void toggleHand();
    /// Opens `tab`'s panel, or closes it when it is the open one; then reads the feed.
    void openPanel(LivePanelTab tab);
    void leave();
    void tryAgain();

private:
    QCoro::Task<> join();
    /// Stops the feed, lets go of the room and the leave owed, and returns the task that
    /// releases them; it touches nothing of the screen.
    QCoro::Task<> hangUp();
    QCoro::Task<> loadFeed(bool silent);
    QCoro::Task<> loadBoard();
    void startFeedPolling();
    void dropRoomLinks();
    void toggleDevice(LiveControlKind kind);
    void setBusy(bool busy);
    /// Sets the busy flag around an action; a failure shows `failure`, or the server's own
    /// message when `showServerMessage` and the server sent one.
    [[nodiscard]] actions::Options busyAction(QString failure, bool showServerMessage);
    void onControl(LiveControlKind kind);

    void render();
    void renderMedia();
    void renderControls();
    void renderPanels();

    QString m_slug;
    LearningRepository &m_repo;
    Poller *m_feedPoller;

    std::unique_ptr<MediaRoom> m_room;
    /// A room that is still connecting; the join owns it.
    QPointer<MediaRoom> m_connecting;
    QMetaObject::Connection m_roomChanged;
    QMetaObject::Connection m_roomDropped;
    std::optional<LiveJoinConfig> m_config;
    /// A join request went through and no hang-up has told the server the member left.
    bool m_leaveOwed = false;
    /// Goes up at every hang-up: work begun before it drops what it brings.
    quint64 m_generation = 0;

    std::optional<LiveRoomFeed> m_feed;
    quint64 m_feedReadsSent = 0;
    quint64 m_feedReadApplied = 0;
    int m_feedReadsUnderway = 0;
    std::vector<LiveBoardStroke> m_boardStrokes;

    std::optional<QString> m_errorText;
    bool m_ended = false;
    bool m_busy = false;
    bool m_panelOpen = false;
    bool m_rejoining = false;
    LivePanelTab m_panelTab = LivePanelTab::chat;

    QStackedWidget *m_pages;
    LiveMessageView *m_message;
    QWidget *m_roomView;
    LiveStage *m_stage;
    LiveParticipantStrip *m_strip;
    LivePanelStrip *m_panels;
    LiveControlBar *m_controls;
};
