/*
 * Runs the live class page: it joins the class through the repository, connects a media room, and
 * shows either a message page or the room with its stage, people, panels and controls. Joining,
 * retrying and leaving go through join() and hangUp(), and the generation number that hangUp()
 * raises lets replies from an earlier stay be recognised and dropped. Once the room is connected,
 * its change signal redraws the media while feed reads, started at once and then by the poller,
 * redraw panels and controls. Member actions go through the action runner, and the switches for
 * devices, sharing and the hand share one busy flag.
 */
#include "features/learning/live_class_screen.h"

#include "app/navigator.h"
#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/media/media_address.h"
#include "core/media/media_room.h"
#include "core/poller.h"
#include "core/providers/provider_container.h"
#include "data/learning_api.h"
#include "features/learning/live_control_bar.h"
#include "features/learning/live_message_view.h"
#include "features/learning/live_panel_strip.h"
#include "features/learning/live_participant_strip.h"
#include "features/learning/live_stage.h"
#include "theme/theme_colors.h"
#include "widgets/notice.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace live_class_screen {

const QString kConnectionText = QStringLiteral(
    "Could not connect to the live class. Check your internet connection and try again.");
const QString kEndedText = QStringLiteral("The class has ended or you were disconnected.");
const QString kJoiningText = QStringLiteral("Joining the class...");
const QString kTryAgain = QStringLiteral("Try again");
const QString kFeedFailure = QStringLiteral("Could not load live class updates.");

// Relay-only mode and the ICE servers come from the join reply, so the server decides how media
// may travel; only the subscription mode is fixed here.
MediaConnectOptions connectOptions(const LiveJoinConfig &config)
{
    MediaConnectOptions options;
    for (const LiveIceServer &server : config.iceServers) {
        options.iceServers << MediaIceServer { server.urls, server.username, server.credential };
    }
    options.relayOnly = config.relayOnly;
    // The screen never subscribes by hand: everyone's tracks come by themselves.
    options.autoSubscribe = true;
    return options;
}

// Only the picture is shared. The microphone is a separate switch and is not touched by sharing.
ScreenShareOptions shareOptions()
{
    ScreenShareOptions options;
    options.captureSize = QSize(1920, 1080);
    options.captureFps = 15;
    options.maxFps = 15;
    options.maxBitrate = 2'500'000;
    options.captureAudio = false;
    return options;
}

// What a failed switch says, by what it was switching to.
QString switchFailure(LiveControlKind kind, bool turningOn)
{
    switch (kind) {
    case LiveControlKind::microphone:
        return turningOn ? QStringLiteral(
                   "Microphone could not be turned on. Allow microphone access for Zelqa.")
                         : QStringLiteral("Microphone could not be turned off.");
    case LiveControlKind::camera:
        return turningOn
            ? QStringLiteral("Camera could not be turned on. Allow camera access for Zelqa.")
            : QStringLiteral("Camera could not be turned off.");
    // Every kind other than microphone and camera reads as screen sharing, so a new switch needs
    // its own case here or it will show the sharing text.
    default:
        return turningOn ? QStringLiteral("Screen sharing could not start. Allow Zelqa to record "
                                          "or cast the screen and try again.")
                         : QStringLiteral("Screen sharing could not be stopped.");
    }
}

// Ends a room the screen has let go of, then tells the server the member left when a join is
// still unanswered by a leave. It may run long after the screen is gone, so it holds all it
// needs and never throws.
QCoro::Task<> release(
    std::unique_ptr<MediaRoom> room, LearningRepository *repo, std::optional<QString> leaveSlug)
{
    // There is no room when the join failed before one was created; only the leave, if owed, is
    // then left to do.
    if (room) {
        try {
            co_await room->disconnectFromRoom();
        } catch (const std::exception &error) {
            zLog() << "leaving the media room failed: " << error.what();
        } catch (...) {
            zLog() << "leaving the media room failed";
        }
        // Disposal has its own try block so that a failed disconnect does not skip it.
        try {
            co_await room->dispose();
        } catch (const std::exception &error) {
            zLog() << "releasing the media room failed: " << error.what();
        } catch (...) {
            zLog() << "releasing the media room failed";
        }
        // Ownership is given up and the deletion left to the event loop, so the room is not
        // destroyed under signals or calls of its own that are still unwinding.
        room.release()->deleteLater();
    }
    if (leaveSlug) {
        // The leave runs in the background, so whoever awaits this release waits for the media
        // room but not for the server's answer.
        actions::runInBackground(QStringLiteral("leaving the class"),
            [repo, slug = *leaveSlug] { return repo->leave(slug); });
    }
}

