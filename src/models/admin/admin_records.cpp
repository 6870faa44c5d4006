/*
 * Turns the server's replies about deleted records, contact messages, activity, downloads and
 * platform settings into plain values. A fromJson first insists on a JSON object, then fills a
 * default-built record key by key, so a default from the header can serve as the fallback for a
 * missing key. A JsonParseError ends the parse at once, and the caller gets no half-filled record.
 * The settings parser also wraps errors on their way out, so that they tell which nested object
 * failed. The functions share no state and need no order of calls.
 */
#include "models/admin/admin_records.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

namespace admin_records_parse {

// Reads the key and drops the result: a value optionalText refuses fails the record although no
// field keeps it. Removing a call would let such replies through.
void readText(JsonView obj, std::string_view key)
{
    [[maybe_unused]] const std::optional<QString> unused = json::optionalText(obj, key);
}

} // namespace admin_records_parse

using admin_records_parse::readText;

DeletedRecordRow DeletedRecordRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DeletedRecordRow row;
    row.id = json::requiredId(obj);
    row.entity = json::text(obj, "entity");
    row.label = json::text(obj, "label");
    row.reason = json::optionalText(obj, "reason");
    row.deletedBy = json::optionalText(obj, "deleted_by");
    row.deletedAgo = json::optionalText(obj, "deleted_ago");
    return row;
}

// A field that was null and one that held the text "null" read alike here, so the snapshot is for
// showing and not for restoring.
QString snapshotText(JsonView value)
{
    // textForm writes null as nothing; a snapshot says it was null.
    return value.isNull() ? QStringLiteral("null") : json::textForm(value);
}

DeletedRecordDetail DeletedRecordDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DeletedRecordDetail record;
    // The detail has no id field; the read stays so that a reply without a usable id is refused.
    [[maybe_unused]] const qint64 id = json::requiredId(obj);
    record.entity = json::text(obj, "entity");
    record.label = json::text(obj, "label");
    record.reason = json::optionalText(obj, "reason");
    record.deletedBy = json::optionalText(obj, "deleted_by");
    readText(obj, "deleted_at");
    // With no snapshot in the reply the list stays empty and the record still loads.
    if (const std::optional<JsonView> snapshot = json::optionalObject(obj, "snapshot")) {
        for (const auto &[key, value] : snapshot->members()) {
            record.snapshot.emplace_back(QString::fromUtf8(key), snapshotText(value));
        }
    }
    return record;
}

QString ContactMessageRow::shownSubject() const
{
    return subject.value_or(QStringLiteral("(no subject)"));
}

ContactMessageRow ContactMessageRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ContactMessageRow row;
    row.id = json::requiredId(obj);
    row.name = json::text(obj, "name");
    row.email = json::text(obj, "email");
    row.subject = json::optionalText(obj, "subject");
    row.message = json::text(obj, "message");
    row.isRead = json::isTrue(obj, "is_read");
    row.createdAgo = json::optionalText(obj, "created_ago");
    return row;
}

QString ActivityRow::shownAction() const
{
    // replace() edits in place, hence the copy: "user_role_changed" is shown as "user role
    // changed" while action keeps the server's word.
    QString shown = action;
    return shown.replace(QLatin1Char('_'), QLatin1Char(' '));
}

ActivityRow ActivityRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ActivityRow row;
    row.id = json::requiredId(obj);
    row.action = json::text(obj, "action");
    row.entity = json::optionalText(obj, "entity");
    // The member's own default goes in as the fallback, so "System" is written in one place only.
    row.actor = json::text(obj, "actor", row.actor);
    row.createdAgo = json::optionalText(obj, "created_ago");
    [[maybe_unused]] const std::optional<JsonView> metadata = json::optionalObject(obj, "metadata");
    return row;
}

DownloadRow DownloadRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DownloadRow row;
    row.label = json::text(obj, "label");
    row.version = json::optionalText(obj, "version");
    row.url = json::optionalText(obj, "url");
    row.hasFile = json::isTrue(obj, "has_file");
    readText(obj, "platform");
    return row;
}

AdminSettings AdminSettings::fromJson(JsonView json)
{
    const JsonView reply = json::object(json);
    // "data" holds the settings only when it is an object; otherwise the reply itself does.
    const std::optional<JsonView> found = reply.find("data");
    // Kept for the error path too: "data" is named in an error only if the settings were read from
    // it. With {"data": [], "note": "x"} this is false, and the note is taken from the reply
    // itself.
    const bool inData = found && found->isObject();
    const JsonView obj = inData ? *found : reply;
    try {
        AdminSettings settings;
        settings.adminDebugEnabled = json::isTrue(obj, "admin_debug_enabled");
        if (const std::optional<JsonView> branding = json::optionalObject(obj, "branding")) {
            // Has its own try so that the inner name is added first: a bad logo_url inside "data"
            // passes both handlers, gaining "branding" here and "data" in the outer one.
            try {
                settings.logoUrl = json::optionalText(*branding, "logo_url");
                settings.faviconUrl = json::optionalText(*branding, "favicon_url");
            } catch (const JsonParseError &e) {
                throw e.inside("branding");
            }
        }
        settings.downloads = json::listOf<DownloadRow>(obj, "downloads");
        settings.note = json::optionalText(obj, "note");
        return settings;
    } catch (const JsonParseError &e) {
        throw inData ? e.inside("data") : e;
    }
}
