/*
 * Shows one team task and lets the user change it. The constructor watches the task's provider,
 * and fill() builds the page's column from the task it is handed, keeping a copy for the edit
 * form. Status changes, comments and edits do not touch the shown widgets themselves: they send
 * their request or open the form, and have the provider read again afterwards. The composer sits
 * outside the filled column, so fill() must not rely on it or reset it.
 */
#include "features/admin/tasks/admin_task_detail_screen.h"

#include "data/admin/admin_tasks_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/tasks/admin_task_form_screen.h"
#include "features/admin/tasks/admin_task_text.h"
#include "theme/theme_colors.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin_task_detail_screen {

AdminTasksRepository &repository()
{
    return providers().read(adminTasksRepositoryProvider);
}

// The first word of each pair is what setStatus() sends, the second is the chip's label. The chips
// appear in this order.
const std::pair<const char *, const char *> kStatuses[] = { { "todo", "To do" },
    { "in_progress", "In progress" }, { "done", "Done" }, { "cancelled", "Cancelled" } };

// Labels that are empty get no badge, so the row may hold none at all. Being overdue has its own
// badge here because the due date stands among the facts, whereas the list's card joins the two in
// one badge.
QWidget *badges(const AdminTaskRow &task)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(6, row);
    flow->setContentsMargins(0, 0, 0, 0);
    if (!task.statusLabel.isEmpty()) {
        flow->addWidget(
            new QuibBadge(task.statusLabel, task_text::statusAppearance(task.status.kind)));
    }
    if (!task.priorityLabel.isEmpty()) {
        flow->addWidget(
            new QuibBadge(task.priorityLabel, task_text::priorityAppearance(task.priority)));
    }
    if (task.overdue) {
        flow->addWidget(new QuibBadge(QStringLiteral("Overdue"), QuibAppearance::danger));
    }
    return row;
}

