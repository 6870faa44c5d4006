#pragma once

#include "features/admin/admin_detail_page.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>

struct ContactMessageRow;

/// "Message": one contact message in full, deleted with a reason.
class ContactMessageDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit ContactMessageDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 messageId() const { return m_id; }
    /// Null until the message has loaded.
    [[nodiscard]] QuibButton *deleteButton() const { return m_delete; }

    /// Asks for a reason, then deletes the message and closes the page.
    void deleteMessage();

private:
    void fill(const ContactMessageRow &message, AdminDetailColumn &column);
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    QPointer<QuibButton> m_delete;
};
