#pragma once

#include "features/admin/admin_detail_page.h"

class AdminAction;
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
    void fill(const ErrorLogDetail &log, AdminDetailColumn &column);
    /// What the three buttons share: busy, `done` shown, the log and the list read again.
    [[nodiscard]] AdminAction action(const QString &done);
    void setBusy(bool busy);

    qint64 m_id;
    AdminSystemRepository *m_repository;
    bool m_busy = false;
    QuibButton *m_state = nullptr;
    QuibButton *m_delete = nullptr;
};
