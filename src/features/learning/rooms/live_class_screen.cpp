/*
 * Runs a live class page from joining to hanging up. join() gets a config from the repository,
 * connects a media room with it and hands the room to the screen; after that, room changes redraw
 * stage, strip and controls, while the side channel supplies feed, board and the busy flag.
 * Ownership of the room passes from join() to m_room to release(), which may finish after the
 * screen is gone. Each hang-up raises m_generation, and join() compares it after waiting to learn
 * whether its result is still wanted.
 */
#include "features/learning/rooms/live_class_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/media/media_address.h"
#include "core/media/media_room.h"
#include "core/providers/provider_container.h"
#include "data/member/learning_repository.h"
#include "features/learning/live/live_board_panel.h"
#include "features/learning/live/live_composer.h"
#include "features/learning/live/live_host_panel.h"
#include "features/learning/live/live_materials_panel.h"
#include "features/learning/live/live_message_panel.h"
#include "features/learning/live/live_people_panel.h"
#include "features/learning/live/live_poll_panel.h"
#include "features/learning/live/live_side_channel.h"
#include "features/learning/rooms/live_control_bar.h"
#include "features/learning/rooms/live_message_view.h"
#include "features/learning/rooms/live_panel_strip.h"
#include "features/learning/rooms/live_participant_strip.h"
#include "features/learning/rooms/live_stage.h"
#include "theme/theme_colors.h"
#include "widgets/capture_source_picker.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/notice.h"

#include <QStackedWidget>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace live_class_screen {

// Shown both for a join reply that cannot be read and for a failed media connection; the actual
// cause goes only to the log.
const QString kConnectionText = QStringLiteral(
    "Could not connect to the live class. Check your internet connection and try again.");
const QString kEndedText = QStringLiteral("The class has ended or you were disconnected.");
const QString kJoiningText = QStringLiteral("Joining the class...");
const QString kTryAgain = QStringLiteral("Try again");

// Which ICE servers are used, and whether traffic must go through a relay, comes from the join
// reply and not from the client.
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

// Capture and sending are both held to 15 frames per second, and audio capture is off, so a share
// carries the picture only.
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

// What a failed switch says; turning off that fails says the same.
QString switchFailure(LiveControlKind kind)
{
    switch (kind) {
    case LiveControlKind::microphone:
        return QStringLiteral(
            "Microphone could not be turned on. Allow microphone access for Zelqa.");
    case LiveControlKind::camera:
        return QStringLiteral("Camera could not be turned on. Allow camera access for Zelqa.");
    // Of the other kinds, only share is passed in here.
    default:
        return QStringLiteral("Screen sharing could not start. Allow Zelqa to record or cast the "
                              "screen and try again.");
    }
}

