/*
 * Keeps the live room's feed and board strokes up to date and sends what the member or host does.
 * A timer rereads the feed between startPolling() and stop(). An action sends its request and then
 * rereads the feed, the board or both, so shown state changes by reading and not by local edits.
 * Reads carry a ticket and a generation, by which late or stopped ones are dropped. Coroutines
 * hold a QPointer to the channel and their own copy of the slug, and test the pointer after a wait
 * before they touch members.
 */
#include "features/learning/live/live_side_channel.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "core/open_external.h"
#include "data/member/learning_repository.h"
#include "features/learning/live/live_board_geometry.h"
#include "features/learning/live/live_person_sheet.h"
#include "widgets/prompts/notice.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace live_side_channel {

using FailureText = LiveSideChannel::FailureText;

const QString kFeedFailure = QStringLiteral("Could not load live class updates.");
const QString kSomethingWrong = QStringLiteral("Something went wrong. Try again.");

/// The server's message, or `fixed` for any other failure.
FailureText serverOr(QString fixed)
{
    // The fixed text is moved into the closure, since the closure is called after this function
    // has returned. A null `api` is what selects it.
    return [fixed = std::move(fixed)](
               const QString &message, const ApiException *api) { return api ? message : fixed; };
}

/// The first message of the first field the server named, else its message; `fixed` for any
/// other failure.
FailureText firstFieldOr(QString fixed)
{
    return [fixed = std::move(fixed)](const QString &, const ApiException *api) {
        return api ? strictFieldError(*api) : fixed;
    };
}

/// A stroke's own id: the time in microseconds, then a random number, both in decimal.
QString strokeUid()
{
    using namespace std::chrono;
    // 1700000000000000 and 42 give "170000000000000042". The random part runs from 0 to 9998
    // without leading zeros, so the length varies. Up to 20 digits can be more than a qint64
    // holds, so the id stays text.
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return QString::number(micros.count())
        + QString::number(QRandomGenerator::global()->bounded(9999));
}

/// The host action a choice of the person sheet sends.
std::pair<LiveHostPath, Json> hostActionFor(const LivePersonChoice &choice, qint64 userId)
{
    // A right switch sends a single key, such as "video" with true, and leaves the other rights
    // out of the body. Muting and turning the camera off share a path and differ by "kind".
    // Removal leaves the switch for the return after it.
    switch (choice.kind) {
    case LivePersonChoice::Kind::right:
        return { LiveHostPath::personRights(userId),
            Json { { choice.right.toStdString(), choice.value } } };
    case LivePersonChoice::Kind::muteMicrophone:
        return { LiveHostPath::mutePerson(userId), Json { { "kind", "audio" } } };
    case LivePersonChoice::Kind::cameraOff:
        return { LiveHostPath::mutePerson(userId), Json { { "kind", "video" } } };
    case LivePersonChoice::Kind::lowerHand:
        return { LiveHostPath::lowerHand(userId), Json::object() };
    case LivePersonChoice::Kind::remove:
        break;
    }
    return { LiveHostPath::removePerson(userId), Json::object() };
}

} // namespace live_side_channel

using live_side_channel::firstFieldOr;
using live_side_channel::serverOr;

// Sets the interval but does not start the timer; startPolling() does that. The repository is not
// owned and running requests use it, so it has to outlive them. m_strokes starts as an empty list
// and not as null, because undoBoardStroke() dereferences it directly.
LiveSideChannel::LiveSideChannel(
    QWidget *owner, LearningRepository &repo, QString slug, std::chrono::milliseconds feedInterval)
    : QObject(owner)
    , m_owner(owner)
    , m_repo(repo)
    , m_slug(std::move(slug))
    , m_timer(new QTimer(this))
    , m_strokes(std::make_shared<const std::vector<LiveBoardStroke>>())
    , m_penColour(live_board::defaultColour())
    , m_penWidth(live_board::kDefaultWidth)
{
    m_timer->setInterval(feedInterval);
    // Reads by the timer are silent, or a lost connection would raise a notice at every tick.
    connect(m_timer, &QTimer::timeout, this, [this] { loadFeed(true); });
}

