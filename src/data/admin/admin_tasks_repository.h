#pragma once

// Team tasks on the server, under "/admin/tasks": the list with its views, one task with its
// comments, and the people a task can be given to.

#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin_task.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class AdminTasksRepository
{
public:
    explicit AdminTasksRepository(ApiClient &api)
        : m_api(api)
    { }

    /// "view", "status" and "page" always; "q" only when not empty (the caller trims it).
    /// "status" and "view" are the server's filter words ("open", "any", "mine"...).
    QCoro::Task<AdminTaskPage> tasks(QString q, QString status, QString view, qint64 page = 1);
    QCoro::Task<AdminTaskRow> task(qint64 id);
    /// The new task's id; nothing when a successful reply does not name it (the task exists).
    QCoro::Task<std::optional<qint64>> create(AdminTaskDraft draft);
    QCoro::Task<> update(qint64 id, AdminTaskDraft draft);
    QCoro::Task<> setStatus(qint64 id, QString status);
    QCoro::Task<> comment(qint64 id, QString body);
    QCoro::Task<> remove(qint64 id);
    QCoro::Task<std::vector<AdminTaskPerson>> people();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminTasksRepository> adminTasksRepositoryProvider;

// The list's filters, kept while the session lasts.
/// "mine", "given" or "all".
extern const SessionStateProvider<QString> adminTaskViewProvider;
/// "open", "done", "cancelled" or "any"; always set (a chip bar's key, hence optional).
extern const SessionStateProvider<std::optional<QString>> adminTaskStatusProvider;
/// The title search, trimmed.
extern const SessionStateProvider<QString> adminTaskSearchProvider;

/// The first page under the three filters above.
extern const FutureProvider<AdminTaskPage> adminTasksProvider;
/// Keyed by the task's id.
extern const FutureFamily<AdminTaskRow, qint64> adminTaskProvider;
extern const FutureProvider<std::vector<AdminTaskPerson>> adminTaskPeopleProvider;

/// The status filter's word: "open" when the cell holds none.
[[nodiscard]] QString adminTaskStatusWord(const std::optional<QString> &status);