// Ends a room the screen has let go of, then tells the server the member left when a join is
// still unanswered by a leave. It may run long after the screen is gone, so it holds all it
// needs and never throws.
QCoro::Task<> release(
    std::unique_ptr<MediaRoom> room, LearningRepository *repo, std::optional<QString> leaveSlug)
{
    if (room) {
        try {
            co_await room->disconnectFromRoom();
        } catch (const std::exception &error) {
            zLog() << "leaving the media room failed: " << error.what();
        } catch (...) {
            zLog() << "leaving the media room failed";
        }
        // Disposal has its own try block, so a disconnect that throws is logged and the room is
        // still disposed.
        try {
            co_await room->dispose();
        } catch (const std::exception &error) {
            zLog() << "releasing the media room failed: " << error.what();
        } catch (...) {
            zLog() << "releasing the media room failed";
        }
        // Deletion waits for the event loop, because this coroutine may have been resumed from
        // within one of the room's own calls, which must return before the object goes.
        room.release()->deleteLater();
    }
    // Sent after the room is dealt with and not awaited, so whoever waits for release() does not
    // wait for the server's answer. The lambda copies the slug because this frame ends before the
    // request does.
    if (leaveSlug) {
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

// The palette's Window colour is painted only with auto-fill on. Returns the same widget, so the
// call can wrap an argument.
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

// Members are initialized in the order of their declaration: m_side takes m_repo and m_slug, and
// m_messages takes m_composer, so the ones used must stay declared before their users.
LiveClassScreen::LiveClassScreen(
    QString slug, QString title, std::chrono::milliseconds feedInterval, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
    , m_repo(providers().read(learningRepositoryProvider))
    , m_side(new LiveSideChannel(this, m_repo, m_slug, feedInterval))
    , m_pages(new QStackedWidget)
    , m_message(new LiveMessageView)
    , m_roomView(new QWidget)
    , m_stage(new LiveStage)
    , m_strip(new LiveParticipantStrip)
    , m_panels(new LivePanelStrip)
    , m_composer(new LiveComposer)
    , m_messages(new LiveMessagePanel(m_composer))
    , m_board(new LiveBoardPanel)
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
    makePanels();

    m_pages->addWidget(m_message);
    m_pages->addWidget(m_roomView);
    setBody(live_class_screen::blackGround(m_pages));

    connect(m_message, &LiveMessageView::actionTriggered, this, &LiveClassScreen::tryAgain);
    connect(m_controls, &LiveControlBar::triggered, this, &LiveClassScreen::onControl);
    // Closing from the strip keeps m_panelTab and, unlike openPanel(), reads no feed. The controls
    // are redrawn so that the panel's button loses its selected look.
    connect(m_panels, &LivePanelStrip::closeRequested, this, [this] {
        m_panelOpen = false;
        renderPanels();
        renderControls();
    });
    connect(m_side, &LiveSideChannel::feedChanged, this, [this] {
        // Dereferences the feed without a test, so feedChanged may be emitted only while the side
        // channel holds one.
        m_panels->setFeed(&*m_side->feed());
        renderControls();
    });
    connect(m_side, &LiveSideChannel::busyChanged, this, [this](bool busy) {
        m_panels->setBusy(busy);
        renderControls();
    });

    // The coroutine runs at once up to its first wait and renders on the way, so the pages, panels
    // and connections above must exist by now.
    join();
}

// Wires each panel's requests to the side channel and the side channel's changes back to the
// panels. Chat and questions share one message panel and one composer; what tells a question from
// a chat message is the open tab, read in sendPanelMessage().
void LiveClassScreen::makePanels()
{
    LiveSideChannel *side = m_side;
    m_panels->setPanel(LivePanelTab::chat, m_messages);
    m_panels->setPanel(LivePanelTab::questions, m_messages);
    connect(m_composer, &LiveComposer::submitted, this, &LiveClassScreen::sendPanelMessage);
    connect(side, &LiveSideChannel::sendingChanged, m_messages, &LiveMessagePanel::setSending);
    // The composer is cleared on messageSent and not when submitted, so text whose sending fails
    // is still there to send again.
    connect(side, &LiveSideChannel::messageSent, m_composer, &LiveComposer::clear);

    auto *polls = new LivePollPanel;
    m_panels->setPanel(LivePanelTab::polls, polls);
    connect(polls, &LivePollPanel::voteRequested, side, &LiveSideChannel::vote);

    auto *materials = new LiveMaterialsPanel;
    m_panels->setPanel(LivePanelTab::materials, materials);
    connect(materials, &LiveMaterialsPanel::openRequested, side, &LiveSideChannel::openMaterial);

    m_panels->setPanel(LivePanelTab::board, m_board);
    connect(m_board, &LiveBoardPanel::strokeFinished, side, &LiveSideChannel::addBoardStroke);
    connect(m_board, &LiveBoardPanel::undoRequested, side, &LiveSideChannel::undoBoardStroke);
    connect(m_board, &LiveBoardPanel::colourChosen, side, &LiveSideChannel::setPenColour);
    connect(m_board, &LiveBoardPanel::widthChosen, side, &LiveSideChannel::setPenWidth);
    // The three board switches go through one setBoard() call, each passing a value only for its
    // own argument and nullopt for the other two.
    connect(m_board, &LiveBoardPanel::openOrCloseRequested, side,
        [side](bool active) { side->setBoard(active, std::nullopt, std::nullopt); });
    connect(m_board, &LiveBoardPanel::clearRequested, side,
        [side] { side->setBoard(std::nullopt, std::nullopt, true); });
    connect(m_board, &LiveBoardPanel::allDrawRequested, side,
        [side](bool all) { side->setBoard(std::nullopt, all, std::nullopt); });
    // The board is the connection's context object, so Qt drops the connection when the board is
    // destroyed.
    connect(side, &LiveSideChannel::boardChanged, m_board,
        [this, side] { m_board->setStrokes(side->boardStrokes()); });
    connect(side, &LiveSideChannel::penChanged, m_board,
        [this, side] { m_board->setPen(side->penColour(), side->penWidth()); });

    // The host panel takes functions in place of signals. They hold the bare side channel pointer,
    // so the channel has to outlive their use.
    m_panels->setPanel(LivePanelTab::host,
        new LiveHostPanel({ .moderate = [side](const Json &body) { side->moderate(body); },
            .host = [side](const LiveHostPath &path, const Json &body) { side->host(path, body); },
            .createPoll = [side](const QString &question,
                              const QStringList &options) { side->createPoll(question, options); },
            .closePoll = [side](qint64 poll) { side->closePoll(poll); } }));

    auto *people = new LivePeoplePanel;
    m_panels->setPanel(LivePanelTab::people, people);
    connect(people, &LivePeoplePanel::personChosen, side, &LiveSideChannel::personActions);
}

bool LiveClassScreen::isBusy() const
{
    return m_side->isBusy();
}

const std::optional<LiveRoomFeed> &LiveClassScreen::feed() const
{
    return m_side->feed();
}

int LiveClassScreen::feedReadsUnderway() const
{
    return m_side->feedReadsUnderway();
}

const std::vector<LiveBoardStroke> &LiveClassScreen::boardStrokes() const
{
    // The side channel gives its strokes through a pointer, which must not be null when this is
    // called.
    return *m_side->boardStrokes();
}

LiveClassScreen::~LiveClassScreen()
{
    // The release outlives the screen; nothing waits for it here.
    hangUp();
}

// Joins in two waits: the server's join, then the media connection. The screen may be left or
// destroyed during either, so after each one the code asks current() before it uses members.
// Exactly one side ends up with the room: m_room on success, release() at the end on any other
// path.
QCoro::Task<> LiveClassScreen::join()
{
    using namespace live_class_screen;
    const QPointer<LiveClassScreen> self(this);
    const quint64 generation = m_generation;
    const auto current = [&self, generation] { return self && self->m_generation == generation; };
    // Copied to locals because `this` may be gone after a wait, and the release at the end still
    // needs both.
    LearningRepository *repo = &m_repo;
    const QString slug = m_slug;

    // Clears the outcome of an earlier attempt, so that render() falls through to the joining
    // message.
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
        // Without a status the reply was lost on its way, so the server may well have taken
        // the join; a leave then keeps the member out of the people list.
        joined = !error.statusCode().has_value();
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
    // If the class was left while the server answered, no room is created; the release at the end
    // then only sends the leave.
    if (config && current()) {
        try {
            const std::optional<QString> address = mediaServerAddress(config->serverUrl);
            if (!address) {
                // Caught by the handler below, so a bad address ends like a failed connection:
                // logged, with the connection text on screen.
                throw MediaRoomError("the media server's address is not a wss or https address");
            }
            room = providers().read(mediaRoomFactoryProvider).createRoom();
            // The room is still owned by this coroutine; the pointer lets hangUp() reach it and
            // stop the connection attempt.
            m_connecting = room.get();
            // Linked before connecting, so that a drop is noticed from the first moment on.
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
                // The config is kept for the rights that decide the controls. The token has done
                // its work, and a retry gets a new one from its own join.
                m_config->token.clear();
                // Comes after m_room and m_config are set: render() picks the room page by m_room,
                // and renderControls() reads the config.
                render();
                m_side->startPolling();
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

    // Must come before the release, whose disconnect could otherwise emit the signal and show the
    // class as ended. On a path that made no connection this does nothing.
    QObject::disconnect(dropped);
    // A retry may have stored its own connecting room by now, so the pointer is cleared only when
    // it still names this one.
    if (self && self->m_connecting == room.get()) {
        self->m_connecting = nullptr;
    }
    // After a hang-up the failure belongs to an abandoned attempt and is not shown. The leave
    // stays owed after a failed media connection and goes with the next hang-up.
    if (current() && failure) {
        m_errorText = failure;
        render();
    }
    co_await release(std::move(room), repo, leaveFromHere ? std::optional(slug) : std::nullopt);
}

// An ordinary function, not a coroutine: all changes to the screen are done when it returns, and
// the task it returns holds only the moved room, the repository pointer and the slug. That lets
// the destructor drop the task. A second call finds no room and no leave owed, so leaving and then
// destroying the screen tells the server once.
QCoro::Task<> LiveClassScreen::hangUp()
{
    m_side->stop();
    // Makes current() false in a join that is still waiting, so it keeps its room and releases it
    // itself.
    ++m_generation;
    live_class_screen::stopConnecting(m_connecting);
    m_connecting = nullptr;
    dropRoomLinks();
    // Stage and strip let go of the room's tracks before the room is disposed.
    m_stage->setTrack(nullptr);
    m_strip->clear();
    std::optional<QString> leave;
    // Reads and clears the flag in one step, so the leave is sent once for each join.
    if (std::exchange(m_leaveOwed, false)) {
        leave = m_slug;
    }
    // The move leaves m_room null, which makes isInClass() false and turns later renderMedia() and
    // renderControls() calls into no-ops.
    return live_class_screen::release(std::move(m_room), &m_repo, std::move(leave));
}

void LiveClassScreen::dropRoomLinks()
{
    QObject::disconnect(m_roomChanged);
    QObject::disconnect(m_roomDropped);
}

void LiveClassScreen::toggleDevice(LiveControlKind kind)
{
    // Does nothing without a room, before the local participant exists, or while another action
    // runs.
    if (!m_room || !m_room->localParticipant() || m_side->isBusy()) {
        return;
    }
    MediaRoom *room = m_room.get();
    // Whatever is not the microphone is treated as the camera, so callers may pass only those two
    // kinds.
    const bool microphone = kind == LiveControlKind::microphone;
    // The target is fixed at the press, so the action sets a definite state instead of flipping
    // whatever it finds when it runs.
    const bool turnOn = !(microphone ? room->isMicrophoneEnabled() : room->isCameraEnabled());
    const QString failure = live_class_screen::switchFailure(kind);
    actions::run(
        this,
        [room, microphone, turnOn]() -> QCoro::Task<> {
            if (microphone) {
                co_await room->setMicrophoneEnabled(turnOn);
            } else {
                co_await room->setCameraEnabled(turnOn);
            }
        },
        m_side->busyAction([failure](const QString &, const ApiException *) { return failure; }));
}

void LiveClassScreen::toggleMicrophone()
{
    toggleDevice(LiveControlKind::microphone);
}

void LiveClassScreen::toggleCamera()
{
    toggleDevice(LiveControlKind::camera);
}

// Stops a running share, or lets the member pick a source and starts one. The choice between the
// two is made at the press.
void LiveClassScreen::toggleShare()
{
    if (!m_room || !m_room->localParticipant() || m_side->isBusy()) {
        return;
    }
    MediaRoom *room = m_room.get();
    const bool sharing = room->isScreenShareEnabled();
    const QString failure = live_class_screen::switchFailure(LiveControlKind::share);
    const QPointer<LiveClassScreen> self(this);
    actions::run(
        this,
        [self, room, sharing]() -> QCoro::Task<> {
            if (sharing) {
                co_await room->stopScreenShare();
                co_return;
            }
            const std::optional<QString> source = co_await CaptureSourcePicker::ask(
                room->captureSources(CaptureSourcePicker::thumbnailSize()), self.data());
            // The class may have been left while the picker was open.
            if (!source || !self || self->m_room.get() != room) {
                co_return;
            }
            co_await room->startScreenShare(*source, live_class_screen::shareOptions());
        },
        m_side->busyAction([failure](const QString &, const ApiException *) { return failure; }));
}

void LiveClassScreen::toggleHand()
{
    if (!m_side->isBusy()) {
        m_side->toggleHand();
    }
}

void LiveClassScreen::sendPanelMessage()
{
    // The open tab is read when the message is submitted; true marks the text as a question.
    m_side->sendMessage(m_composer->text(), m_panelTab == LivePanelTab::questions);
}

// With Chat open, pressing Q&A switches to the questions and the strip stays open; pressing Chat
// again closes it. The feed is read silently in each case, and the board's strokes whenever its
// button is pressed.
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
    m_side->loadFeed(true);
    if (tab == LivePanelTab::board) {
        m_side->loadBoard();
    }
}

void LiveClassScreen::leave()
{
    const QPointer<LiveClassScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        co_await self->hangUp();
        // The page may have been destroyed while the room was released, so the pointer is tested
        // again before the pop.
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
            // Lowered before the join and not after it: a failed join shows the button again while
            // it is still releasing its room, and a press at that point has to work.
            self->m_rejoining = false;
            co_await self->join();
        }
    });
}