// A room still connecting when the class is left stops trying; its join then releases it.
void stopConnecting(MediaRoom *room)
{
    if (room) {
        actions::runInBackground(QStringLiteral("stopping a media connection"),
            [room] { return room->disconnectFromRoom(); });
    }
}

// Auto-fill is needed because a plain widget does not paint its own background. Child widgets
// without a palette of their own inherit these colours.
QWidget *blackGround(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ThemeColors::liveBackground);
    palette.setColor(QPalette::WindowText, ThemeColors::onLive);
    widget->setPalette(palette);
    return widget;
}

} // namespace live_class_screen

LiveClassScreen::LiveClassScreen(
    QString slug, QString title, std::chrono::milliseconds feedInterval, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
    , m_repo(providers().read(learningRepositoryProvider))
    , m_feedPoller(new Poller(
          feedInterval, [this] { return loadFeed(true); }, this))
    , m_pages(new QStackedWidget)
    , m_message(new LiveMessageView)
    , m_roomView(new QWidget)
    , m_stage(new LiveStage)
    , m_strip(new LiveParticipantStrip)
    , m_panels(new LivePanelStrip)
    , m_controls(new LiveControlBar)
{
    setObjectName(QStringLiteral("liveClassScreen"));
    setAppBarColors(ThemeColors::liveBackground, ThemeColors::onLive);

    auto *room = new QVBoxLayout(m_roomView);
    room->setContentsMargins(0, 0, 0, 0);
    room->setSpacing(0);
    room->addWidget(m_stage, 1);
    room->addWidget(m_strip);
    room->addWidget(m_panels);
    room->addWidget(m_controls);
    m_panels->hide();

    m_pages->addWidget(m_message);
    m_pages->addWidget(m_roomView);
    // The palette is set on the stack, so the message page and the room page get the same ground.
    setBody(live_class_screen::blackGround(m_pages));

    connect(m_message, &LiveMessageView::actionTriggered, this, &LiveClassScreen::tryAgain);
    connect(m_controls, &LiveControlBar::triggered, this, &LiveClassScreen::onControl);
    connect(m_panels, &LivePanelStrip::closeRequested, this, [this] {
        m_panelOpen = false;
        renderPanels();
        renderControls();
    });

    // This comes last because join() runs up to its first wait inside this call and renders at
    // once, which needs the pages and their widgets in place.
    join();
}

LiveClassScreen::~LiveClassScreen()
{
    // The release outlives the screen; nothing waits for it here.
    hangUp();
}

// Takes the member from the join request to a connected room. The new room stays in a local
// pointer until the connection succeeds and the screen is still on the same generation; otherwise
// the tail of this method releases it. After each wait the screen may be gone or left, so members
// are touched only after current() or self has been checked.
QCoro::Task<> LiveClassScreen::join()
{
    using namespace live_class_screen;
    const QPointer<LiveClassScreen> self(this);
    const quint64 generation = m_generation;
    const auto current = [&self, generation] { return self && self->m_generation == generation; };
    LearningRepository *repo = &m_repo;
    // The slug is copied because the leave at the end may need it after the screen has been
    // destroyed.
    const QString slug = m_slug;

    m_errorText.reset();
    m_ended = false;
    render();

    std::optional<QString> failure;
    std::optional<LiveJoinConfig> config;
    bool joined = false;
    try {
        config = co_await repo->join(slug);
        joined = true;
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        // The server took the join; only its reply could not be read.
        zLog() << "the join reply is unreadable: " << error.what();
        joined = true;
        failure = kConnectionText;
    } catch (...) {
        zLog() << "the join failed";
        failure = kConnectionText;
    }

    // The leave this join owes goes with the screen's next hang-up, or from here when that
    // hang-up has already been.
    bool leaveFromHere = false;
    if (joined) {
        if (current()) {
            m_leaveOwed = true;
        } else {
            leaveFromHere = true;
        }
    }

    std::unique_ptr<MediaRoom> room;
    QMetaObject::Connection dropped;
    if (config && current()) {
        try {
            const std::optional<QString> address = mediaServerAddress(config->serverUrl);
            if (!address) {
                throw MediaRoomError("the media server's address is not a wss or https address");
            }
            room = providers().read(mediaRoomFactoryProvider).createRoom();
            // Set before the wait so that a hang-up during connecting can find the room and stop
            // it, while the local pointer keeps ownership.
            m_connecting = room.get();
            dropped = connect(room.get(), &MediaRoom::disconnected, this, [this] {
                m_ended = true;
                render();
            });
            co_await room->connectToRoom(*address, config->token, connectOptions(*config));
            if (current()) {
                m_connecting = nullptr;
                m_roomDropped = dropped;
                m_roomChanged
                    = connect(room.get(), &MediaRoom::changed, this, &LiveClassScreen::renderMedia);
                m_room = std::move(room);
                m_config = std::move(config);
                // The token has served its purpose once connected; the rest of the config is kept
                // for the controls.
                m_config->token.clear();
                m_stage->attach(*m_room);
                render();
                startFeedPolling();
                // The room now belongs to the screen, so the clean-up below must not run. A
                // connection that succeeds after the class was left falls through to it instead.
                co_return;
            }
        } catch (const std::exception &error) {
            zLog() << "connecting to the class failed: " << error.what();
            failure = kConnectionText;
        } catch (...) {
            zLog() << "connecting to the class failed";
            failure = kConnectionText;
        }
    }

    // Reached on failure or when the class was left meanwhile. If no room was made, the connection
    // handle is empty and disconnecting it does nothing.
    QObject::disconnect(dropped);
    // The comparison protects a newer join: if a retry has already put its own room in
    // m_connecting, that pointer stays.
    if (self && self->m_connecting == room.get()) {
        self->m_connecting = nullptr;
    }
    // A failure is shown only for the current attempt; a late one must not cover the page of a
    // newer join.
    if (current() && failure) {
        m_errorText = failure;
        render();
    }
    co_await release(std::move(room), repo, leaveFromHere ? std::optional(slug) : std::nullopt);
}

// Contains no co_await, so it is an ordinary function: everything up to the return happens during
// the call, and only the release it hands back runs on. The destructor relies on this, since the
// members are let go before they are destroyed. Calling it without a room is fine, as tryAgain()
// does after a failed join.
QCoro::Task<> LiveClassScreen::hangUp()
{
    m_feedPoller->stop();
    // From here on, a join or feed read begun earlier sees a different number. A join started at 3
    // finds 4 after its wait and releases its own room instead of showing it.
    ++m_generation;
    live_class_screen::stopConnecting(m_connecting);
    m_connecting = nullptr;
    // The links go before the room is closed, so the disconnect made here is not taken for a class
    // that ended by itself.
    dropRoomLinks();
    m_stage->detach();
    m_strip->clear();
    std::optional<QString> leave;
    // The flag is read and cleared in one step, so a second hang-up, such as the destructor's
    // after leave(), does not send the leave again.
    if (std::exchange(m_leaveOwed, false)) {
        leave = m_slug;
    }
    return live_class_screen::release(std::move(m_room), &m_repo, std::move(leave));
}

void LiveClassScreen::dropRoomLinks()
{
    QObject::disconnect(m_roomChanged);
    QObject::disconnect(m_roomDropped);
}

// The first read reports its failure to the member; the poller's reads are silent, so a lost
// connection does not bring up a notice at every interval.
void LiveClassScreen::startFeedPolling()
{
    m_feedPoller->stop();
    m_feedPoller->start();
    loadFeed(false);
}

// Reads the feed and shows it only if the generation is unchanged and no later read has been
// applied. With reads 4 and 5 under way, if 5 answers first it is applied, and 4 is then dropped
// because 4 > 5 is false. After a failure the last feed stays on show.
QCoro::Task<> LiveClassScreen::loadFeed(bool silent)
{
    const QPointer<LiveClassScreen> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_feedReadsSent;
    ++m_feedReadsUnderway;
    LearningRepository *repo = &m_repo;
    const QString slug = m_slug;
    std::optional<QString> failure;
    try {
        LiveRoomFeed feed = co_await repo->liveFeed(slug);
        if (self) {
            --m_feedReadsUnderway;
        }
        // Reads overlap: one that left before the newest shown must not undo it.
        if (self && self->m_generation == generation && ticket > self->m_feedReadApplied) {
            m_feedReadApplied = ticket;
            m_feed = std::move(feed);
            renderPanels();
            renderControls();
        }
        co_return;
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        zLog() << "live class updates unreadable: " << error.what();
        failure = live_class_screen::kFeedFailure;
    } catch (...) {
        failure = live_class_screen::kFeedFailure;
    }
    if (self) {
        --m_feedReadsUnderway;
    }
    if (!silent && self) {
        showNotice(self, *failure);
    }
}

// A failed read is only logged, and the strokes read before it are kept.
QCoro::Task<> LiveClassScreen::loadBoard()
{
    const QPointer<LiveClassScreen> self(this);
    const quint64 generation = m_generation;
    LearningRepository *repo = &m_repo;
    const QString slug = m_slug;
    try {
        LiveBoardFeed board = co_await repo->board(slug);
        if (self && self->m_generation == generation) {
            m_boardStrokes = std::move(board.strokes);
        }
    } catch (const std::exception &error) {
        zLog() << "board read failed: " << error.what();
    } catch (...) {
        zLog() << "board read failed";
    }
}

// The server's own message is shown only when the caller allows it and the failure is an
// ApiException; otherwise the fixed text is used. The media switches pass false, since their texts
// tell the member what to allow.
actions::Options LiveClassScreen::busyAction(QString failure, bool showServerMessage)
{
    return { .setBusy = [this](bool busy) { setBusy(busy); },
        .onError =
            [this, failure, showServerMessage](const QString &message, const ApiException *api) {
                showNotice(this, api && showServerMessage ? message : failure);
            } };
}

void LiveClassScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_panels->setBusy(busy);
    renderControls();
}

