#pragma once

#include "core/json_fwd.h"
#include "models/admin/admin_list.h"
#include "models/status_word.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

/// A comment on a team task.
struct AdminTaskComment
{
    qint64 id = 0;
    QString body;
    QString userName = QStringLiteral("Someone");
    std::optional<QString> userJobTitle;
    /// The viewer wrote it.
    bool mine = false;
    /// Worded by the server ("2 hours ago").
    std::optional<QString> createdAgo;

    [[nodiscard]] static AdminTaskComment fromJson(JsonView json);

    friend bool operator==(const AdminTaskComment &, const AdminTaskComment &) = default;
};

/// Someone a team task can be given to.
struct AdminTaskPerson
{
    qint64 id = 0;
    QString name;
    std::optional<QString> jobTitle;

    [[nodiscard]] static AdminTaskPerson fromJson(JsonView json);

    friend bool operator==(const AdminTaskPerson &, const AdminTaskPerson &) = default;
};

enum class AdminTaskStatus { Todo, InProgress, Done, Cancelled, Unknown };

/// A team task, as the list and the task's page show it (the page also gets its comments).
struct AdminTaskRow
{
    qint64 id = 0;
    QString title;
    /// "todo" when absent; screens show statusLabel instead.
    StatusWord<AdminTaskStatus> status { AdminTaskStatus::Todo, QStringLiteral("todo") };
    QString statusLabel;
    /// "low", "normal", "high" or "urgent"; screens show priorityLabel instead.
    QString priority = QStringLiteral("normal");
    QString priorityLabel;
    /// As the server wrote it: a date or a date-time, or text that is neither.
    std::optional<QString> dueAt;
    /// Decided by the server, never by the client's clock.
    bool overdue = false;
    std::optional<qint64> assignedTo;
    std::optional<QString> assigneeName;
    std::optional<QString> assigneeJobTitle;
    std::optional<qint64> createdBy;
    std::optional<QString> creatorName;
    qint64 commentsCount = 0;
    std::optional<QString> updatedAgo;
    std::optional<QString> description;
    /// The viewer may edit and delete it.
    bool canEdit = false;
    /// The viewer may change its status.
    bool canMove = false;
    std::vector<AdminTaskComment> comments;

    [[nodiscard]] static AdminTaskRow fromJson(JsonView json);
    [[nodiscard]] static StatusWord<AdminTaskStatus> statusOf(const QString &word);

    friend bool operator==(const AdminTaskRow &, const AdminTaskRow &) = default;
};

/// A page of the team task list, with what the list shows beside its view chips.
struct AdminTaskPage : AdminList<AdminTaskRow>
{
    /// View key ("mine", "given", "all") to its count; a null count shows none.
    std::map<QString, std::optional<qint64>> counts;
    /// The viewer may see everyone's tasks.
    bool canSeeAll = false;

    /// The count to show beside `view`'s chip, if the page gives one.
    [[nodiscard]] std::optional<qint64> countOf(const QString &view) const;

    friend bool operator==(const AdminTaskPage &, const AdminTaskPage &) = default;
};

/// What the task form sends to create or change a task; an absent value clears it.
struct AdminTaskDraft
{
    QString title;
    std::optional<QString> description;
    QString priority = QStringLiteral("normal");
    /// "yyyy-MM-dd", or a stored text the client could not read, sent back as it came.
    std::optional<QString> dueAt;
    std::optional<qint64> assignedTo;

    friend bool operator==(const AdminTaskDraft &, const AdminTaskDraft &) = default;
};
