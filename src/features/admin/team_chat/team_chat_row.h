#pragma once

#include "models/admin/team_chat.h"

#include <QWidget>

/// The inside of a chat's card in the team chat list: a round avatar (a person for a private
/// chat, a group otherwise), the name over the last message ("No messages yet" without one),
/// and at the end when it moved and a pill with the unread count.
class TeamChatRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAvatar = 40;

    explicit TeamChatRow(TeamChat chat, QWidget *parent = nullptr);

    [[nodiscard]] const TeamChat &chat() const { return m_chat; }
    /// The second line.
    [[nodiscard]] QString preview() const;
    /// The pill's text: the count as it is, empty for none.
    [[nodiscard]] QString unreadText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TeamChat m_chat;
};
