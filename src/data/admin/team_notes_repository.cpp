/*
 * Reads the notes board and sends changes to it, one request per call. Adding and saving share one
 * body shape, while saving, removing and pinning share one path helper. The changes return
 * nothing, so a caller that wants to show the result has to read the notes again.
 */
#include "data/admin/team_notes_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace team_notes_api {

const QString kNotes = QStringLiteral("/admin/sticky-notes");

// Id 4 gives "/admin/sticky-notes/4", and with u"/pin" it gives "/admin/sticky-notes/4/pin".
QString notePath(qint64 id, QStringView rest = {})
{
    return kNotes + u'/' + QString::number(id) + rest.toString();
}

// Both keys are always present, empty or not, so a caller that changes only the colour must pass
// the current text too.
Json noteBody(const QString &body, const QString &color)
{
    return { { "body", body.toStdString() }, { "color", color.toStdString() } };
}

} // namespace team_notes_api

QCoro::Task<std::vector<TeamNote>> TeamNotesRepository::notes()
{
    co_return json::dataListOf<TeamNote>(co_await m_api.get(team_notes_api::kNotes));
}

QCoro::Task<> TeamNotesRepository::add(QString body, QString color)
{
    Json sent = team_notes_api::noteBody(body, color);
    // The reply is dropped; a failure still reaches the caller as an exception from the await.
    co_await m_api.post(team_notes_api::kNotes, std::move(sent));
}

QCoro::Task<> TeamNotesRepository::save(qint64 id, QString body, QString color)
{
    Json sent = team_notes_api::noteBody(body, color);
    co_await m_api.put(team_notes_api::notePath(id), std::move(sent));
}

QCoro::Task<> TeamNotesRepository::remove(qint64 id)
{
    co_await m_api.del(team_notes_api::notePath(id));
}

QCoro::Task<> TeamNotesRepository::togglePin(qint64 id)
{
    co_await m_api.post(team_notes_api::notePath(id, u"/pin"));
}

const ServiceProvider<TeamNotesRepository> teamNotesRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<TeamNotesRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<TeamNote>> teamNotesProvider(
    [](Ref ref) { return ref.read(teamNotesRepositoryProvider).notes(); });
