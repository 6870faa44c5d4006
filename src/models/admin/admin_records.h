#pragma once

// What the server keeps of the platform itself: deleted records, contact messages, the activity
// feed and the platform settings. The admin system records' parse rules hold.

#include "core/json_fwd.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

/// One row of the archive of deleted records.
struct DeletedRecordRow
{
    qint64 id = 0;
    /// The kind of record.
    QString entity;
    QString label;
    std::optional<QString> reason;
    std::optional<QString> deletedBy;
    /// Worded by the server.
    std::optional<QString> deletedAgo;

    [[nodiscard]] static DeletedRecordRow fromJson(JsonView json);

    friend bool operator==(const DeletedRecordRow &, const DeletedRecordRow &) = default;
};

/// The text a snapshot shows for a field's value: texts as they are, numbers in decimal (a
/// whole real as "5.0"), true and false, "null", lists and objects as compact JSON.
[[nodiscard]] QString snapshotText(JsonView value);

/// One deleted record with its fields as they were.
struct DeletedRecordDetail
{
    QString entity;
    QString label;
    std::optional<QString> reason;
    std::optional<QString> deletedBy;
    /// Field and value, in the reply's order.
    std::vector<std::pair<QString, QString>> snapshot;

    [[nodiscard]] static DeletedRecordDetail fromJson(JsonView json);

    friend bool operator==(const DeletedRecordDetail &, const DeletedRecordDetail &) = default;
};

/// What a visitor sent through the contact form; the list and the page read the same record.
struct ContactMessageRow
{
    qint64 id = 0;
    QString name;
    QString email;
    std::optional<QString> subject;
    QString message;
    bool isRead = false;
    std::optional<QString> createdAgo;

    /// The subject, or "(no subject)".
    [[nodiscard]] QString shownSubject() const;

    [[nodiscard]] static ContactMessageRow fromJson(JsonView json);

    friend bool operator==(const ContactMessageRow &, const ContactMessageRow &) = default;
};

/// One entry of the platform's activity feed. The id only tells entries apart in the list.
struct ActivityRow
{
    qint64 id = 0;
    /// Words joined by underscores.
    QString action;
    std::optional<QString> entity;
    QString actor = QStringLiteral("System");
    std::optional<QString> createdAgo;

    /// The action with blanks between its words.
    [[nodiscard]] QString shownAction() const;

    [[nodiscard]] static ActivityRow fromJson(JsonView json);

    friend bool operator==(const ActivityRow &, const ActivityRow &) = default;
};

/// One downloadable build of the app.
struct DownloadRow
{
    QString label;
    std::optional<QString> version;
    std::optional<QString> url;
    /// A file is stored on the server.
    bool hasFile = false;

    /// A file or an address to download from.
    [[nodiscard]] bool isAvailable() const { return hasFile || url.has_value(); }

    [[nodiscard]] static DownloadRow fromJson(JsonView json);

    friend bool operator==(const DownloadRow &, const DownloadRow &) = default;
};

/// What the server keeps about the platform; read from "data" when that is an object, else
/// from the reply itself.
struct AdminSettings
{
    /// Signed-in admins see full error details.
    bool adminDebugEnabled = false;
    std::optional<QString> logoUrl;
    std::optional<QString> faviconUrl;
    std::vector<DownloadRow> downloads;
    std::optional<QString> note;

    [[nodiscard]] static AdminSettings fromJson(JsonView json);

    friend bool operator==(const AdminSettings &, const AdminSettings &) = default;
};
