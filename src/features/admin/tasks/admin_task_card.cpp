/*
 * Describes how a task is painted as a card: title, status badge in the corner, further badges and
 * a line about its people. Each part is worked out from the AdminTaskRow when asked for, with
 * texts and appearances largely from task_text, and the only thing kept is the view function.
 */
#include "features/admin/tasks/admin_task_card.h"

#include "features/admin/tasks/admin_task_text.h"

namespace admin_task_card {

using Badge = admin_person_card::Badge;

AdminCardDelegate<AdminTaskRow>::Shape shape(std::function<QString()> view)
{
    return { .title = &AdminTaskRow::title,
        .cornerBadge = [](const AdminTaskRow &task) -> std::optional<Badge> {
            // Without a label there is no badge at all, not an empty one.
            if (task.statusLabel.isEmpty()) {
                return std::nullopt;
            }
            return Badge::of(task.statusLabel, task_text::statusAppearance(task.status.kind));
        },
        .badges =
            [](const AdminTaskRow &task) {
                QList<Badge> badges;
                if (!task.priorityLabel.isEmpty()) {
                    badges.append(Badge::of(
                        task.priorityLabel, task_text::priorityAppearance(task.priority)));
                }
                // Being overdue changes only the appearance, and only a task with a due date gets
                // this badge.
                if (task.dueAt) {
                    badges.append(Badge::of(task_text::dueBadge(task),
                        task.overdue ? QuibAppearance::danger : QuibAppearance::neutral));
                }
                // A count of 0 adds nothing; 3 reads "3 comments".
                if (task.commentsCount > 0) {
                    badges.append(
                        Badge::of(QString::number(task.commentsCount) + QStringLiteral(" comments"),
                            QuibAppearance::neutral));
                }
                return badges;
            },
        .subtitle =
            [view = std::move(view)](const AdminTaskRow &task) {
                // view() is called anew for each subtitle, so a changed view takes effect without
                // a new shape. It must hold a function, as it is called unchecked.
                return QList<admin_person_card::Line> { { task_text::people(task, view()),
                    CardDelegate::smallColor() } };
            } };
}

} // namespace admin_task_card
