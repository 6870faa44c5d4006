#pragma once

// The admin team's notes board on the server, under "/admin/sticky-notes".

#include "core/providers/provider_container.h"
#include "models/admin/team_note.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

class ApiClient;

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged.
class TeamNotesRepository
{
public:
    explicit TeamNotesRepository(ApiClient &api)
        : m_api(api)
    { }

    /// The board in the server's order.
    QCoro::Task<std::vector<TeamNote>> notes();
    QCoro::Task<> add(QString body, QString color);
    QCoro::Task<> save(qint64 id, QString body, QString color);
    QCoro::Task<> remove(qint64 id);
    /// The server flips the pin.
    QCoro::Task<> togglePin(qint64 id);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<TeamNotesRepository> teamNotesRepositoryProvider;
extern const FutureProvider<std::vector<TeamNote>> teamNotesProvider;