void LiveClassScreen::toggleDevice(LiveControlKind kind)
{
    if (!m_room || !m_room->localParticipant() || m_busy) {
        return;
    }
    MediaRoom *room = m_room.get();
    const bool microphone = kind == LiveControlKind::microphone;
    // The direction is settled before the action starts, so the request and its failure text agree
    // on whether this was turning on or off.
    const bool turnOn = !(microphone ? room->isMicrophoneEnabled() : room->isCameraEnabled());
    const QString failure = live_class_screen::switchFailure(kind, turnOn);
    actions::run(
        this,
        [room, microphone, turnOn]() -> QCoro::Task<> {
            if (microphone) {
                co_await room->setMicrophoneEnabled(turnOn);
            } else {
                co_await room->setCameraEnabled(turnOn);
            }
        },
        busyAction(failure, false));
}

void LiveClassScreen::toggleMicrophone()
{
    toggleDevice(LiveControlKind::microphone);
}

void LiveClassScreen::toggleCamera()
{
    toggleDevice(LiveControlKind::camera);
}

void LiveClassScreen::toggleShare()
{
    if (!m_room || !m_room->localParticipant() || m_busy) {
        return;
    }
    MediaRoom *room = m_room.get();
    const bool sharing = room->isScreenShareEnabled();
    const QString failure = live_class_screen::switchFailure(LiveControlKind::share, !sharing);
    const QPointer<LiveClassScreen> self(this);
    actions::run(
        this,
        [self, room, sharing]() -> QCoro::Task<> {
            if (sharing) {
                co_await room->stopScreenShare();
                co_return;
            }
            const std::optional<QString> source = co_await room->pickCaptureSource(self.data());
            // The class may have been left while the picker was open.
            if (!source || !self || self->m_room.get() != room) {
                co_return;
            }
            co_await room->startScreenShare(*source, live_class_screen::shareOptions());
        },
        busyAction(failure, false));
}

