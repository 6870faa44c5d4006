#pragma once

#include "features/admin/admin_detail_page.h"
#include "models/admin/admin_learning_extras.h"

#include <QString>

class LiveChatList;

/// "Live class": one room's status, host and last session, who came and the class chat, where
/// an admin the server lets moderate removes a message for everyone. It keeps the reply itself
/// and reads again on F5 or its refresh button while the room is shown; a failed read stays
/// until the page is opened again.
class LiveRoomAdminScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit LiveRoomAdminScreen(qint64 roomId, QWidget *parent = nullptr);
    ~LiveRoomAdminScreen() override;

    /// Opens the room on the application's pages.
    static void open(qint64 roomId);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The chat of the reply shown; null while none is.
    [[nodiscard]] LiveChatList *chat() const;

private:
    QWidget *build(const LiveRoomReport &reply);
    void remove(qint64 messageId);
    /// Reads the room afresh, the spinner showing until the reply comes.
    void load();

    qint64 m_roomId;
    AsyncValueView<LiveRoomReport> *m_view;
};
