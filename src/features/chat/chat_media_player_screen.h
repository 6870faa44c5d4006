#pragma once

#include "models/member/chat_message.h"
#include "widgets/pages/dark_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <memory>

class ChatFileCache;
class QLabel;
class QMediaPlayer;
class QStackedLayout;
class QTemporaryDir;
class QToolButton;
class QVideoWidget;
class SeekBar;
class Spinner;

/// Plays a chat message's video or voice note on a full-window black page, from a copy of the
/// file in a private temporary directory that goes when the page closes. Shows the moving
/// picture (or a sound-wave icon), a seek bar, the times and a play/pause button.
class ChatMediaPlayerScreen : public DarkPage
{
    Q_OBJECT

public:
    explicit ChatMediaPlayerScreen(ChatMessage message, QWidget *parent = nullptr);
    ~ChatMediaPlayerScreen() override;

    /// The directory holding the copy; empty until it is written.
    [[nodiscard]] QString temporaryDirectory() const;
    /// Set when opening failed.
    [[nodiscard]] QString errorText() const { return m_errorText; }
    /// Null until the media is ready.
    [[nodiscard]] QMediaPlayer *player() const { return m_player; }

Q_SIGNALS:
    /// The player is ready, or opening failed.
    void settled();

private:
    static QCoro::Task<> open(
        QPointer<ChatMediaPlayerScreen> self, ChatFileCache &files, ChatMessage message);
    /// Writes the copy; an empty path when it cannot.
    [[nodiscard]] QString writeCopy(const QByteArray &bytes);
    void adopt(QMediaPlayer *player);
    void showError(const QString &text);
    void showTimes();

    ChatMessage m_message;
    std::unique_ptr<QTemporaryDir> m_dir;
    QMediaPlayer *m_player = nullptr;
    QString m_errorText;

    QStackedLayout *m_states;
    Spinner *m_spinner;
    QLabel *m_error;
    QWidget *m_ready;
    QVideoWidget *m_video = nullptr;
    SeekBar *m_seek;
    QLabel *m_position;
    QLabel *m_duration;
    QToolButton *m_play;
};
