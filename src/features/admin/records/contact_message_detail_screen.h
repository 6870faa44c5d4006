#pragma once

#include "widgets/page_scaffold.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>

class AsyncValueViewBase;
struct ContactMessageRow;

/// "Message": one contact message in full, deleted with a reason.
class ContactMessageDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ContactMessageDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 messageId() const { return m_id; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until the message has loaded.
    [[nodiscard]] QuibButton *deleteButton() const { return m_delete; }

    /// Asks for a reason, then deletes the message and closes the page.
    void deleteMessage();

private:
    QWidget *build(const ContactMessageRow &message);
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    AsyncValueViewBase *m_view = nullptr;
    QPointer<QuibButton> m_delete;
};
