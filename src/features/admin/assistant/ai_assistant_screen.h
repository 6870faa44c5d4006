#pragma once

#include "models/admin/ai_assistant.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <chrono>
#include <optional>
#include <vector>

class AdminFilterBar;
class AsyncValueViewBase;
class ChatComposer;
class QLabel;
class QVariantAnimation;
class QScrollArea;
class QVBoxLayout;
class Spinner;

/// "AI Assistant": conversations with the assistant that runs on the server. It opens the
/// newest stored conversation (or starts one), offers the server's quick questions as chips,
/// and keeps earlier conversations in its history. Everything it shows lives in the screen.
class AiAssistantScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScrollDuration { 250 };

    explicit AiAssistantScreen(QWidget *parent = nullptr);
    ~AiAssistantScreen() override;

    /// Sends `text` (trimmed) to the open conversation, with `questionId` for a quick question;
    /// nothing without an open conversation, for a blank text, or while a message is on its way.
    void send(const QString &text, const std::optional<QString> &questionId = std::nullopt);
    /// Sends what the composer holds.
    void sendComposer();
    /// Starts a new conversation and shows it.
    void newConversation();
    /// Shows a stored conversation.
    void openConversation(qint64 id);
    /// Loads the history again and shows it in a sheet.
    void showHistory();
    /// Deletes a stored conversation at once; when it is the open one, the screen starts over.
    void deleteConversation(qint64 id);

    [[nodiscard]] std::optional<qint64> openId() const { return m_openId; }
    [[nodiscard]] const std::vector<AiMessage> &messages() const { return m_messages; }
    [[nodiscard]] const std::vector<AiQuickQuestion> &quickQuestions() const { return m_quick; }
    [[nodiscard]] const std::vector<AiConversationEntry> &conversations() const
    {
        return m_conversations;
    }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }
    [[nodiscard]] AdminFilterBar *chips() const { return m_chips; }
    /// The column of the message list: the introduction, the bubbles, the reply's spinner.
    [[nodiscard]] QVBoxLayout *messageColumn() const { return m_column; }
    [[nodiscard]] QLabel *introduction() const { return m_intro; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QVariantAnimation *scrollAnimation() const { return m_scrollAnimation; }

private:
    /// Loads the index and opens the newest conversation or starts one; a failure shows in
    /// place of the chat, with "Retry".
    QCoro::Task<> boot();
    QCoro::Task<> loadIndex();
    QCoro::Task<> open(qint64 id);
    QCoro::Task<> start();
    void showConversation(qint64 id, const QString &title, std::vector<AiMessage> messages);
    void showChat();
    void appendBubble(const AiMessage &message);
    void showQuickQuestions();
    void setSending(bool sending);
    void toBottom();

    int m_scrollFrom = 0;

    AsyncValueViewBase *m_view;
    QWidget *m_chat;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_column;
    QLabel *m_intro;
    Spinner *m_replySpinner;
    QVBoxLayout *m_chatLayout;
    AdminFilterBar *m_chips = nullptr;
    ChatComposer *m_composer;
    QVariantAnimation *m_scrollAnimation;

    std::optional<qint64> m_openId;
    std::vector<AiMessage> m_messages;
    std::vector<AiQuickQuestion> m_quick;
    std::vector<AiConversationEntry> m_conversations;
    bool m_sending = false;
    bool m_failed = false;
    /// Opens and starts are numbered; only the newest asked may show its conversation.
    quint64 m_showTicket = 0;
};