void LiveClassScreen::toggleHand()
{
    if (m_busy) {
        return;
    }
    // Before the first feed arrives the hand counts as lowered, so the first press raises it.
    const bool raise = !(m_feed && m_feed->handRaised);
    const QPointer<LiveClassScreen> self(this);
    LearningRepository *repo = &m_repo;
    actions::run(
        this,
        [self, repo, slug = m_slug, raise]() -> QCoro::Task<> {
            co_await repo->setHand(slug, raise);
            if (self) {
                // Awaited within the action, so the re-read belongs to it. loadFeed() handles its
                // own failures, so a failed re-read is not reported as a failed hand change.
                co_await self->loadFeed(true);
            }
        },
        busyAction(QStringLiteral("Could not update your hand status."), true));
}

// Choosing the open tab again closes the panel, while another tab switches to it: board pressed
// twice opens and then closes. The feed is read silently either way.
void LiveClassScreen::openPanel(LivePanelTab tab)
{
    if (m_panelOpen && m_panelTab == tab) {
        m_panelOpen = false;
    } else {
        m_panelOpen = true;
        m_panelTab = tab;
    }
    renderPanels();
    renderControls();
    loadFeed(true);
    if (tab == LivePanelTab::board) {
        loadBoard();
    }
}

void LiveClassScreen::leave()
{
    const QPointer<LiveClassScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        co_await self->hangUp();
        // The page is popped only after the room has been released, and self is checked because
        // the screen may have been closed during that wait.
        if (self && hasAppNavigator()) {
            appNavigator().popPage(self);
        }
    });
}

