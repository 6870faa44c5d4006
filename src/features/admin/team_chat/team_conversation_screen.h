#pragma once

#include "models/admin/team_chat.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class AsyncValueViewBase;
class ChatComposer;
class Poller;
class QListView;
class QTimer;
class TeamImages;
template <typename T> class RecordListModel;

/// One team chat: its messages as bubbles in id order, a composer for text and pictures, and
/// one's own messages edited or deleted from their sheet (right click, or the menu key). It
/// fetches at once and then every poll interval the messages after the newest one fetched;
/// fetches never overlap. Until a fetch has succeeded, a failed one shows its message in
/// place of the chat; later failures are dropped. Every poll asks again for the pictures
/// that failed.
class TeamConversationScreen : public PageScaffold
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPollInterval { std::chrono::seconds(5) };
    /// Pictures are sent scaled down to this width.
    static constexpr int kPictureWidth = 1800;
    /// Asks for a picture file; empty when the user cancels.
    using PictureChooser = FileChooser;

    explicit TeamConversationScreen(qint64 chatId,
        std::chrono::milliseconds pollInterval = kPollInterval, QWidget *parent = nullptr);
    ~TeamConversationScreen() override;

    /// What the own-message sheet offers: nothing for a colleague's or a deleted message,
    /// "Edit" (while editable) and "Delete" for one's own.
    [[nodiscard]] static QStringList actionsFor(const TeamMessage &message);

    /// Sends the composer's text; nothing when it is blank or a send is on its way.
    void sendText();
    /// Asks for a picture and sends it scaled down; nothing while a send is on its way.
    void sendImage();
    /// Opens the sheet of what `messageId` offers, and then does what was chosen.
    void showActions(qint64 messageId);
    /// Changes one's own message to `text` (trimmed; an empty text changes nothing).
    void editMessage(qint64 messageId, const QString &text);
    /// The "Edit message" dialog over `body`; a refused save opens it again with what was typed.
    QCoro::Task<> askEdit(qint64 messageId, QString body);
    void deleteMessage(qint64 messageId);

    /// Replaces the file dialog (tests choose without one).
    void setPictureChooser(PictureChooser chooser);

    [[nodiscard]] qint64 chatId() const { return m_chatId; }
    [[nodiscard]] const std::vector<TeamMessage> &messages() const;
    /// The newest id fetched: what the next poll asks to follow.
    [[nodiscard]] std::optional<qint64> fetchedUpTo() const { return m_after; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] Poller *poller() const { return m_poller; }
    [[nodiscard]] TeamImages *images() const { return m_images; }
    [[nodiscard]] QListView *list() const { return m_list; }
    /// Shows the messages, or the first fetch's failure.
    [[nodiscard]] AsyncValueViewBase *status() const { return m_status; }
    [[nodiscard]] ChatComposer *composer() const { return m_composer; }

private:
    /// Puts the server's version of the edited message in place; fails as the request does.
    QCoro::Task<> saveEdit(qint64 messageId, QString text);

    QCoro::Task<> fetch();
    /// Puts `message` in id order, in place of one with its id when `replace`, else only
    /// when its id is new.
    void place(const TeamMessage &message, bool replace, std::vector<TeamMessage> &into) const;
    void showMessages(std::vector<TeamMessage> messages);
    void replace(const TeamMessage &message);
    void sendPicture(const QString &path);
    void setSending(bool sending);
    /// Runs a request that gives a message back and puts that in place; one that `sends` holds
    /// the sending flag meanwhile and shows the end afterwards.
    void runOnMessage(std::function<QCoro::Task<TeamMessage>()> call, bool sends = false);

    qint64 m_chatId;
    RecordListModel<TeamMessage> *m_model;
    TeamImages *m_images;
    QListView *m_list;
    AsyncValueViewBase *m_status;
    /// Turns the pictures' spinners while some picture is still to come.
    QTimer *m_spin;
    ChatComposer *m_composer;
    Poller *m_poller;
    FilePick *m_pick;
    std::optional<qint64> m_after;
    bool m_fetchedOnce = false;
    bool m_loaded = false;
    bool m_sending = false;
};