void LiveClassScreen::onControl(LiveControlKind kind)
{
    // Panel buttons are settled here, so the switch below deals only with the kinds that act on
    // the room, the hand or the page.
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

void LiveClassScreen::render()
{
    using namespace live_class_screen;
    // Tested first because m_room is still held after a drop; the room page would otherwise stay
    // up. An error outranks the missing room in the same way, or a failed join would go on saying
    // it is joining.
    if (m_ended) {
        m_message->showMessage(kEndedText, kTryAgain, false);
    } else if (m_errorText) {
        m_message->showMessage(*m_errorText, kTryAgain, false);
    } else if (!m_room) {
        m_message->showMessage(kJoiningText, std::nullopt, true);
    } else {
        m_pages->setCurrentWidget(m_roomView);
        // Also redraws the controls, so they need no call of their own here.
        renderMedia();
        renderPanels();
        return;
    }
    m_pages->setCurrentWidget(m_message);
}

void LiveClassScreen::renderMedia()
{
    // Covers calls that arrive after a hang-up has moved the room away.
    if (!m_room) {
        return;
    }
    const QList<MediaParticipant> remote = m_room->remoteParticipants();
    const std::optional<MediaParticipant> local = m_room->localParticipant();
    m_stage->setTrack(stageTrack(remote, local));
    m_strip->setParticipants(remote, local);
    renderControls();
}

// Gathers config, feed, room and panel state for liveControls(). The side channel can report at
// any time, also before the join is through, so without a room it returns at once.
void LiveClassScreen::renderControls()
{
    if (!m_room) {
        return;
    }
    LiveControlState state;
    // The state borrows the config and the feed by pointer; it lives only for this call, and
    // liveControls() returns its buttons by value.
    state.config = m_config ? &*m_config : nullptr;
    state.feed = m_side->feed() ? &*m_side->feed() : nullptr;
    state.microphoneOn = m_room->isMicrophoneEnabled();
    state.cameraOn = m_room->isCameraEnabled();
    state.sharing = m_room->isScreenShareEnabled();
    // Three remote participants and the local one make 4; the count is shown only until a feed
    // brings its own.
    state.mediaPeople
        = int(m_room->remoteParticipants().size()) + (m_room->localParticipant() ? 1 : 0);
    state.busy = m_side->isBusy();
    state.panelOpen = m_panelOpen;
    state.tab = m_panelTab;
    m_controls->setControls(liveControls(state));
}

void LiveClassScreen::renderPanels()
{
    // A hang-up leaves both values alone, so after a retry the same panel is open again.
    m_panels->showPanel(m_panelOpen, m_panelTab);
}
