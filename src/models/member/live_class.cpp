/*
 * Turns the JSON replies about a live class into plain value structs. Each fromJson narrows its
 * input with json::object, then fills a local struct key by key, so a failure leaves by exception
 * and the caller gets no half-filled record. LiveRoomFeed::fromJson is the widest entry point: it
 * builds its lists from the smaller records and reads nested objects through inSection, which adds
 * the section's key to an error's place. LiveJoinConfig and LiveBoardFeed are separate entry
 * points that share nothing with the feed but these helpers.
 */
#include "models/member/live_class.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace live_class_records {

// An object the reply may leave out: missing or null reads as an empty object; another type
// fails. Failures inside it name it as their place.
template <typename Read> auto inSection(JsonView obj, std::string_view key, Read read)
{
    // Handing read an empty object instead of skipping it keeps one path for both cases: the
    // lookups inside run as usual and their own defaults apply, so defaults are not repeated here.
    static const Json kEmpty = Json::object();
    // Stands outside the try, so a failure of this lookup passes through without the key being
    // added by the catch below; only what read throws is wrapped.
    const std::optional<JsonView> section = json::optionalObject(obj, key);
    try {
        return read(section ? *section : kEmpty);
    } catch (const JsonParseError &e) {
        throw e.inside(key);
    }
}

// A poll's votes are keyed by the option's index written in decimal; a key that does not read
// as a number ("x", "1.5") counts for the first option.
qint64 optionIndex(std::string_view key)
{
    bool isNumber = false;
    // Base 10 with an optional sign: "2" gives 2 and "-1" gives -1. A number too large for 64 bits
    // also clears isNumber and so gives 0.
    const qint64 index = QString::fromUtf8(key).toLongLong(&isNumber);
    return isNumber ? index : 0;
}

} // namespace live_class_records

LiveIceServer LiveIceServer::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveIceServer server;
    const std::optional<JsonView> urls = obj.find("urls");
    // An empty list leaves the server without addresses. The other branch also runs when the key
    // is missing and appends a single entry, so "urls" as one plain text gives a list of one.
    if (urls.has_value() && urls->isList()) {
        for (const JsonView url : urls->entries()) {
            server.urls << json::textForm(url);
        }
    } else {
        server.urls << json::textForm(obj, "urls");
    }
    server.username = json::optionalText(obj, "username");
    server.credential = json::optionalText(obj, "credential");
    return server;
}

LiveJoinConfig LiveJoinConfig::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveJoinConfig config;
    // Address and token use the required readers because there is no room to enter without them;
    // the rights further down fall back to defaults instead.
    config.serverUrl = json::requiredText(obj, "server_url");
    config.token = json::requiredText(obj, "token");
    config.iceServers = json::listOf<LiveIceServer>(obj, "ice_servers");
    const std::optional<JsonView> policy = obj.find("ice_transport_policy");
    // Does not fail on an odd value: a missing policy, a number or another word such as "all" just
    // gives false. The isText test must come before text().
    config.relayOnly = policy.has_value() && policy->isText() && policy->text() == "relay";
    // A reply without "permissions" still runs these three reads, on an empty object. The returned
    // 0 is ignored; the lambda works by writing into config.
    live_class_records::inSection(obj, "permissions", [&config](JsonView rights) {
        config.mayPublishAudio = json::strictBool(rights, "audio");
        config.mayPublishVideo = json::strictBool(rights, "video");
        config.mayShareScreen = json::strictBool(rights, "screen");
        return 0;
    });
    config.moderator = json::strictBool(obj, "moderator");
    return config;
}

LiveRoomMessage LiveRoomMessage::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveRoomMessage message;
    message.type = json::text(obj, "type", QStringLiteral("chat"));
    message.body = json::text(obj, "body");
    // value_or takes an already computed argument, so the parse of the empty object runs for each
    // message, even when a user is present. LiveRoomUser::fromJson therefore has to accept an
    // object without keys.
    message.user = json::optionalRecord<LiveRoomUser>(obj, "user")
                       .value_or(LiveRoomUser::fromJson(Json::object()));
    message.isHost = json::strictBool(obj, "is_host");
    message.isAnswered = json::strictBool(obj, "is_answered");
    return message;
}