// A request still waiting is not cancelled here; when it resumes, it finds its QPointer null and
// leaves the members alone.
LiveSideChannel::~LiveSideChannel() = default;

void LiveSideChannel::startPolling()
{
    // Stopping first makes the interval count from now on a repeated call. m_polling has to be set
    // before loadFeed(), which returns at once without it. This first read is not silent, so its
    // failure is shown.
    m_timer->stop();
    m_polling = true;
    loadFeed(false);
    m_timer->start();
}

void LiveSideChannel::stop()
{
    m_timer->stop();
    m_polling = false;
    // Reads under way are not called back; the new generation makes them drop their answer, even
    // if polling starts again before they return. The last feed and strokes stay.
    ++m_generation;
}

QCoro::Task<> LiveSideChannel::loadFeed(bool silent)
{
    if (!m_polling) {
        co_return;
    }
    // These copies are taken before the wait, since the channel may be gone when the answer
    // arrives and its members can then no longer be read.
    const QPointer<LiveSideChannel> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_feedReadsSent;
    ++m_feedReadsUnderway;
    LearningRepository *repo = &m_repo;
    const QString slug = m_slug;

    std::optional<LiveRoomFeed> feed;
    std::optional<QString> failure;
    try {
        feed = co_await repo->liveFeed(slug);
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        zLog() << "live class updates unreadable: " << error.what();
        failure = live_side_channel::kFeedFailure;
    } catch (...) {
        failure = live_side_channel::kFeedFailure;
    }
    if (!self) {
        co_return;
    }
    // Counted down before the checks below, so that a read whose answer is dropped is counted off
    // too.
    --m_feedReadsUnderway;
    // A read that left before the newest one applied says nothing new, not even its failure.
    if (m_generation != generation || ticket <= m_feedReadApplied) {
        // Say reads 4 and 5 are out and 5 answers first: the applied ticket becomes 5 and read 4
        // is dropped. Had 5 failed, the applied ticket would not have moved and 4 could still be
        // used.
        co_return;
    }
    if (feed) {
        m_feedReadApplied = ticket;
        m_feed = std::move(feed);
        Q_EMIT feedChanged();
    } else if (!silent && m_owner) {
        // Without a feed one of the handlers above has set `failure`, so it can be dereferenced.
        showNotice(m_owner, *failure);
    }
}

QCoro::Task<> LiveSideChannel::loadBoard()
{
    if (!m_polling) {
        co_return;
    }
    const QPointer<LiveSideChannel> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_boardReadsSent;
    LearningRepository *repo = &m_repo;
    const QString slug = m_slug;
    try {
        LiveBoardFeed board = co_await repo->board(slug);
        if (self && m_generation == generation && ticket > m_boardReadApplied) {
            m_boardReadApplied = ticket;
            // A new list replaces the old one instead of changing it, so whoever still holds the
            // earlier pointer keeps a complete, unchanging set of strokes.
            m_strokes
                = std::make_shared<const std::vector<LiveBoardStroke>>(std::move(board.strokes));
            Q_EMIT boardChanged();
        }
    } catch (const std::exception &error) {
        // A failed board read is only logged: the last strokes stay and no notice appears.
        zLog() << "board read failed: " << error.what();
    } catch (...) {
        zLog() << "board read failed";
    }
}

void LiveSideChannel::setBusy(bool busy)
{
    // Signals a change only, so setting the same value twice does not stir the listeners.
    if (busy != m_busy) {
        m_busy = busy;
        Q_EMIT busyChanged(busy);
    }
}

// Kept apart from busy: a message under way raises this flag alone, and sendMessage() refuses a
// second message while it is up.
void LiveSideChannel::setSending(bool sending)
{
    if (sending != m_sending) {
        m_sending = sending;
        Q_EMIT sendingChanged(sending);
    }
}

LiveSideChannel::ErrorSink LiveSideChannel::noticeOf(FailureText text)
{
    // An error may arrive after the channel or its owner has gone, so both are tested before the
    // notice is shown.
    return [self = QPointer(this), text = std::move(text)](
               const QString &message, const ApiException *api) {
        if (self && self->m_owner) {
            showNotice(self->m_owner, text(message, api));
        }
    };
}

