/*
 * Fetches a message's media bytes, writes them to a temporary file and plays that file with play,
 * pause and seek controls. The constructor builds three stacked pages (waiting, error, ready) and
 * starts open(), which runs on as a coroutine and ends in adopt() or showError() unless the page
 * has closed meanwhile. Once adopted, the player drives the seek bar through its signals, and the
 * time labels are read back from the bar and the player. The destructor must delete the player
 * before the directory that holds its file.
 */
#include "features/chat/chat_media_player_screen.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "core/providers/provider_container.h"
#include "features/kit/chat_file_cache.h"
#include "features/kit/chat_temp_files.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/media/media_readiness.h"
#include "widgets/media/seek_bar.h"
#include "widgets/spinner.h"

#include <QAudioOutput>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {

constexpr int kSeekInset = 4;
const QString kCannotPlay = QStringLiteral("This file cannot be played on this computer.");

// Formats milliseconds as m:ss, or h:mm:ss from one hour on: 65000 gives 1:05 and 3725000 gives
// 1:02:05. Part seconds are cut off and negative input counts as 0.
QString clock(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0) {
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    }
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

QColor pale()
{
    return ThemeColors::withOpacity(ThemeColors::onPrimary, 0.7);
}

QLabel *whiteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // File times and server messages are shown as they are, never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px;").arg(pale().name(QColor::HexArgb)));
    return label;
}

} // namespace

// The base class is built before m_message, so the title is taken from the message before it is
// moved away. Without a file name the title depends on the type.
ChatMediaPlayerScreen::ChatMediaPlayerScreen(ChatMessage message, QWidget *parent)
    : DarkPage(message.fileName.value_or(message.type == QLatin1String("video")
                       ? QStringLiteral("Video")
                       : QStringLiteral("Voice note")),
        parent)
    , m_message(std::move(message))
{
    auto *body = new QWidget(this);
    m_states = new QStackedLayout(body);

    auto *waiting = new QWidget(body);
    auto *waitingLayout = new QVBoxLayout(waiting);
    m_spinner = new Spinner(40, waiting);
    m_spinner->setColor(ThemeColors::onPrimary);
    waitingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_states->addWidget(waiting);

    m_error = new QLabel(body);
    m_error->setObjectName(QStringLiteral("playerError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setContentsMargins(24, 24, 24, 24);
    m_error->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px;").arg(pale().name(QColor::HexArgb)));
    m_states->addWidget(m_error);

    m_ready = new QWidget(body);
    auto *column = new QVBoxLayout(m_ready);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    // m_video stays null for anything but a video, and adopt() uses that to decide whether to
    // attach a picture output.
    if (m_message.type == QLatin1String("video")) {
        m_video = new QVideoWidget(m_ready);
        m_video->setAspectRatioMode(Qt::KeepAspectRatio);
        m_video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(m_video, 1);
    } else {
        column->addStretch(1);
        auto *wave = new QLabel(m_ready);
        wave->setPixmap(
            Icons::pixmap(u"graphic_eq", ThemeColors::onPrimary, 96, devicePixelRatioF()));
        wave->setAlignment(Qt::AlignCenter);
        column->addWidget(wave);
        column->addStretch(1);
    }

    auto *controls = new QWidget(m_ready);
    controls->setMaximumWidth(720);
    auto *controlsColumn = new QVBoxLayout(controls);
    controlsColumn->setContentsMargins(0, 0, 0, 0);
    controlsColumn->setSpacing(4);
    m_seek = new SeekBar(controls);
    controlsColumn->addWidget(m_seek);
    auto *times = new QHBoxLayout;
    times->setContentsMargins(kSeekInset, 0, kSeekInset, 0);
    m_position = whiteLabel(clock(0), controls);
    m_position->setObjectName(QStringLiteral("playerPosition"));
    m_duration = whiteLabel(clock(0), controls);
    m_duration->setObjectName(QStringLiteral("playerDuration"));
    times->addWidget(m_position);
    times->addStretch(1);
    times->addWidget(m_duration);
    controlsColumn->addLayout(times);

    m_play = new QToolButton(controls);
    m_play->setObjectName(QStringLiteral("playerPlay"));
    m_play->setIconSize({ 48, 48 });
    m_play->setFixedSize(64, 64);
    m_play->setAutoRaise(true);
    m_play->setCursor(Qt::PointingHandCursor);
    m_play->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 32px; }"
                       "QToolButton:hover, QToolButton:focus { background: %1; }")
            .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.12).name(QColor::HexArgb)));
    controlsColumn->addWidget(m_play, 0, Qt::AlignHCenter);
    column->addWidget(controls, 0, Qt::AlignHCenter);
    controls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_states->addWidget(m_ready);

    setBody(body);
    m_states->setCurrentIndex(0);

    // Comes last because the coroutine starts running at once and may reach showError() or
    // adopt(), which use the widgets built above. The returned task is dropped; open() carries on
    // without it.
    open(this, providers().read(chatFileProvider), m_message);
}

ChatMediaPlayerScreen::~ChatMediaPlayerScreen()
{
    // The player lets go of the copy before its directory is removed.
    if (m_player) {
        m_player->stop();
        // Left to its parent, the player would be deleted by the base class destructor, after
        // m_dir had already gone with the other members.
        delete m_player;
        m_player = nullptr;
    }
    m_dir.reset();
}

