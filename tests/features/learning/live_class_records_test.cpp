/*
 * Feeds small JSON texts to the live class records and compares what they hold with expected text.
 * A row names a reader, gives the JSON and the text that should come out; readOneRecord parses the
 * JSON, finds the reader by that name and lets it turn the record into one line of joined fields.
 * A record that refuses its input throws JsonParseError, which becomes a marker text, so accepted
 * and refused inputs go through the same comparison. The readers' wording, separators and field
 * order are part of the expected texts, so a change to one needs a change to the other.
 */
#include "core/json.h"
#include "models/member/live_class.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace live_class_records_test {

// Expected text of the rows whose input must be refused. It has to differ from what a reader would
// write for them, or a wrongly accepted record would pass.
const QString kFails = QStringLiteral("<fails>");

QString yes(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Keeps an unset value apart from a false one: nullopt gives "absent", a set false gives "no".
QString shown(const std::optional<bool> &value)
{
    return value ? yes(*value) : QStringLiteral("absent");
}

// A set but empty text comes out as nothing, so it still differs from "absent".
QString shown(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("absent");
}

// Each reader parses one record and writes what the rows check as text.
using Reader = std::function<QString(JsonView)>;
// The keys are the names the rows give in their reader column. The map is built on the first call
// and lives until the program ends, so the returned reference stays valid from row to row.
const std::map<QString, Reader> &readers()
{
    static const std::map<QString, Reader> all {
        { "feed",
            [](JsonView o) -> QString {
                const LiveRoomFeed f = LiveRoomFeed::fromJson(o);
                // Lists go in as sizes only: "1/2/1/1" is one message, two participants, one poll
                // and one material. The pieces are joined with a bar in a fixed order, which lets
                // a row swap one piece of the default text and still check the others.
                return QStringList { QStringLiteral("%1/%2/%3/%4")
                                         .arg(f.messages.size())
                                         .arg(f.participants.size())
                                         .arg(f.polls.size())
                                         .arg(f.materials.size()),
                    QStringLiteral("board ") + yes(f.board.active) + u'/' + yes(f.board.allCanDraw),
                    QStringLiteral("hand ") + yes(f.handRaised),
                    QStringLiteral("manager ") + yes(f.isManager),
                    QStringLiteral("chat ") + yes(f.chatEnabled) + u'/' + yes(f.questionsEnabled),
                    QStringLiteral("counts %1/%2/%3")
                        .arg(f.participantCount)
                        .arg(f.hands)
                        .arg(f.questionsOpen),
                    f.guests ? QStringLiteral("guests %1/%2/%3/%4")
                                   .arg(yes(f.guests->enabled), yes(f.guests->waitingRoom),
                                       shown(f.guests->link))
                                   .arg(f.guests->waiting.size())
                             : QStringLiteral("no guests"),
                    QStringLiteral("breakouts %1/%2")
                        .arg(yes(f.breakoutsOpen))
                        .arg(f.breakoutCount),
                    QStringLiteral("screen ") + shown(f.mayShareScreen) }
                    .join(u'|');
            } },
        { "split",
            [](JsonView o) -> QString {
                const LiveRoomFeed f = LiveRoomFeed::fromJson(o);
                QStringList chat;
                QStringList questions;
                for (const LiveRoomMessage &m : f.chatMessages()) {
                    chat << m.body;
                }
                // The sender's name is added so that its default is checked too: a question
                // without a user comes out as "q1/User".
                for (const LiveRoomMessage &m : f.questions()) {
                    questions << m.body + u'/' + m.user.name;
                }
                return chat.join(u',') + u'|' + questions.join(u',');
            } },
        { "config",
            [](JsonView o) -> QString {
                const LiveJoinConfig c = LiveJoinConfig::fromJson(o);
                QStringList servers;
                // Different separators keep the levels apart: plus between one server's addresses,
                // slash before its username and credential, comma between servers. Two addresses
                // of one server therefore do not look like two servers.
                for (const LiveIceServer &s : c.iceServers) {
                    servers << s.urls.join(u'+') + u'/' + shown(s.username) + u'/'
                            + shown(s.credential);
                }
                // The four rights stand in the order audio, video, screen, moderator, so
                // "yes/no/yes/yes" is a moderator who may not publish video.
                return QStringList { c.relayOnly ? QStringLiteral("relay") : QStringLiteral("all"),
                    servers.join(u','),
                    yes(c.mayPublishAudio) + u'/' + yes(c.mayPublishVideo) + u'/'
                        + yes(c.mayShareScreen) + u'/' + yes(c.moderator) }
                    .join(u'|');
            } },
        { "poll",
            [](JsonView o) -> QString {
                const LivePoll p = LivePoll::fromJson(o);
                QStringList votes;
                // Votes are written in the order the container yields them; the rows expect
                // ascending options, as in "-1=2,0=4,1=7".
                for (const auto &[option, count] : p.results) {
                    votes << QStringLiteral("%1=%2").arg(option).arg(count);
                }
                return QStringList { p.question, p.options.join(u','), votes.join(u','),
                    p.myVote ? QString::number(*p.myVote) : QStringLiteral("absent") }
                    .join(u'|');
            } },
        { "person",
            [](JsonView o) -> QString {
                const LiveParticipant p = LiveParticipant::fromJson(o);
                // Missing permissions give one "absent" for the whole group, not three times "no",
                // since a person without the object differs from one whose rights are all refused.
                const QString rights = p.permissions ? yes(p.permissions->audio) + u'/'
                        + yes(p.permissions->video) + u'/' + yes(p.permissions->screen)
                                                     : QStringLiteral("absent");
                return QStringList { p.name, p.role, rights,
                    QStringLiteral("hand ") + yes(p.handRaised()) }
                    .join(u'|');
            } },
        { "material",
            [](JsonView o) -> QString { return LiveMaterial::fromJson(o).displayName(); } },
        { "stroke",
            [](JsonView o) -> QString {
                const LiveBoardStroke s = LiveBoardStroke::fromJson(o);
                QStringList points;
                for (const qint64 point : s.points) {
                    points << QString::number(point);
                }
                return s.colour + u'|' + points.join(u',');
            } },
    };
    return all;
}

// Qt Test runs readOneRecord once for each row that readOneRecord_data adds; the shared name is
// what ties the two together.
class LiveClassRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOneRecord_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");

        // The values must be streamed in the order of the addColumn calls and with the same types,
        // which is why the literals are converted first.
        const auto row = [](const char *name, const char *reader, const char *input,
                             const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QByteArray(input) << expected;
        };
        // What an empty feed reads as. Rows that differ in one piece copy this text and replace
        // that piece, so they also show that the rest stayed at its default. The copy is needed
        // because replace() changes the string it is called on.
        const QString defaults = QStringLiteral("0/0/0/0|board no/no|hand no|manager no|chat "
                                                "yes/yes|counts 0/0/0|no guests|breakouts "
                                                "no/0|screen absent");

        // The feed: every part may be missing; a part of the wrong type fails it all.
        row("feed empty", "feed", "{}", defaults);
        // Null counts the same as a missing key for these five parts.
        row("feed parts null", "feed",
            R"({"room":null,"counts":null,"board":null,"me":null,"breakouts":null})", defaults);
        row("feed chat off only", "feed", R"({"room":{"chat_enabled":false}})",
            QString(defaults).replace(
                QStringLiteral("chat yes/yes"), QStringLiteral("chat no/yes")));
        // Guests are the exception to the rule above: text or a number in their place is read as
        // no guests, and the rest of the feed is kept.
        row("feed guests as text", "feed", R"({"guests":"on"})", defaults);
        row("feed guests as number", "feed", R"({"guests":3})", defaults);
        // An empty object is enough to make guests present. Their own defaults then show: not
        // enabled, waiting room on, no link, nobody waiting.
        row("feed guests empty", "feed", R"({"guests":{}})",
            QString(defaults).replace(
                QStringLiteral("no guests"), QStringLiteral("guests no/yes/absent/0")));
        // Waiting entries count even when they are empty or carry a fractional user_id, so the
        // last figure is 2.
        row("feed guests full", "feed",
            R"({"guests":{"enabled":true,"waiting_room":false,"link":"https:\/\/g.example/1",
                "waiting":[{"user_id":4.7},{}]}})",
            QString(defaults).replace(QStringLiteral("no guests"),
                QStringLiteral("guests yes/no/https://g.example/1/2")));
        row("feed own screen right", "feed", R"({"me":{"permissions":{"screen":true}}})",
            QString(defaults).replace(
                QStringLiteral("screen absent"), QStringLiteral("screen yes")));
        // Rights that leave out the screen keep it absent instead of turning it into a no.
        row("feed rights without screen", "feed", R"({"me":{"permissions":{"audio":true}}})",
            defaults);
        // The participant figure comes from counts, with 12.9 cut to 12, and not from the two
        // entries in the participants list. The reader does not print the cursor, so its value is
        // not compared.
        row("feed full", "feed",
            R"({"messages":[{}],"participants":[{},{}],"polls":[{}],"materials":[{}],
                "board":{"active":true,"all_can_draw":true},"hand_raised":true,
                "is_manager":true,"counts":{"participants":12.9,"hands":3,"questions_open":2},
                "breakouts":{"open":true,"count":4},"cursor":"abc"})",
            "1/2/1/1|board yes/yes|hand yes|manager yes|chat yes/yes|counts 12/3/2|no "
            "guests|breakouts yes/4|screen absent");
        // Flags and counts are strict: 1 does not pass for true, nor "3" for a number, and one
        // such value refuses the whole feed.
        row("feed hand as 1", "feed", R"({"hand_raised":1})", kFails);
        row("feed room as list", "feed", R"({"room":[]})", kFails);
        row("feed count as text", "feed", R"({"counts":{"hands":"3"}})", kFails);
        row("feed screen right as 1", "feed", R"({"me":{"permissions":{"screen":1}}})", kFails);
        // The first message is readable, yet the second one's is_host fails the list and the feed
        // with it.
        row("feed one bad message", "feed", R"({"messages":[{},{"is_host":"yes"}]})", kFails);
        row("feed message not an object", "feed", R"({"messages":[1]})", kFails);
        // The leniency towards guests ends at the outer value: once it is an object, a waiting
        // that is not a list is an error.
        row("feed guest waiting not a list", "feed", R"({"guests":{"waiting":{}}})", kFails);
        // Only the type "question" goes to the questions; a missing type and "note" both count as
        // chat, which gives a and b.
        row("feed split", "split",
            R"({"messages":[{"body":"a"},{"type":"question","body":"q1"},{"type":"note",
                "body":"b"},{"type":"question","body":"q2","user":{"name":"Ali"}}]})",
            "a,b|q1/User,q2/Ali");

        // The join's config.
        row("config minimal", "config", R"({"server_url":"wss:\/\/m","token":"t"})",
            "all||no/no/no/no");
        // urls may be a list or a single text, and both end up as a list. The second server shows
        // that username and credential stay unset when they are not sent.
        row("config relay, two servers", "config",
            R"({"server_url":"wss:\/\/m","token":"t","ice_transport_policy":"relay",
                "ice_servers":[{"urls":["turn:a","turns:b"],"username":"u","credential":"c"},
                {"urls":"stun:c"}]})",
            "relay|turn:a+turns:b/u/c,stun:c/absent/absent|no/no/no/no");
        // The match is case-sensitive, so "RELAY" falls back to all without an error, just as the
        // number in the next row does.
        row("config relay in capitals", "config",
            R"({"server_url":"wss:\/\/m","token":"t","ice_transport_policy":"RELAY"})",
            "all||no/no/no/no");
        row("config policy as number", "config",
            R"({"server_url":"wss:\/\/m","token":"t","ice_transport_policy":1})",
            "all||no/no/no/no");
        // An address given as a number is kept as its text, unlike the token, which has to be text
        // already.
        row("config url as number", "config",
            R"({"server_url":"wss:\/\/m","token":"t","ice_servers":[{"urls":3478}]})",
            "all|3478/absent/absent|no/no/no/no");
        row("config rights", "config",
            R"({"server_url":"wss:\/\/m","token":"t","permissions":{"audio":true,
                "screen":true},"moderator":true})",
            "all||yes/no/yes/yes");
        row("config without token", "config", R"({"server_url":"wss:\/\/m"})", kFails);
        row("config token as number", "config", R"({"server_url":"wss:\/\/m","token":5})", kFails);
        row("config without address", "config", R"({"token":"t"})", kFails);
        // Config rights are strict: 1 for audio refuses the config, while the same value in a
        // person's permissions simply counts as no.
        row("config audio as 1", "config",
            R"({"server_url":"wss:\/\/m","token":"t","permissions":{"audio":1}})", kFails);
        row("config server not an object", "config",
            R"({"server_url":"wss:\/\/m","token":"t","ice_servers":["stun:a"]})", kFails);

        // Polls: a key that does not read as a number counts for option 0; a later key for the
        // same option replaces the earlier one.
        row("poll results", "poll",
            R"({"options":["a","b","c"],"results":{"0":3,"2":1,"x":5},"my_vote":1.0})",
            "Poll|a,b,c|0=5,2=1|1");
        // Keys are taken in the order they are written: "1.5" sets option 0 to 3, then the empty
        // key sets it to 4; "01" sets option 1 to 6, then "1" sets it to 7. Sorted keys would put
        // the empty one before "1.5" and leave 0=3.
        row("poll odd keys", "poll", R"({"results":{"-1":2,"1.5":3,"":4,"01":6,"1":7}})",
            "Poll||-1=2,0=4,1=7|absent");
        // Options that are not text are written out as text, so 1 and true are valid choices.
        row("poll options in text form", "poll", R"({"question":"Q","options":[1,"b",true]})",
            "Q|1,b,true||absent");
        row("poll options as text", "poll", R"({"options":"a"})", kFails);
        // Odd option keys are tolerated, but the count behind them must be a number.
        row("poll vote count as text", "poll", R"({"results":{"0":"3"}})", kFails);
        row("poll open as 1", "poll", R"({"is_open":1})", kFails);

        // People, materials and strokes.
        row("person defaults", "person", "{}", "Participant|student|absent|hand no");
        // Only a literal true grants a right here; 1 and "yes" are read as no and raise no error.
        row("person rights only by true", "person",
            R"({"permissions":{"audio":1,"video":true,"screen":"yes"}})",
            "Participant|student|no/yes/no|hand no");
        row("person hand up", "person", R"({"hand_raised_at":"2026-03-04T10:00:00Z"})",
            "Participant|student|absent|hand yes");
        // A text that is not a time leaves the hand down, whereas the number in the next row has
        // the wrong type and refuses the person.
        row("person hand unreadable", "person", R"({"hand_raised_at":"soon"})",
            "Participant|student|absent|hand no");
        row("person hand as number", "person", R"({"hand_raised_at":5})", kFails);
        row("person rights as list", "person", R"({"permissions":[]})", kFails);
        row("material named", "material", R"({"title":"Slides","original_name":"s.pdf"})",
            "Slides");
        // An empty title counts as missing, so the file name is used; with neither, the next row
        // gets the fixed word.
        row("material by file name", "material", R"({"title":"","original_name":"s.pdf"})",
            "s.pdf");
        row("material unnamed", "material", R"({"title":""})", "Material");
        row("stroke defaults", "stroke", "{}", "#111827|");
        // Fractions are cut, not rounded: 10.9 becomes 10.
        row("stroke points truncated", "stroke", R"({"c":"#dc2626","p":[10.9,20,30,40]})",
            "#dc2626|10,20,30,40");
        row("stroke point as text", "stroke", R"({"p":[1,"2"]})", kFails);
        row("stroke points as object", "stroke", R"({"p":{}})", kFails);
    }

    void readOneRecord()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);

        // Parsing stays outside the try, so a row whose text is not valid JSON is not mistaken for
        // a refused record.
        const JsonDocument value = json::parse(input);
        QString got;
        try {
            // at() throws std::out_of_range for an unknown reader. The catch below takes only
            // JsonParseError, so a misspelt name does not turn into the marker text.
            got = readers().at(reader)(value);
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }
};

ZELQA_TEST(LiveClassRecordsTest);

} // namespace live_class_records_test

#include "live_class_records_test.moc"