LiveParticipant LiveParticipant::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveParticipant person;
    person.userId = json::integer(obj, "user_id");
    person.name = json::text(obj, "name", QStringLiteral("Participant"));
    person.role = json::text(obj, "role", QStringLiteral("student"));
    person.isMe = json::strictBool(obj, "is_me");
    person.isGuest = json::strictBool(obj, "is_guest");
    person.handRaisedAt = json::dateTime(obj, "hand_raised_at");
    person.breakout = json::optionalInteger(obj, "breakout");
    // Without the object, permissions stays empty, which callers can tell apart from a LiveRights
    // whose three flags are false.
    if (const std::optional<JsonView> rights = json::optionalObject(obj, "permissions")) {
        // Filled by position: the order must follow the fields of LiveRights (audio, video,
        // screen). Three bools swapped by mistake would still compile.
        person.permissions = LiveRights { json::isTrue(*rights, "audio"),
            json::isTrue(*rights, "video"), json::isTrue(*rights, "screen") };
    }
    return person;
}

qint64 LivePoll::votesFor(qint64 option) const
{
    // Uses find because the method is const and operator[] would insert a zero entry. With results
    // {0: 3, 2: 5}, votesFor(2) is 5 and votesFor(1) is 0.
    const auto found = results.find(option);
    return found == results.end() ? 0 : found->second;
}

LivePoll LivePoll::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LivePoll poll;
    poll.id = json::integer(obj, "id");
    poll.question = json::text(obj, "question", QStringLiteral("Poll"));
    const std::optional<JsonView> options = obj.find("options");
    // Missing and null both mean a poll without options; another type than a list fails by name.
    // Entries go through textForm, and their order matters, since results refers to options by
    // index.
    if (options.has_value() && !options->isNull()) {
        if (!options->isList()) {
            throw JsonParseError("options", "expected a list");
        }
        for (const JsonView option : options->entries()) {
            poll.options << json::textForm(option);
        }
    }
    live_class_records::inSection(obj, "results", [&poll](JsonView results) {
        for (const auto &[key, votes] : results.members()) {
            // The count is looked up by the key as sent, and only the map uses the converted
            // index. A bad count is thus reported under the original key, inside "results".
            const qint64 count = json::integer(results, key);
            poll.results[live_class_records::optionIndex(key)] = count;
        }
        return 0;
    });
    // Taken from its own key and not summed from results, so the two can differ.
    poll.total = json::integer(obj, "total");
    poll.isOpen = json::strictBool(obj, "is_open");
    poll.myVote = json::optionalInteger(obj, "my_vote");
    return poll;
}

QString LiveMaterial::displayName() const
{
    // Only an empty title falls through to the file name. "Material" stands in when originalName
    // is absent; one that is present but empty is returned as it is.
    if (!title.isEmpty()) {
        return title;
    }
    return originalName.value_or(QStringLiteral("Material"));
}

LiveMaterial LiveMaterial::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveMaterial material;
    material.title = json::text(obj, "title");
    material.originalName = json::optionalText(obj, "original_name");
    material.mime = json::optionalText(obj, "mime");
    material.downloadUrl = json::optionalText(obj, "download_url");
    return material;
}

LiveGuest LiveGuest::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    return LiveGuest { json::integer(obj, "user_id"),
        json::text(obj, "name", QStringLiteral("Guest")) };
}

LiveGuests LiveGuests::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveGuests guests;
    guests.enabled = json::strictBool(obj, "enabled");
    // Missing means true here, unlike "enabled" above, and agrees with the initializer in the
    // struct. Change both together.
    guests.waitingRoom = json::strictBool(obj, "waiting_room", true);
    guests.link = json::optionalText(obj, "link");
    guests.waiting = json::listOf<LiveGuest>(obj, "waiting");
    return guests;
}

LiveBoardState LiveBoardState::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // Positional again, with two bools: active first, then allCanDraw, as the struct declares
    // them.
    return LiveBoardState { json::strictBool(obj, "active"),
        json::strictBool(obj, "all_can_draw") };
}

