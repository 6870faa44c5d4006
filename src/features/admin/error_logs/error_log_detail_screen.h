#pragma once

#include "features/admin/admin_detail_page.h"

#include <QCoro/QCoroTask>
#include <functional>

class AdminSystemRepository;
class QuibButton;
struct ErrorLogDetail;

/// One error log: where and how often it happened, the request, the user and the trace; it
/// is resolved, reopened or deleted from here, one action at a time.
class ErrorLogDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit ErrorLogDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 logId() const { return m_id; }
    /// "Mark resolved" or "Reopen"; null until a log is shown.
    [[nodiscard]] QuibButton *stateButton() const { return m_state; }
    [[nodiscard]] QuibButton *deleteButton() const { return m_delete; }

    /// The "Location" row: the file, ":" and the line; the file alone without a line.
    [[nodiscard]] static QString locationText(const ErrorLogDetail &log);

private:
    using Action = std::function<QCoro::Task<>(AdminSystemRepository &, qint64)>;

    void fill(const ErrorLogDetail &log, AdminDetailColumn &column);
    /// Runs `action`, then reloads the log and the list and shows `done`; "Delete log" closes
    /// the page afterwards (`closes`), failed or not.
    void act(Action action, const QString &done, bool closes = false);
    void setBusy(bool busy);

    qint64 m_id;
    AdminSystemRepository *m_repository;
    bool m_busy = false;
    QuibButton *m_state = nullptr;
    QuibButton *m_delete = nullptr;
};
