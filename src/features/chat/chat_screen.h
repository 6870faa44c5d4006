#pragma once

#include "models/member/chat_message.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <chrono>
#include <vector>

class ChatBubbleDelegate;
class ChatComposer;
class ChatMessageModel;
class ChatRepository;
class ChatThumbnails;
class Poller;
class QLabel;
class QListView;
class QStackedWidget;
class QTimer;
struct ChatState;

/// The member's support conversation ("Messages"): the messages as bubbles, whether support
/// is online, and a composer for text and files. Loads at once and then refreshes every
/// eight seconds for as long as it lives; every successful load shows the last message.
class ChatScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRefreshInterval { std::chrono::seconds(8) };

    explicit ChatScreen(QWidget *parent = nullptr);
    ~ChatScreen() override;

    /// Restarts the refresh timer with `interval`.
    void setRefreshInterval(std::chrono::milliseconds interval);

    [[nodiscard]] const std::vector<ChatMessage> &messages() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] bool isSupportOnline() const { return m_supportOnline; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }
    [[nodiscard]] ChatBubbleDelegate *delegate() const { return m_delegate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(bool silent);
    /// One silent load, awaited by the refresh poller so refreshes never overlap.
    QCoro::Task<> refresh();
    static QCoro::Task<> runLoad(
        QPointer<ChatScreen> self, ChatRepository &repository, bool silent, quint64 ticket);
    void applyLoad(ChatState state, quint64 ticket);
    void send();
    void attach();
    void appendSent(ChatMessage message);
    void setSending(bool sending);
    void jumpToEnd();
    void showBody();
    void showStatus();
    void openAttachment(int row);
    /// The row's message has an attachment a click opens.
    [[nodiscard]] bool opensSomething(int row) const;

    ChatMessageModel *m_model;
    ChatThumbnails *m_thumbnails;
    ChatBubbleDelegate *m_delegate;
    QStackedWidget *m_body;
    QListView *m_list;
    QWidget *m_statusDot;
    QLabel *m_statusLabel;
    ChatComposer *m_composer;
    Poller *m_refresh;
    QTimer *m_spin;

    bool m_loading = true;
    bool m_sending = false;
    bool m_supportOnline = false;
    // Loads are numbered; an answer older than the one shown is dropped.
    quint64 m_lastTicket = 0;
    quint64 m_shownTicket = 0;
};