QWidget *commentBox(const AdminTaskComment &comment)
{
    auto *box = new QWidget;
    // The style below is bound to this object name, so the border and background stay on the box
    // and do not spread to the labels inside it. Renaming one without the other would lose the
    // look.
    box->setObjectName(QStringLiteral("taskComment"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#taskComment { background-color: %1; border: 1px solid %2;"
                       " border-radius: 10px; }")
            .arg((comment.mine ? ThemeColors::navIndicator : ThemeColors::background).name(),
                ThemeColors::outlineVariant.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    // Parts the comment lacks are left out along with their separator: with a name and an age but
    // no job title, the line reads "Name · age".
    QStringList header { comment.userName };
    if (comment.userJobTitle) {
        header << *comment.userJobTitle;
    }
    if (comment.createdAgo) {
        header << *comment.createdAgo;
    }
    column->addWidget(labels::styled(
        header.join(QStringLiteral(" · ")), { 12, QFont::Medium, ThemeColors::secondary }, box));
    QLabel *body = labels::styled(comment.body, { 14, QFont::Normal, ThemeColors::onSurface }, box);
    body->setObjectName(QStringLiteral("commentBody"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(body);
    return box;
}

} // namespace admin_task_detail_screen

AdminTaskDetailScreen::AdminTaskDetailScreen(qint64 taskId, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Task"), parent)
    , m_taskId(taskId)
{
    m_edit = addTitleAction(
        QStringLiteral("edit"), QStringLiteral("Edit task"), [this] { editTask(); });
    m_edit->setObjectName(QStringLiteral("editTask"));
    m_delete = addTitleAction(
        QStringLiteral("delete_outline"), QStringLiteral("Delete task"), [this] { deleteTask(); });
    m_delete->setObjectName(QStringLiteral("deleteTask"));

    // fill() uses neither m_composer nor anything else made further down, so it does not matter
    // whether the first call comes before the composer exists.
    watch(adminTaskProvider(taskId),
        [this](const AdminTaskRow &task, AdminDetailColumn &column) { fill(task, column); });

    // Under the loaded view, so what is typed stays while the task reloads.
    m_composer = new ChatComposer;
    m_composer->setObjectName(QStringLiteral("taskComposer"));
    m_composer->attachButton()->hide();
    m_composer->field()->setPlaceholderText(QStringLiteral("Write a comment"));
    m_composer->field()->setAccessibleName(QStringLiteral("Comment"));
    m_composer->sendButton()->setToolTip(QStringLiteral("Send comment"));
    m_composer->sendButton()->setAccessibleName(QStringLiteral("Send comment"));
    // The composer only asks for sending; sendComment() decides whether there is something to send
    // and when the field is emptied.
    connect(m_composer, &ChatComposer::sendRequested, this, &AdminTaskDetailScreen::sendComment);
    setBottomBar(m_composer);
}

void AdminTaskDetailScreen::fill(const AdminTaskRow &task, AdminDetailColumn &column)
{
    using namespace admin_task_detail_screen;
    // editTask() opens the form on this copy, so it has to be replaced at each fill or the form
    // would start from old values.
    m_shown = task;
    offerTitleActions(task.canEdit);

    column.addTitle(task.title);
    column.addWidget(badges(task));
    column
        .addFacts(
            { { QStringLiteral("Given to"),
                  task.assigneeName ? task_text::person(*task.assigneeName, task.assigneeJobTitle)
                                    : QStringLiteral("Nobody yet") },
                { QStringLiteral("Given by"), task.creatorName.value_or(QStringLiteral("—")) },
                { QStringLiteral("Due"),
                    task.dueAt ? task_text::due(task.dueAt) : QStringLiteral("No due date") },
                { QStringLiteral("Last change"), task.updatedAgo } })
        ->setObjectName(QStringLiteral("taskFacts"));

    if (task.description && !task.description->isEmpty()) {
        QLabel *text = labels::styled(*task.description, { 14, QFont::Normal, ThemeColors::body });
        text->setObjectName(QStringLiteral("taskDescription"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column.addCard(text);
    }

    // Cleared first because a reload may find that the task can no longer be moved. The QPointer
    // would drop the earlier bar only once that bar is destroyed, and until then statusChips()
    // would hand out chips that no longer belong to the page.
    m_statusChips = nullptr;
    if (task.canMove) {
        column.addSection(QStringLiteral("Move it along"));
        AdminFilterOptions options;
        for (const auto &[key, label] : kStatuses) {
            options.append({ QLatin1String(key), QLatin1String(label) });
        }
        // The task's current status is the chip chosen at the start. The options are captured by
        // value, as the callback outlives this call.
        m_statusChips = new AdminFilterBar(
            options, task.status.text, [this, options](const AdminFilterKey &key) {
                // Looks up the label that goes with the chosen key, for the notice. A key without
                // a value equals none of the options, so it sends nothing and is not dereferenced.
                for (const auto &[option, label] : options) {
                    if (option == key) {
                        setStatus(*key, label);
                    }
                }
            });
        m_statusChips->setObjectName(QStringLiteral("taskStatusChips"));
        m_statusChips->setFlush(true); // in line with the cards above it
        column.addWidget(m_statusChips);
    }

    column.addSection(QStringLiteral("Comments (") + QString::number(task.comments.size()) + u')');
    if (task.comments.empty()) {
        column.addWidget(labels::styled(
            QStringLiteral("No comments yet."), { 14, QFont::Normal, ThemeColors::secondary }));
    }
    for (const AdminTaskComment &comment : task.comments) {
        column.addWidget(commentBox(comment));
    }
}

// The label is used only for the notice, in lower case: "In progress" gives "Task marked as in
// progress." The request carries the status word and the id by value, so it does not need the page
// while it waits.
void AdminTaskDetailScreen::setStatus(const QString &status, const QString &label)
{
    // Unguarded: each choice sends its own request.
    AdminAction(this)
        .notice(QStringLiteral("Task marked as ") + label.toLower() + u'.')
        .refresh({ adminTaskProvider(m_taskId) })
        .send([repository = &admin_task_detail_screen::repository(), id = m_taskId,
                  status]() -> QCoro::Task<QString> {
            co_await repository->setStatus(id, status);
            co_return QString();
        });
}

void AdminTaskDetailScreen::sendComment()
{
    const QString text = m_composer->text().trimmed();
    // A second press while a comment is on its way is dropped here, which keeps the same text from
    // being posted twice.
    if (text.isEmpty() || m_sending) {
        return;
    }
    ProviderContainer *container = &providers();
    // The page may be closed while the request runs. What follows the wait therefore uses the
    // container, the id and the text captured beforehand, and reaches the composer only through
    // this guarded pointer.
    QPointer<AdminTaskDetailScreen> self(this);
    actions::run(this,
        [self, container, id = m_taskId, text]() -> QCoro::Task<> {
            co_await container->read(adminTasksRepositoryProvider).comment(id, text);
            // What was typed since stays.
            if (self && self->m_composer->text().trimmed() == text) {
                self->m_composer->clear();
            }
            // Done even when the page is gone, so that whoever reads the task next gets it with
            // the new comment.
            container->invalidate(adminTaskProvider(id));
        },
        { .setBusy = [this](bool busy) { setSending(busy); } });
}

// Keeps the flag that sendComment() checks and the composer's own state in step; set both here
// rather than one alone.
void AdminTaskDetailScreen::setSending(bool sending)
{
    m_sending = sending;
    m_composer->setSending(sending);
}

void AdminTaskDetailScreen::editTask()
{
    // Before the first load there is no task to edit.
    if (!m_shown) {
        return;
    }
    openThenRefresh(new AdminTaskFormScreen(*m_shown), adminTaskProvider(m_taskId));
}

void AdminTaskDetailScreen::deleteTask()
{
    // The request holds the repository and the id rather than the page, since the page is closed
    // as part of this action.
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Delete task"),
            .message = QStringLiteral("Delete this task and its comments? This cannot be undone."),
            .confirmLabel = QStringLiteral("Delete"),
            .variant = QuibVariant::danger })
        .notice(QStringLiteral("Task deleted."))
        .closePage()
        .send([repository = &admin_task_detail_screen::repository(),
                  id = m_taskId]() -> QCoro::Task<QString> {
            co_await repository->remove(id);
            co_return QString();
        });
}
