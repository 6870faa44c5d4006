#pragma once

#include "core/await_signal.h"
#include "core/providers/provider_container.h"
#include "widgets/media/video_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

/// A video player the test moves by hand: play and pause change its value at once, as a real
/// player soon would; loading succeeds, fails or waits for finishLoading().
class ScriptedVideoPlayer : public VideoPlayer
{
    Q_OBJECT

public:
    enum class Load { succeed, fail, wait };

    explicit ScriptedVideoPlayer(QUrl source)
        : VideoPlayer(std::move(source))
        , m_view(new QWidget)
    { }
    ~ScriptedVideoPlayer() override { delete m_view.data(); }

    Load load = Load::succeed;
    /// Taken on when loading succeeds.
    qint64 loadedDurationMs = 60'000;
    double loadedAspectRatio = 0;
    /// "play", "pause", "seek 5000", in order.
    QStringList calls;

    [[nodiscard]] const VideoPlayerValue &value() const override { return m_value; }

    QCoro::Task<> initialize() override
    {
        QPointer<ScriptedVideoPlayer> self = this;
        if (load == Load::wait) {
            co_await awaitSignal(this, &ScriptedVideoPlayer::loadFinished);
        }
        if (!self || load == Load::fail) {
            throw VideoPlayerError("scripted failure");
        }
        m_value.initialized = true;
        m_value.durationMs = loadedDurationMs;
        m_value.aspectRatio = loadedAspectRatio;
    }

    void play() override
    {
        calls << QStringLiteral("play");
        m_value.ended = false;
        m_value.playing = true;
        Q_EMIT changed();
    }
    void pause() override
    {
        calls << QStringLiteral("pause");
        m_value.playing = false;
        Q_EMIT changed();
    }

    /// Ends a waiting load, with success unless `load` says fail.
    void finishLoading(Load outcome = Load::succeed)
    {
        load = outcome;
        Q_EMIT loadFinished();
    }
    /// Replaces the value and says so.
    void set(const VideoPlayerValue &value)
    {
        m_value = value;
        Q_EMIT changed();
    }

    [[nodiscard]] QWidget *view() override { return m_view.data(); }
    [[nodiscard]] QImage lastFrame() const override { return {}; }

Q_SIGNALS:
    void loadFinished();

protected:
    void seekWithin(qint64 ms) override
    {
        calls << QStringLiteral("seek %1").arg(ms);
        m_value.positionMs = ms;
        Q_EMIT changed();
    }

private:
    QPointer<QWidget> m_view;
    VideoPlayerValue m_value;
};

/// Makes scripted players and keeps track of them; `prepare` sets each one up as it is made.
class ScriptedPlayerFactory : public VideoPlayerFactory
{
public:
    std::function<void(ScriptedVideoPlayer &)> prepare;
    QList<QPointer<ScriptedVideoPlayer>> made;

    [[nodiscard]] std::unique_ptr<VideoPlayer> create(const QUrl &source) override
    {
        auto player = std::make_unique<ScriptedVideoPlayer>(source);
        if (prepare) {
            prepare(*player);
        }
        made << player.get();
        return player;
    }

    /// Puts a scripted factory into `container`; returns it.
    static ScriptedPlayerFactory &install(ProviderContainer &container)
    {
        container.overrideWith(videoPlayerFactoryProvider,
            [](ProviderContainer &) { return std::make_unique<ScriptedPlayerFactory>(); });
        return static_cast<ScriptedPlayerFactory &>(container.read(videoPlayerFactoryProvider));
    }

    [[nodiscard]] ScriptedVideoPlayer *last() const
    {
        return made.isEmpty() ? nullptr : made.last().data();
    }
};
