#pragma once

#include "features/admin/admin_detail_page.h"
#include "features/admin/admin_filter_bar.h"
#include "models/admin/admin_task.h"

#include <QPointer>
#include <optional>

class ChatComposer;
class QToolButton;

/// "Task": a team task's facts, the chips that move it along, its comments and a composer for
/// a new one; its owner edits or deletes it from the title bar.
class AdminTaskDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminTaskDetailScreen(qint64 taskId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 taskId() const { return m_taskId; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }
    [[nodiscard]] QToolButton *editButton() const { return m_edit; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
    /// The status chips; null unless the task may be moved.
    [[nodiscard]] AdminFilterBar *statusChips() const { return m_statusChips; }

    /// Moves the task to `status` (also the one it has), then reloads it.
    void setStatus(const QString &status, const QString &label);
    /// Sends the composer's text as a comment, unless it is blank or one is on its way.
    void sendComment();
    /// Opens the form on the task as shown; reloads the task once the form closes.
    void editTask();
    /// Asks, then deletes the task and closes its page.
    void deleteTask();

private:
    void fill(const AdminTaskRow &task, AdminDetailColumn &column);
    void setSending(bool sending);

    qint64 m_taskId;
    ChatComposer *m_composer;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QPointer<AdminFilterBar> m_statusChips;
    std::optional<AdminTaskRow> m_shown;
    bool m_sending = false;
};
