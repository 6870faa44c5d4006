/*
 * Turns JSON replies about team tasks into plain value records. The fromJson methods start from a
 * record's own defaults and overwrite them key by key; where a default must survive an absent key,
 * it is handed back as the fallback. A task builds its comments as nested records and passes its
 * status word through statusOf, so it keeps an enum for logic beside the server's labels for
 * display. The page's countOf is a plain lookup on counts filled in elsewhere.
 */
#include "models/admin/admin_task.h"

#include "core/json.h"

AdminTaskComment AdminTaskComment::fromJson(JsonView json)
{
    AdminTaskComment comment;
    comment.id = json::requiredId(json);
    comment.body = json::text(json, "body");
    comment.userName = json::text(json, "user_name", comment.userName);
    comment.userJobTitle = json::optionalText(json, "user_job_title");
    comment.mine = json::isTrue(json, "mine");
    comment.createdAgo = json::optionalText(json, "created_ago");
    return comment;
}

AdminTaskPerson AdminTaskPerson::fromJson(JsonView json)
{
    AdminTaskPerson person;
    person.id = json::requiredId(json);
    person.name = json::text(json, "name");
    person.jobTitle = json::optionalText(json, "job_title");
    return person;
}

AdminTaskRow AdminTaskRow::fromJson(JsonView json)
{
    AdminTaskRow task;
    task.id = json::requiredId(json);
    task.title = json::text(json, "title");
    task.status = statusOf(json::text(json, "status", task.status.text));
    task.statusLabel = json::text(json, "status_label");
    task.priority = json::text(json, "priority", task.priority);
    task.priorityLabel = json::text(json, "priority_label");
    task.dueAt = json::optionalText(json, "due_at");
    task.overdue = json::isTrue(json, "overdue");
    // Kept optional, so an unassigned task differs from one given to id 0.
    task.assignedTo = json::optionalInteger(json, "assigned_to");
    task.assigneeName = json::optionalText(json, "assignee_name");
    task.assigneeJobTitle = json::optionalText(json, "assignee_job_title");
    task.createdBy = json::optionalInteger(json, "created_by");
    task.creatorName = json::optionalText(json, "creator_name");
    task.commentsCount = json::integer(json, "comments_count");
    task.updatedAgo = json::optionalText(json, "updated_ago");
    task.description = json::optionalText(json, "description");
    task.canEdit = json::isTrue(json, "can_edit");
    task.canMove = json::isTrue(json, "can_move");
    task.comments = json::listOf<AdminTaskComment>(json, "comments");
    return task;
}

// A new status needs both an enumerator and a row in this table.
StatusWord<AdminTaskStatus> AdminTaskRow::statusOf(const QString &word)
{
    static constexpr std::pair<const char *, AdminTaskStatus> known[] {
        { "todo", AdminTaskStatus::Todo }, { "in_progress", AdminTaskStatus::InProgress },
        { "done", AdminTaskStatus::Done }, { "cancelled", AdminTaskStatus::Cancelled }
    };
    return StatusWord<AdminTaskStatus>::of(word, known);
}

// A view missing from the map and a view stored with a null count both give nothing. With counts
// of mine = 3 and all = null, "mine" gives 3 while "all" and "given" give nothing.
std::optional<qint64> AdminTaskPage::countOf(const QString &view) const
{
    const auto it = counts.find(view);
    return it == counts.end() ? std::nullopt : it->second;
}
