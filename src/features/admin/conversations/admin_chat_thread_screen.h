#pragma once

#include "models/member/chat_message.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <vector>

class ChatComposer;
class ChatMessageModel;
class Poller;
class QLabel;
class QListView;
class QStackedWidget;

/// A member's support conversation as the team answers it: the messages as bubbles (the
/// team's on the right) and a composer for the reply. It loads at once and then every refresh
/// interval while it is open; loads never overlap, and one that was asked before a reply was
/// stored is dropped, so it cannot take that reply off the screen.
class AdminChatThreadScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRefreshInterval { std::chrono::seconds(8) };

    AdminChatThreadScreen(qint64 conversationId, const QString &title,
        std::chrono::milliseconds refreshInterval = kRefreshInterval, QWidget *parent = nullptr);
    ~AdminChatThreadScreen() override;

    /// Sends the composer's text (trimmed) as the team's reply; nothing when it is blank or a
    /// reply is on its way. A failed reply goes back into the composer.
    void send();

    [[nodiscard]] qint64 conversationId() const { return m_conversationId; }
    [[nodiscard]] const std::vector<ChatMessage> &messages() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] Poller *poller() const { return m_poller; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }
    /// "No messages yet.", or why the conversation could not be loaded.
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

private:
    QCoro::Task<> load();
    void apply(std::vector<ChatMessage> messages, quint64 ticket);
    void appendReply(ChatMessage reply);
    void setSending(bool sending);
    void showBody();

    qint64 m_conversationId;
    ChatMessageModel *m_model;
    QStackedWidget *m_body;
    QLabel *m_empty;
    QListView *m_list;
    ChatComposer *m_composer;
    Poller *m_poller;

    bool m_loading = true;
    bool m_sending = false;
    bool m_loadedOnce = false;
    /// Why the last load failed; empty after a load that worked.
    QString m_failure;
    /// Loads are numbered; those asked up to m_replyTicket knew nothing of the last reply.
    quint64 m_lastTicket = 0;
    quint64 m_replyTicket = 0;
};
