#pragma once

// The platform's database tools: its state, applying pending schema changes, full backups.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/admin/admin_database.h"

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

namespace admin_database_data {

/// The notice after a backup: the file and its size from a "data" object, else the reply's
/// "message", else "Backup created.". Never fails: the backup was made.
[[nodiscard]] QString backupNotice(JsonView reply);
/// The notice after applying: the reply's "message", else "Done.".
[[nodiscard]] QString applyNotice(JsonView reply);

} // namespace admin_database_data

/// One endpoint per method; keeps nothing between calls.
class AdminDatabaseRepository
{
public:
    explicit AdminDatabaseRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<DbInfo> info();
    /// Sent without a body; returns the text to show. Any 2xx is a backup made, whatever its
    /// body.
    QCoro::Task<QString> backup();
    /// Sent without a body, so the server applies whatever is pending then; returns the text
    /// to show. Any 2xx is taken, whatever its body.
    QCoro::Task<QString> apply();

private:
    ApiClient &m_api;
};

extern const ServiceProvider<AdminDatabaseRepository> adminDatabaseRepositoryProvider;
extern const FutureProvider<DbInfo> adminDatabaseProvider;