QString ChatMediaPlayerScreen::temporaryDirectory() const
{
    return m_dir ? m_dir->path() : QString();
}

// Static, with the page held by a QPointer and the message by value, because the page can be
// deleted during either wait. After each wait `self` is checked before it is used. `files` is a
// plain reference and has to outlive the coroutine.
QCoro::Task<> ChatMediaPlayerScreen::open(
    QPointer<ChatMediaPlayerScreen> self, ChatFileCache &files, ChatMessage message)
{
    QString error;
    try {
        QString path;
        {
            const QByteArray bytes = co_await files.bytes(message.id);
            if (!self) {
                co_return;
            }
            // The inner block ends here so that this function's hold on the bytes, which may be a
            // large video, is released before the wait for the player.
            path = self->writeCopy(bytes);
        }
        if (path.isEmpty()) {
            error = kCannotPlay;
        } else {
            // Not a child of the page: a page closed while this waits must not strand us.
            auto *player = new QMediaPlayer;
            // The audio output is a child of the player and is deleted with it.
            player->setAudioOutput(new QAudioOutput(player));
            player->setSource(QUrl::fromLocalFile(path));
            const bool prepared = co_await whenMediaReady(player, self);
            if (!self || !prepared) {
                // Until adopt() gives it a parent nobody else owns the player, so a closed page or
                // unplayable media means deleting it here.
                player->deleteLater();
            }
            if (!self) {
                co_return;
            }
            if (prepared) {
                self->adopt(player);
            } else {
                error = kCannotPlay;
            }
        }
    } catch (const ApiException &e) {
        // An API error brings its own text for the member; other failures show the general
        // sentence. Nothing awaits this coroutine, so errors have to end here.
        error = e.message();
    } catch (const std::exception &e) {
        zLog() << "chat file could not be opened: " << e.what();
        error = kCannotPlay;
    } catch (...) {
        error = kCannotPlay;
    }
    if (self && !error.isEmpty()) {
        self->showError(error);
    }
}

// Creates the private directory and writes the file into it. Any failure gives an empty path,
// which open() turns into the error page.
QString ChatMediaPlayerScreen::writeCopy(const QByteArray &bytes)
{
    m_dir = makeChatTempDir();
    if (!m_dir) {
        return {};
    }
    const QString path = m_dir->filePath(safeChatFileName(m_message.id, m_message.fileName));
    QFile file(path);
    // NewOnly refuses a file that already exists, and the permissions limit the copy to its owner.
    // A short write counts as failure, and flush() brings out a late error, such as a full disk,
    // before the player opens the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        zLog() << "chat file could not be written: " << file.errorString();
        return {};
    }
    return path;
}

// Takes ownership of a prepared player and ties it to the controls. m_player is set first because
// the handlers and showTimes() read it.
void ChatMediaPlayerScreen::adopt(QMediaPlayer *player)
{
    m_player = player;
    player->setParent(this);
    if (m_video) {
        player->setVideoOutput(m_video);
    }
    connect(m_seek, &SeekBar::seekRequested, player, &QMediaPlayer::setPosition);
    connect(m_seek, &SeekBar::scrubbed, this, &ChatMediaPlayerScreen::showTimes);
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        m_seek->setDuration(ms);
        showTimes();
    });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        // The bar is updated before showTimes(), which takes the position from the bar. That is
        // also why `scrubbed` can refresh the label without the player having moved.
        m_seek->setPosition(ms);
        showTimes();
    });
    connect(player, &QMediaPlayer::bufferProgressChanged, this,
        [this](float progress) { m_seek->setBuffered(progress); });
    // The button shows the action a click will take, so paused and stopped both show "Play". It
    // has no text, so its tooltip doubles as the name for screen readers.
    const auto showState = [this] {
        const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
        m_play->setIcon(
            Icons::icon(playing ? u"pause" : u"play_arrow", ThemeColors::onPrimary, 48));
        m_play->setToolTip(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
        m_play->setAccessibleName(m_play->toolTip());
    };
    connect(player, &QMediaPlayer::playbackStateChanged, this, showState);
    connect(m_play, &QToolButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState) {
            m_player->pause();
        } else {
            m_player->play();
        }
    });
    // The duration and buffering signals may have fired while open() was waiting, before these
    // connections existed, so the current values are copied by hand.
    m_seek->setDuration(player->duration());
    m_seek->setBuffered(player->bufferProgress());
    showTimes();
    showState();
    m_states->setCurrentWidget(m_ready);
    m_play->setFocus();
    player->play();
    // Sent last, so a listener finds player() set and the ready page showing.
    Q_EMIT settled();
}

void ChatMediaPlayerScreen::showError(const QString &text)
{
    // Stored before `settled` is sent, so that a listener can read errorText().
    m_errorText = text;
    m_error->setText(text);
    m_states->setCurrentWidget(m_error);
    Q_EMIT settled();
}

void ChatMediaPlayerScreen::showTimes()
{
    if (!m_player) {
        return;
    }
    m_position->setText(clock(m_seek->position()));
    m_duration->setText(clock(m_player->duration()));
}
