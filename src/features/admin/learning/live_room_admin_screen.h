#pragma once

#include "core/json_fwd.h"
#include "features/admin/finance/finance_loader.h"
#include "widgets/page_scaffold.h"

#include <QString>
#include <string_view>

class LiveChatList;

/// How the live views word a failed read: the refusal's text (its first field error first),
/// else the failure's own text, in red with "Retry".
[[nodiscard]] AsyncValueViewBase::ErrorLook liveReadLook();

/// "Live class": one room's status, host and last session, who came and the class chat, where
/// an admin the server lets moderate removes a message for everyone. It keeps the reply itself.
class LiveRoomAdminScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit LiveRoomAdminScreen(qint64 roomId, QWidget *parent = nullptr);
    ~LiveRoomAdminScreen() override;

    /// Opens the room on the application's pages.
    static void open(qint64 roomId);

    [[nodiscard]] FinanceLoader<Json> &view() const { return *m_view; }
    /// The chat of the reply shown; null while none is.
    [[nodiscard]] LiveChatList *chat() const;

private:
    QWidget *build(const Json &reply);
    void remove(qint64 messageId);

    qint64 m_roomId;
    FinanceLoader<Json> *m_view;
};