actions::Options LiveSideChannel::busyAction(FailureText text)
{
    return { .setBusy =
                 [self = QPointer(this)](bool busy) {
                     if (self) {
                         self->setBusy(busy);
                     }
                 },
        .onError = noticeOf(std::move(text)) };
}

void LiveSideChannel::runBusy(std::function<QCoro::Task<>()> work, FailureText text)
{
    // A lambda coroutine reads its captures from the closure and not from its own frame, so the
    // function passed as `work` has to stay alive until its task has ended.
    actions::run(m_owner, std::move(work), busyAction(std::move(text)));
}

void LiveSideChannel::toggleHand()
{
    // Decided from the last feed before anything is sent: a raised hand is lowered, and with no
    // feed yet the hand is raised.
    const bool raise = !(m_feed && m_feed->handRaised);
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, raise]() -> QCoro::Task<> {
            co_await repo->setHand(slug, raise);
            if (self) {
                co_await self->loadFeed(true);
            }
        },
        serverOr(QStringLiteral("Could not update your hand status.")));
}

void LiveSideChannel::sendMessage(const QString &text, bool question)
{
    const QString body = text.trimmed();
    // Blank text, and a second message during the first, are dropped without a notice.
    if (body.isEmpty() || m_sending) {
        return;
    }
    const QPointer<LiveSideChannel> self(this);
    const QString type = question ? QStringLiteral("question") : QStringLiteral("chat");
    actions::run(m_owner,
        [self, repo = &m_repo, slug = m_slug, body, type]() -> QCoro::Task<> {
            co_await repo->sendLiveMessage(slug, body, type);
            if (self) {
                // Emitted once the send has succeeded and before the feed is reread, so listeners
                // need not wait for that read. A failed send throws before this point.
                Q_EMIT self->messageSent();
                co_await self->loadFeed(true);
            }
        },
        { .setBusy =
                [self](bool sending) {
                    if (self) {
                        self->setSending(sending);
                    }
                },
            .onError = noticeOf(serverOr(QStringLiteral("Could not send your message."))) });
}

void LiveSideChannel::vote(qint64 pollId, qint64 option)
{
    // The counts are not touched here; they arrive with the feed read after the vote. A failed
    // vote throws past that read.
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, pollId, option]() -> QCoro::Task<> {
            co_await repo->votePoll(slug, pollId, option);
            if (self) {
                co_await self->loadFeed(true);
            }
        },
        serverOr(QStringLiteral("Could not submit your poll answer.")));
}

void LiveSideChannel::openMaterial(const LiveMaterial &material)
{
    if (!m_owner) {
        return;
    }
    // A missing address and an empty one are treated alike, so openExternal() does not get a blank
    // one.
    if (!material.downloadUrl || material.downloadUrl->isEmpty()) {
        showNotice(m_owner, QStringLiteral("This material is not ready to open."));
    } else if (!openExternal(QUrl(*material.downloadUrl), LinkPolicy::web)) {
        showNotice(m_owner, QStringLiteral("Could not open the material."));
    }
}

void LiveSideChannel::createPoll(const QString &question, const QStringList &options)
{
    // The question and options go out as given, without being trimmed or counted here.
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, question,
            options]() -> QCoro::Task<> {
            co_await repo->createPoll(slug, question, options);
            if (self) {
                co_await self->loadFeed(true);
            }
        },
        serverOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::closePoll(qint64 pollId)
{
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, pollId]() -> QCoro::Task<> {
            co_await repo->closePoll(slug, pollId);
            if (self) {
                co_await self->loadFeed(true);
            }
        },
        serverOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::host(const LiveHostPath &path)
{
    host(path, Json::object());
}

