#pragma once

#include "core/providers/provider_container.h"
#include "models/admin/team_chat.h"
#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <QPointer>

class AsyncValueViewBase;
class QuibButton;

/// "Team chat": the admin's chats, each opening its conversation, and the colleagues to start
/// a private chat with; "Group" makes a group for those who may. The list loads again whenever
/// a conversation opened from it closes.
class TeamChatScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit TeamChatScreen(QWidget *parent = nullptr);
    ~TeamChatScreen() override;

    /// Opens the chat's conversation.
    void openChat(qint64 chatId);
    /// Opens the private chat with a colleague, made first when there is none.
    void startChat(qint64 userId);
    /// Asks for a group's name and members, then makes it and opens it; a group the server
    /// refuses is asked for again, holding what was typed.
    void newGroup();
    /// Makes the group and opens it; nothing without a name (after trimming) or a member.
    void createGroup(const QString &name, const QList<qint64> &members);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Shown while a list is loaded that lets the admin make groups.
    [[nodiscard]] QuibButton *groupButton() const { return m_group; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *build(const TeamChatList &list);
    void showGroupButton();
    void placeGroupButton();

    AsyncValueViewBase *m_view;
    QuibButton *m_group;
    std::vector<TeamColleague> m_admins;
    ProviderSubscription m_watch;
};
