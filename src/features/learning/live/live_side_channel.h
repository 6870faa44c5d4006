#pragma once

#include "core/action_runner.h"
#include "core/json_fwd.h"
#include "features/learning/live/live_board_painter.h"
#include "models/member/live_class.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <optional>

class ApiException;
class LearningRepository;
class LiveHostPath;
class QTimer;

/// The live class's side channel as one screen sees it: the feed read at once and then on a
/// timer, the board's strokes, the pen, and every action of the panels. Each action runs
/// through the action runner, shows its own failure texts and reads the feed again after it.
///
/// Reads overlap and are numbered: a reply (or failure) older than the newest one applied is
/// dropped, and stop() drops every reply still on its way.
class LiveSideChannel : public QObject
{
    Q_OBJECT

public:
    /// What a failed action says; `api` is null for a failure that is not an ApiException.
    using FailureText = std::function<QString(const QString &message, const ApiException *api)>;

    /// Notices and sheets appear over `owner`, which also owns this.
    LiveSideChannel(QWidget *owner, LearningRepository &repo, QString slug,
        std::chrono::milliseconds feedInterval);
    ~LiveSideChannel() override;

    /// Reads the feed at once (its failure shown) and then silently every interval; a tick
    /// does not wait for a slower read.
    void startPolling();
    /// Stops the timer; replies still on their way are dropped. The feed stays.
    void stop();
    [[nodiscard]] bool isPolling() const { return m_polling; }

    QCoro::Task<> loadFeed(bool silent);
    QCoro::Task<> loadBoard();

    [[nodiscard]] const std::optional<LiveRoomFeed> &feed() const { return m_feed; }
    /// Feed reads sent and not yet answered.
    [[nodiscard]] int feedReadsUnderway() const { return m_feedReadsUnderway; }
    [[nodiscard]] const LiveStrokeList &boardStrokes() const { return m_strokes; }
    [[nodiscard]] const QString &penColour() const { return m_penColour; }
    [[nodiscard]] int penWidth() const { return m_penWidth; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isSending() const { return m_sending; }

    /// The screen's one busy flag, set by its media switches too.
    void setBusy(bool busy);
    /// Runner options that hold the busy flag and show `text` for a failure.
    [[nodiscard]] actions::Options busyAction(FailureText text);

    // The member's actions.
    void toggleHand();
    /// Sends the trimmed text as a question or a chat message; nothing for an empty text or
    /// while a send runs. messageSent() follows a success.
    void sendMessage(const QString &text, bool question);
    void vote(qint64 pollId, qint64 option);
    void openMaterial(const LiveMaterial &material);

    // The managers' actions; the server decides whether they are allowed.
    void createPoll(const QString &question, const QStringList &options);
    void closePoll(qint64 pollId);
    /// Shows the server's word (or "Done.") on success, the first field error on failure.
    void host(const LiveHostPath &path);
    void host(const LiveHostPath &path, Json body);
    void moderate(Json body);
    /// Opens the sheet of actions on one person and runs the one chosen.
    void personActions(const LiveParticipant &person);

    // The board.
    /// Posts a stroke of at least two points, then reads the board. Holds no busy flag.
    void addBoardStroke(std::vector<qint64> points);
    void undoBoardStroke();
    void setBoard(
        std::optional<bool> active, std::optional<bool> allCanDraw, std::optional<bool> clear);
    void setPenColour(const QString &colour);
    void setPenWidth(int width);

Q_SIGNALS:
    void feedChanged();
    void boardChanged();
    void busyChanged(bool busy);
    void sendingChanged(bool sending);
    void penChanged();
    void messageSent();

private:
    using ErrorSink = std::function<void(const QString &message, const ApiException *api)>;

    /// Shows `text` of a failure over the owner.
    [[nodiscard]] ErrorSink noticeOf(FailureText text);
    /// Runs `work` as a busy action whose failures read as `text`.
    void runBusy(std::function<QCoro::Task<>()> work, FailureText text);
    void setSending(bool sending);

    QPointer<QWidget> m_owner;
    LearningRepository &m_repo;
    QString m_slug;
    QTimer *m_timer;
    bool m_polling = false;
    /// Goes up at every stop(): reads begun before it drop what they bring.
    quint64 m_generation = 0;

    std::optional<LiveRoomFeed> m_feed;
    quint64 m_feedReadsSent = 0;
    quint64 m_feedReadApplied = 0;
    int m_feedReadsUnderway = 0;

    LiveStrokeList m_strokes;
    quint64 m_boardReadsSent = 0;
    quint64 m_boardReadApplied = 0;
    QString m_penColour;
    int m_penWidth;

    bool m_busy = false;
    bool m_sending = false;
};
