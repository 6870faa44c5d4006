#include "widgets/media/media_readiness.h"

#include "core/await_signal.h"

#include <QMediaPlayer>
#include <QPointer>

namespace media_readiness {

/// Emits `settled` once, when the player's preparation has an outcome. Once only: an awaited
/// signal that fires twice would resume a coroutine that has already finished.
class PlayerWatch : public QObject
{
    Q_OBJECT

public:
    explicit PlayerWatch(QMediaPlayer *player)
        : QObject(player)
    {
        const auto check = [this, player] {
            if (!m_outcome) {
                m_outcome = mediaPreparation(*player);
                if (m_outcome) {
                    Q_EMIT settled();
                }
            }
        };
        connect(player, &QMediaPlayer::mediaStatusChanged, this, check);
        connect(player, &QMediaPlayer::errorOccurred, this, check);
    }

    [[nodiscard]] bool prepared() const { return m_outcome.value_or(false); }

Q_SIGNALS:
    void settled();

private:
    std::optional<bool> m_outcome;
};

} // namespace media_readiness

std::optional<bool> mediaPreparation(const QMediaPlayer &player)
{
    if (player.error() != QMediaPlayer::NoError) {
        return false;
    }
    // Over the network the player reports buffering before the media has loaded; only a
    // loaded player takes a seek.
    switch (player.mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    case QMediaPlayer::InvalidMedia:
        return false;
    default:
        return std::nullopt;
    }
}

QCoro::Task<bool> whenMediaReady(
    QMediaPlayer *player, const QObject *owner, std::optional<std::chrono::milliseconds> limit)
{
    using media_readiness::PlayerWatch;
    if (const auto now = mediaPreparation(*player)) {
        co_return *now;
    }
    QPointer<PlayerWatch> watch = new PlayerWatch(player);
    if (owner != player) {
        QObject::connect(owner, &QObject::destroyed, watch.data(), &QObject::deleteLater);
    }
    co_await awaitSignal(watch.data(), &PlayerWatch::settled, limit);
    if (!watch) {
        co_return false;
    }
    const bool prepared = watch->prepared();
    watch->deleteLater();
    co_return prepared;
}

#include "media_readiness.moc"