void LiveSideChannel::host(const LiveHostPath &path, Json body)
{
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, path,
            body = std::move(body)]() -> QCoro::Task<> {
            // The server's answer is itself the text for the host, shown before the reread so that
            // it does not wait for it. Failures go through firstFieldOr(), unlike those of the
            // other actions, so an error on a field of the body is shown in its own words.
            const QString said = co_await repo->hostAction(slug, path, body);
            if (self) {
                if (self->m_owner) {
                    showNotice(self->m_owner, said);
                }
                co_await self->loadFeed(true);
            }
        },
        firstFieldOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::moderate(Json body)
{
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug,
            body = std::move(body)]() -> QCoro::Task<> {
            co_await repo->moderateRoom(slug, body);
            if (self) {
                co_await self->loadFeed(true);
            }
        },
        serverOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::personActions(const LiveParticipant &person)
{
    const QPointer<LiveSideChannel> self(this);
    // The person is copied into the task, because the caller's reference may end while the sheet
    // is open. No options are passed, so the channel is not marked busy while the manager decides;
    // host() takes care of that when the request goes out.
    actions::run(m_owner, [self, owner = m_owner, person]() -> QCoro::Task<> {
        const std::optional<LivePersonChoice> choice = co_await askPersonAction(owner, person);
        if (!choice || !self) {
            co_return;
        }
        if (choice->kind == LivePersonChoice::Kind::remove) {
            const bool sure = co_await confirmRemoval(owner, person.name);
            // The confirmation is a second wait, so `self` needs a second test.
            if (!sure || !self) {
                co_return;
            }
        }
        auto [path, body] = live_side_channel::hostActionFor(*choice, person.userId);
        // Starts a run of its own with its own error notice; this task does not wait for it.
        self->host(path, std::move(body));
    });
}

void LiveSideChannel::addBoardStroke(std::vector<qint64> points)
{
    // A tap or a one-point stroke is never sent.
    if (points.size() < 4) {
        // Coordinates lie flat, two to a point, so four numbers make the shortest stroke that is
        // sent, one of two points.
        return;
    }
    const QPointer<LiveSideChannel> self(this);
    // Colour, width and id are fixed at the call, so a pen changed during the request does not
    // alter this stroke. No busy flag is set, so drawing a stroke does not mark the whole channel
    // busy.
    actions::run(m_owner,
        [self, repo = &m_repo, slug = m_slug, colour = m_penColour, width = m_penWidth,
            points = std::move(points), uid = live_side_channel::strokeUid()]() -> QCoro::Task<> {
            co_await repo->addBoardStroke(slug, colour, points, uid, width);
            if (self) {
                co_await self->loadBoard();
            }
        },
        { .setBusy = {}, .onError = noticeOf(serverOr(live_side_channel::kSomethingWrong)) });
}

void LiveSideChannel::undoBoardStroke()
{
    // The target is picked from the feed and strokes held now, with a null pointer standing for a
    // feed not yet read. Its id is copied into the request, so a board read in between does not
    // change what is deleted.
    const std::optional<qint64> target
        = live_board::undoTarget(m_feed ? &*m_feed : nullptr, *m_strokes);
    if (!target) {
        if (m_owner) {
            showNotice(m_owner, QStringLiteral("Nothing to undo on the board."));
        }
        return;
    }
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, id = *target]() -> QCoro::Task<> {
            co_await repo->deleteBoardStroke(slug, id);
            if (self) {
                co_await self->loadBoard();
            }
        },
        serverOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::setBoard(
    std::optional<bool> active, std::optional<bool> allCanDraw, std::optional<bool> clear)
{
    // An empty optional is handed on as empty, which differs from false. Both reads follow, as the
    // call can change the board's settings as well as its strokes; `self` is tested again because
    // the feed read is a wait of its own.
    runBusy(
        [self = QPointer(this), repo = &m_repo, slug = m_slug, active, allCanDraw,
            clear]() -> QCoro::Task<> {
            co_await repo->updateBoard(slug, active, allCanDraw, clear);
            if (self) {
                co_await self->loadFeed(true);
            }
            if (self) {
                co_await self->loadBoard();
            }
        },
        serverOr(live_side_channel::kSomethingWrong));
}

void LiveSideChannel::setPenColour(const QString &colour)
{
    // Nothing is sent; the colour applies from the next stroke on. The signal goes out even when
    // the value is the same, and the width below works alike.
    m_penColour = colour;
    Q_EMIT penChanged();
}

void LiveSideChannel::setPenWidth(int width)
{
    m_penWidth = width;
    Q_EMIT penChanged();
}
