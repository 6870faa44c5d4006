#pragma once

// The live class's side channel: how to enter the media room and the room's state on the
// platform (chat, questions, people, polls, materials, guests, breakouts and the board). The
// replies come without a "data" envelope. As the other learning records: a present value of
// the wrong JSON type fails the parse, booleans included, and missing values take defaults.

#include "core/json_fwd.h"
#include "models/member/learning.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

/// One ICE server of the media connection.
struct LiveIceServer
{
    /// A list gives one address per element; any other value one address, its text form.
    QStringList urls;
    std::optional<QString> username;
    std::optional<QString> credential;

    [[nodiscard]] static LiveIceServer fromJson(JsonView json);

    friend bool operator==(const LiveIceServer &, const LiveIceServer &) = default;
};

/// The "config" of a join reply: how to enter the media room and what the member may publish.
struct LiveJoinConfig
{
    QString serverUrl;
    /// For this connection only: never shown, logged or stored.
    QString token;
    std::vector<LiveIceServer> iceServers;
    /// Only the text "relay" asks for relays alone.
    bool relayOnly = false;
    bool mayPublishAudio = false;
    bool mayPublishVideo = false;
    /// The feed's own right takes over once a feed is known.
    bool mayShareScreen = false;
    bool moderator = false;

    [[nodiscard]] static LiveJoinConfig fromJson(JsonView json);

    friend bool operator==(const LiveJoinConfig &, const LiveJoinConfig &) = default;
};

/// One chat message or question.
struct LiveRoomMessage
{
    QString type;
    QString body;
    LiveRoomUser user;
    bool isHost = false;
    bool isAnswered = false;

    [[nodiscard]] bool isQuestion() const { return type == u"question"; }
    [[nodiscard]] static LiveRoomMessage fromJson(JsonView json);

    friend bool operator==(const LiveRoomMessage &, const LiveRoomMessage &) = default;
};

/// What one person may do; a right is granted only by JSON true.
struct LiveRights
{
    bool audio = false;
    bool video = false;
    bool screen = false;

    friend bool operator==(const LiveRights &, const LiveRights &) = default;
};

/// One person in the class.
struct LiveParticipant
{
    qint64 userId = 0;
    QString name;
    QString role;
    bool isMe = false;
    bool isGuest = false;
    /// A text that does not read as a date counts as no hand.
    std::optional<QDateTime> handRaisedAt;
    std::optional<qint64> breakout;
    std::optional<LiveRights> permissions;

    [[nodiscard]] bool isHost() const { return role == u"host"; }
    [[nodiscard]] bool handRaised() const { return handRaisedAt.has_value(); }
    [[nodiscard]] static LiveParticipant fromJson(JsonView json);

    friend bool operator==(const LiveParticipant &, const LiveParticipant &) = default;
};

/// One poll.
struct LivePoll
{
    qint64 id = 0;
    QString question;
    QStringList options;
    /// Votes by option index; keys that are not plain decimal digits are left out.
    std::map<qint64, qint64> results;
    qint64 total = 0;
    bool isOpen = false;
    std::optional<qint64> myVote;

    /// The votes for one option, 0 when none are listed.
    [[nodiscard]] qint64 votesFor(qint64 option) const;
    [[nodiscard]] static LivePoll fromJson(JsonView json);

    friend bool operator==(const LivePoll &, const LivePoll &) = default;
};

/// One file shared into the class.
struct LiveMaterial
{
    QString title;
    std::optional<QString> originalName;
    std::optional<QString> mime;
    std::optional<QString> downloadUrl;

    /// The title, else the file's name, else "Material".
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] static LiveMaterial fromJson(JsonView json);

    friend bool operator==(const LiveMaterial &, const LiveMaterial &) = default;
};

/// A guest waiting to be let in.
struct LiveGuest
{
    qint64 userId = 0;
    QString name;

    [[nodiscard]] static LiveGuest fromJson(JsonView json);

    friend bool operator==(const LiveGuest &, const LiveGuest &) = default;
};

/// The guest-link state of the class.
struct LiveGuests
{
    /// Guest links are allowed on the platform at all.
    bool enabled = false;
    bool waitingRoom = true;
    /// Present exactly while the link is switched on.
    std::optional<QString> link;
    std::vector<LiveGuest> waiting;

    [[nodiscard]] static LiveGuests fromJson(JsonView json);

    friend bool operator==(const LiveGuests &, const LiveGuests &) = default;
};

/// The board's switches.
struct LiveBoardState
{
    bool active = false;
    bool allCanDraw = false;

    [[nodiscard]] static LiveBoardState fromJson(JsonView json);

    friend bool operator==(const LiveBoardState &, const LiveBoardState &) = default;
};

/// One finished stroke on the board: points as x, y, x, y ... in board units 0..10000.
struct LiveBoardStroke
{
    qint64 id = 0;
    qint64 userId = 0;
    QString colour;
    /// In thousandths of the board's width.
    qint64 width = 0;
    std::vector<qint64> points;

    [[nodiscard]] static LiveBoardStroke fromJson(JsonView json);

    friend bool operator==(const LiveBoardStroke &, const LiveBoardStroke &) = default;
};

/// The board read: only its strokes (the switches come with the feed).
struct LiveBoardFeed
{
    std::vector<LiveBoardStroke> strokes;

    [[nodiscard]] static LiveBoardFeed fromJson(JsonView json);

    friend bool operator==(const LiveBoardFeed &, const LiveBoardFeed &) = default;
};

/// The whole side channel at one moment.
struct LiveRoomFeed
{
    /// Chat and questions together, in the server's order.
    std::vector<LiveRoomMessage> messages;
    std::vector<LiveParticipant> participants;
    std::vector<LivePoll> polls;
    std::vector<LiveMaterial> materials;
    LiveBoardState board;
    bool handRaised = false;
    /// Decides only what is shown; the server checks every action.
    bool isManager = false;
    bool chatEnabled = true;
    bool questionsEnabled = true;
    qint64 participantCount = 0;
    qint64 hands = 0;
    qint64 questionsOpen = 0;
    /// Absent also when the server sends something that is not an object.
    std::optional<LiveGuests> guests;
    bool breakoutsOpen = false;
    qint64 breakoutCount = 0;
    /// The member's own screen right now; absent leaves the join config's.
    std::optional<bool> mayShareScreen;

    [[nodiscard]] std::vector<LiveRoomMessage> questions() const;
    [[nodiscard]] std::vector<LiveRoomMessage> chatMessages() const;
    [[nodiscard]] static LiveRoomFeed fromJson(JsonView json);

    friend bool operator==(const LiveRoomFeed &, const LiveRoomFeed &) = default;
};
