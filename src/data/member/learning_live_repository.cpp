// The live class's side channel of LearningRepository.

#include "data/member/learning_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace learning_live_api {

// "/learning/rooms/<slug>/<rest>": the slug stays one path segment whatever it holds.
QString roomPath(const QString &slug, const QString &rest)
{
    // Only the slug is escaped. `rest` is appended as it stands, so it must be built from fixed
    // words and numbers and must not begin with a slash: "algebra" and "join" give
    // "/learning/rooms/algebra/join".
    return QStringLiteral("/learning/rooms/") + ApiClient::pathSegment(slug) + u'/' + rest;
}

std::vector<LivePoll> pollsOf(JsonView reply)
{
    // Creating, voting and closing all answer in this shape, with the list at the top level of the
    // reply.
    return json::listOf<LivePoll>(json::object(reply), "polls");
}

} // namespace learning_live_api

using learning_live_api::roomPath;

QCoro::Task<LiveJoinConfig> LearningRepository::join(QString slug)
{
    const JsonDocument reply = co_await m_api.post(roomPath(slug, QStringLiteral("join")));
    co_return json::record<LiveJoinConfig>(json::object(reply), "config");
}

QCoro::Task<> LearningRepository::leave(QString slug)
{
    // Awaited although the reply is dropped, so that a failed request still reaches the caller.
    co_await m_api.post(roomPath(slug, QStringLiteral("leave")));
}

QCoro::Task<LiveRoomFeed> LearningRepository::liveFeed(QString slug)
{
    co_return LiveRoomFeed::fromJson(co_await m_api.get(roomPath(slug, QStringLiteral("feed"))));
}

QCoro::Task<LiveRoomMessage> LearningRepository::sendLiveMessage(
    QString slug, QString text, QString type)
{
    // Inner pairs that start with a string make nlohmann build an object, not an array: "chat" and
    // "Hi" give {"body":"Hi","type":"chat"}.
    const Json body = { { "type", type.toStdString() }, { "body", text.toStdString() } };
    co_return LiveRoomMessage::fromJson(
        co_await m_api.post(roomPath(slug, QStringLiteral("messages")), body));
}

QCoro::Task<> LearningRepository::setHand(QString slug, bool raised)
{
    const Json body = { { "raised", raised } };
    co_await m_api.post(roomPath(slug, QStringLiteral("hand")), body);
}

QCoro::Task<std::vector<LivePoll>> LearningRepository::createPoll(
    QString slug, QString question, QStringList options)
{
    // The array exists before the loop, so an empty option list goes out as [] instead of the key
    // being absent.
    Json body = { { "question", question.toStdString() }, { "options", Json::array() } };
    for (const QString &option : options) {
        body["options"].push_back(option.toStdString());
    }
    co_return learning_live_api::pollsOf(
        co_await m_api.post(roomPath(slug, QStringLiteral("polls")), body));
}

QCoro::Task<std::vector<LivePoll>> LearningRepository::votePoll(
    QString slug, qint64 pollId, qint64 option)
{
    // The slashes inside `rest` are real separators: poll 12 gives "polls/12/vote" after the
    // class's slug.
    const QString path = roomPath(
        slug, QStringLiteral("polls/") + QString::number(pollId) + QStringLiteral("/vote"));
    const Json body = { { "option", option } };
    co_return learning_live_api::pollsOf(co_await m_api.post(path, body));
}

QCoro::Task<std::vector<LivePoll>> LearningRepository::closePoll(QString slug, qint64 pollId)
{
    const QString path = roomPath(
        slug, QStringLiteral("polls/") + QString::number(pollId) + QStringLiteral("/close"));
    co_return learning_live_api::pollsOf(co_await m_api.post(path));
}

QCoro::Task<> LearningRepository::moderateRoom(QString slug, Json body)
{
    // The body goes out exactly as given; its shape is the caller's responsibility.
    co_await m_api.post(roomPath(slug, QStringLiteral("moderate")), std::move(body));
}

QCoro::Task<QString> LearningRepository::hostAction(QString slug, LiveHostPath path)
{
    // Sends {} rather than calling post without a body, and shares the reply handling below.
    co_return co_await hostAction(std::move(slug), std::move(path), Json::object());
}

QCoro::Task<QString> LearningRepository::hostAction(QString slug, LiveHostPath path, Json body)
{
    const JsonDocument reply = co_await m_api.post(roomPath(slug, path.text()), std::move(body));
    // Checked before the key lookup, which needs an object. An empty "message" is returned as it
    // is, because value_or steps in only when there is none.
    if (!reply.root().isObject()) {
        co_return QStringLiteral("Done.");
    }
    co_return json::optionalText(reply, "message").value_or(QStringLiteral("Done."));
}

QCoro::Task<LiveBoardFeed> LearningRepository::board(QString slug)
{
    co_return LiveBoardFeed::fromJson(co_await m_api.get(roomPath(slug, QStringLiteral("board"))));
}

QCoro::Task<LiveBoardState> LearningRepository::updateBoard(QString slug,
    std::optional<bool> active, std::optional<bool> allCanDraw, std::optional<bool> clear)
{
    // Starts as an object, so a call with no switches sends {} and not null. The tests below ask
    // whether a switch was given, not whether it is on: `active` = false with the other two unset
    // sends {"active":false}.
    Json body = Json::object();
    if (active) {
        body["active"] = *active;
    }
    if (allCanDraw) {
        body["all_can_draw"] = *allCanDraw;
    }
    if (clear) {
        body["clear"] = *clear;
    }
    co_return LiveBoardState::fromJson(
        co_await m_api.post(roomPath(slug, QStringLiteral("board")), body));
}

QCoro::Task<> LearningRepository::addBoardStroke(
    QString slug, QString colour, std::vector<qint64> points, QString uid, qint64 width)
{
    // The points become one flat array in the given order, so {10, 20, 30, 40} goes out as
    // [10,20,30,40] with no grouping.
    const Json body = { { "uid", uid.toStdString() }, { "c", colour.toStdString() }, { "w", width },
        { "p", points } };
    co_await m_api.post(roomPath(slug, QStringLiteral("board/strokes")), body);
}

QCoro::Task<> LearningRepository::deleteBoardStroke(QString slug, qint64 strokeId)
{
    // Takes a numeric id, not the text `uid` that addBoardStroke sends. That call does not read
    // its reply, so the number has to come from elsewhere.
    co_await m_api.del(
        roomPath(slug, QStringLiteral("board/strokes/") + QString::number(strokeId)));
}