void LiveClassScreen::tryAgain()
{
    // One retry at a time, however often the button is pressed while the hang-up runs.
    if (m_rejoining) {
        return;
    }
    m_rejoining = true;
    const QPointer<LiveClassScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        co_await self->hangUp();
        if (self) {
            // Cleared before join() so the next failure can be retried. Until then join() shows
            // the joining message, which has no button.
            self->m_rejoining = false;
            co_await self->join();
        }
    });
}

void LiveClassScreen::onControl(LiveControlKind kind)
{
    // Kinds that own a panel are handled here, so the switch below sees only the others.
    if (const std::optional<LivePanelTab> tab = panelOf(kind)) {
        openPanel(*tab);
        return;
    }
    switch (kind) {
    case LiveControlKind::microphone:
    case LiveControlKind::camera:
        toggleDevice(kind);
        break;
    case LiveControlKind::share:
        toggleShare();
        break;
    case LiveControlKind::hand:
        toggleHand();
        break;
    case LiveControlKind::leave:
        leave();
        break;
    default:
        break;
    }
}

// The order of the tests matters: an ended class still holds its room until the hang-up, so
// m_ended must come before the room test or the dead room would stay on show. Having no error and
// no room means the join is still running.
void LiveClassScreen::render()
{
    using namespace live_class_screen;
    if (m_ended) {
        m_message->showMessage(kEndedText, kTryAgain, false);
    } else if (m_errorText) {
        m_message->showMessage(*m_errorText, kTryAgain, false);
    } else if (!m_room) {
        m_message->showMessage(kJoiningText, std::nullopt, true);
    } else {
        m_pages->setCurrentWidget(m_roomView);
        renderMedia();
        renderPanels();
        return;
    }
    m_pages->setCurrentWidget(m_message);
}

void LiveClassScreen::renderMedia()
{
    if (!m_room) {
        return;
    }
    const QList<MediaParticipant> remote = m_room->remoteParticipants();
    const std::optional<MediaParticipant> local = m_room->localParticipant();
    m_stage->setTrack(stageTrack(remote, local));
    m_strip->setParticipants(remote, local, *m_room);
    // The controls depend on the room's people and device states, so they are drawn again with
    // each media change.
    renderControls();
}

void LiveClassScreen::renderControls()
{
    if (!m_room) {
        return;
    }
    LiveControlState state;
    // The state points into this screen's own config and feed, so it must not be kept beyond this
    // call. Null means not received yet.
    state.config = m_config ? &*m_config : nullptr;
    state.feed = m_feed ? &*m_feed : nullptr;
    state.microphoneOn = m_room->isMicrophoneEnabled();
    state.cameraOn = m_room->isCameraEnabled();
    state.sharing = m_room->isScreenShareEnabled();
    // The member counts too once the local participant exists: three remote people and the member
    // make 4.
    state.mediaPeople
        = int(m_room->remoteParticipants().size()) + (m_room->localParticipant() ? 1 : 0);
    state.busy = m_busy;
    state.panelOpen = m_panelOpen;
    state.tab = m_panelTab;
    m_controls->setControls(liveControls(state));
}

// Unlike the controls, this needs no room. The feed outlives a hang-up, so after a retry the
// panels show the last one until a new read is applied.
void LiveClassScreen::renderPanels()
{
    m_panels->setVisible(m_panelOpen);
    m_panels->setTab(m_panelTab);
    m_panels->setFeed(m_feed ? &*m_feed : nullptr);
}