LiveBoardStroke LiveBoardStroke::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    LiveBoardStroke stroke;
    stroke.id = json::integer(obj, "id");
    stroke.userId = json::integer(obj, "user_id");
    stroke.colour = json::text(obj, "c", QStringLiteral("#111827"));
    stroke.width = json::integer(obj, "w");
    const std::optional<JsonView> points = obj.find("p");
    // A stroke without points, or with null, is accepted and has an empty list; another type than
    // a list fails.
    if (points.has_value() && !points->isNull()) {
        if (!points->isList()) {
            throw JsonParseError("p", "expected a list");
        }
        const std::vector<JsonView> entries = points->entries();
        stroke.points.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // json::integer reads a value by key, so each list entry is wrapped in a small object
            // under "v" to pass through the same number check as the other fields.
            const Json holder = { { "v", json::tree(entries[i]) } };
            try {
                stroke.points.push_back(json::integer(holder, "v"));
            } catch (const JsonParseError &) {
                // Replaces the inner error, which would speak of the helper key "v", with the
                // entry's position: a failure at the second entry is reported as "p[1]".
                throw JsonParseError("p[" + std::to_string(i) + "]", "expected a number");
            }
        }
    }
    return stroke;
}

LiveBoardFeed LiveBoardFeed::fromJson(JsonView json)
{
    return LiveBoardFeed { json::listOf<LiveBoardStroke>(json::object(json), "strokes") };
}

std::vector<LiveRoomMessage> LiveRoomFeed::questions() const
{
    // Returns copies in the order of messages; later changes to the feed do not reach them.
    std::vector<LiveRoomMessage> chosen;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(chosen),
        [](const LiveRoomMessage &message) { return message.isQuestion(); });
    return chosen;
}

std::vector<LiveRoomMessage> LiveRoomFeed::chatMessages() const
{
    std::vector<LiveRoomMessage> chosen;
    // The exact complement of questions(): a message of an unknown type lands here, so no message
    // is lost. Types "chat", "question", "note" give two chat messages and one question.
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(chosen),
        [](const LiveRoomMessage &message) { return !message.isQuestion(); });
    return chosen;
}

LiveRoomFeed LiveRoomFeed::fromJson(JsonView json)
{
    using live_class_records::inSection;
    const JsonView obj = json::object(json);
    LiveRoomFeed feed;
    feed.messages = json::listOf<LiveRoomMessage>(obj, "messages");
    feed.participants = json::listOf<LiveParticipant>(obj, "participants");
    feed.polls = json::listOf<LivePoll>(obj, "polls");
    feed.materials = json::listOf<LiveMaterial>(obj, "materials");
    feed.board
        = inSection(obj, "board", [](JsonView board) { return LiveBoardState::fromJson(board); });
    feed.handRaised = json::strictBool(obj, "hand_raised");
    feed.isManager = json::strictBool(obj, "is_manager");
    inSection(obj, "room", [&feed](JsonView room) {
        feed.chatEnabled = json::strictBool(room, "chat_enabled", true);
        feed.questionsEnabled = json::strictBool(room, "questions_enabled", true);
        return 0;
    });
    inSection(obj, "counts", [&feed](JsonView counts) {
        feed.participantCount = json::integer(counts, "participants");
        feed.hands = json::integer(counts, "hands");
        feed.questionsOpen = json::integer(counts, "questions_open");
        return 0;
    });
    const std::optional<JsonView> guests = obj.find("guests");
    // Tested first because optionalRecord would reject a text or a list. Such a value leaves
    // guests empty and the rest of the feed is still read.
    if (guests.has_value() && guests->isObject()) {
        feed.guests = json::optionalRecord<LiveGuests>(obj, "guests");
    }
    inSection(obj, "breakouts", [&feed](JsonView breakouts) {
        feed.breakoutsOpen = json::strictBool(breakouts, "open");
        feed.breakoutCount = json::integer(breakouts, "count");
        return 0;
    });
    inSection(obj, "me", [&feed](JsonView me) {
        // mayShareScreen stays empty when "me", "permissions" or "screen" is missing, so an
        // unknown right is not taken for a refused one.
        if (const std::optional<JsonView> rights = json::optionalObject(me, "permissions")) {
            try {
                feed.mayShareScreen = json::optionalStrictBool(*rights, "screen");
            } catch (const JsonParseError &e) {
                // This level adds "permissions" and inSection then adds "me", so the error's place
                // runs from "me" through "permissions" to "screen".
                throw e.inside("permissions");
            }
        }
        return 0;
    });
    return feed;
}
