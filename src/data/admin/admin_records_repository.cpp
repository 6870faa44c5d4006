// The repository's calls about the platform itself: deleted records, contact messages, the
// activity feed and the settings.

#include "core/api_client.h"
#include "core/json.h"
#include "data/admin/admin_repository.h"
#include "data/admin/admin_system_repository.h"

#include <nlohmann/json.hpp>

namespace admin_records_api {

// The id is a number, so the path needs no escaping: 12 gives "/admin/deleted-records/12".
QString deletedRecordPath(qint64 id)
{
    return QStringLiteral("/admin/deleted-records/") + QString::number(id);
}

// Shared by reading and deleting a message, so a change here moves both requests.
QString contactMessagePath(qint64 id)
{
    return QStringLiteral("/admin/contact-messages/") + QString::number(id);
}

} // namespace admin_records_api

QCoro::Task<std::vector<DeletedRecordRow>> AdminSystemRepository::deletedRecords()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/deleted-records"));
    co_return admin_data::list<DeletedRecordRow>(reply);
}

QCoro::Task<DeletedRecordDetail> AdminSystemRepository::deletedRecord(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(admin_records_api::deletedRecordPath(id));
    co_return json::dataRecord<DeletedRecordDetail>(reply);
}

// Rows of the list and the single message from contactMessage() use the same type, so a field its
// parser demands must be present in both replies.
QCoro::Task<std::vector<ContactMessageRow>> AdminSystemRepository::contactMessages()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/contact-messages"));
    co_return admin_data::list<ContactMessageRow>(reply);
}

QCoro::Task<ContactMessageRow> AdminSystemRepository::contactMessage(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(admin_records_api::contactMessagePath(id));
    co_return json::dataRecord<ContactMessageRow>(reply);
}

// The reply is dropped: a task that ends without an exception means the delete was accepted.
// contactMessagesProvider is not touched, so the caller has to have the list loaded again.
QCoro::Task<> AdminSystemRepository::deleteContactMessage(qint64 id, QString reason)
{
    Json body = { { "reason", reason.toStdString() } };
    co_await m_api.del(admin_records_api::contactMessagePath(id), std::move(body));
}

QCoro::Task<std::vector<ActivityRow>> AdminSystemRepository::activity()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/activity"));
    co_return admin_data::list<ActivityRow>(reply);
}

QCoro::Task<AdminSettings> AdminSystemRepository::settings()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/settings"));
    // Parsed from the whole reply by the same function setDev() uses, so both endpoints must
    // answer in the same shape.
    co_return AdminSettings::fromJson(reply);
}

// Has three outcomes: the new settings; nothing, when the change was made but the answer was
// unreadable; or an exception other than JsonParseError, which passes through to the caller.
// Nothing must therefore not be shown as a failed save.
QCoro::Task<std::optional<AdminSettings>> AdminSystemRepository::setDev(bool value)
{
    Json body = { { "show_error_details", value } };
    try {
        // Both the request and the parsing sit inside the try, so a JsonParseError from either one
        // ends in the empty result.
        const JsonDocument reply
            = co_await m_api.post(QStringLiteral("/admin/settings/dev"), std::move(body));
        co_return AdminSettings::fromJson(reply);
    } catch (const JsonParseError &) {
        // The server took the change; only its answer could not be read.
        co_return std::nullopt;
    }
}

// Watches no cell, so no filter can restart it; a new load has to be asked for.
const FutureProvider<std::vector<DeletedRecordRow>> deletedRecordsProvider(
    [](Ref ref) { return ref.read(adminSystemRepositoryProvider).deletedRecords(); });

// Keyed by the record's id, so each id has its own load and its own error.
const FutureFamily<DeletedRecordDetail, qint64> deletedRecordProvider(
    [](Ref ref, qint64 id) { return ref.read(adminSystemRepositoryProvider).deletedRecord(id); });

const FutureProvider<std::vector<ContactMessageRow>> contactMessagesProvider(
    [](Ref ref) { return ref.read(adminSystemRepositoryProvider).contactMessages(); });

const FutureFamily<ContactMessageRow, qint64> contactMessageProvider(
    [](Ref ref, qint64 id) { return ref.read(adminSystemRepositoryProvider).contactMessage(id); });

const FutureProvider<std::vector<ActivityRow>> activityProvider(
    [](Ref ref) { return ref.read(adminSystemRepositoryProvider).activity(); });

// setDev() gives its settings to its caller alone. After a switch this provider still holds the
// earlier ones until it is loaded again, which matters most when setDev() returned nothing.
const FutureProvider<AdminSettings> adminSettingsProvider(
    [](Ref ref) { return ref.read(adminSystemRepositoryProvider).settings(); });
