#pragma once

#include "core/action_runner.h"
#include "features/learning/rooms/live_class_rules.h"
#include "models/member/live_class.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class LearningRepository;
class LiveBoardPanel;
class LiveComposer;
class LiveControlBar;
class LiveMessagePanel;
class LiveMessageView;
class LivePanelStrip;
class LiveParticipantStrip;
class LiveSideChannel;
class LiveStage;
class MediaRoom;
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
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] const std::optional<LiveRoomFeed> &feed() const;
    /// Feed reads sent and not yet answered.
    [[nodiscard]] int feedReadsUnderway() const;
    [[nodiscard]] bool isPanelOpen() const { return m_panelOpen; }
    [[nodiscard]] LivePanelTab panelTab() const { return m_panelTab; }
    [[nodiscard]] const std::vector<LiveBoardStroke> &boardStrokes() const;
    /// The live panels under the stage.
    [[nodiscard]] LivePanelStrip *panelStrip() const { return m_panels; }
    /// The side channel: the feed, the board and the panels' actions.
    [[nodiscard]] LiveSideChannel *sideChannel() const { return m_side; }
    /// The message field shared by the chat and the questions.
    [[nodiscard]] LiveComposer *composer() const { return m_composer; }

    // The member's actions, as the control bar and the message's button call them.
    void toggleMicrophone();
    void toggleCamera();
    void toggleShare();
    void toggleHand();
    /// Opens `tab`'s panel, or closes it when it is the open one; then reads the feed (and for
    /// the board, the board).
    void openPanel(LivePanelTab tab);
    /// Sends the composer's text as a question from the questions panel, else as chat.
    void sendPanelMessage();
    void leave();
    void tryAgain();

private:
    QCoro::Task<> join();
    /// Stops the feed, lets go of the room and the leave owed, and returns the task that
    /// releases them; it touches nothing of the screen.
    QCoro::Task<> hangUp();
    void dropRoomLinks();
    void toggleDevice(LiveControlKind kind);
    void onControl(LiveControlKind kind);
    /// Makes the panels and ties them to the side channel.
    void makePanels();

    void render();
    void renderMedia();
    void renderControls();
    void renderPanels();

    QString m_slug;
    LearningRepository &m_repo;
    LiveSideChannel *m_side;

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

    std::optional<QString> m_errorText;
    bool m_ended = false;
    bool m_panelOpen = false;
    bool m_rejoining = false;
    LivePanelTab m_panelTab = LivePanelTab::chat;

    QStackedWidget *m_pages;
    LiveMessageView *m_message;
    QWidget *m_roomView;
    LiveStage *m_stage;
    LiveParticipantStrip *m_strip;
    LivePanelStrip *m_panels;
    LiveComposer *m_composer;
    LiveMessagePanel *m_messages;
    LiveBoardPanel *m_board;
    LiveControlBar *m_controls;
};
