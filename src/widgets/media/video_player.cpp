/*
 * Holds the parts of playback that need no particular back end: opening an address, loading, and
 * bounding seeks before seekWithin() gets them. openWebVideo() checks the address, then asks the
 * provided factory, which goes to the media module. Either step can give null, which loadVideo()
 * accepts.
 */
#include "widgets/media/video_player.h"

#include "core/log.h"
#include "core/media/media_module.h"
#include "core/open_external.h"

#include <algorithm>

double VideoPlayerValue::shownAspectRatio() const
{
    return aspectRatio > 0 ? aspectRatio : 16.0 / 9.0;
}

VideoPlayer::VideoPlayer(QUrl source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{ }

void VideoPlayer::seekTo(qint64 ms)
{
    const qint64 end = value().durationMs;
    // With the duration unknown, 90000 ms passes through unchanged; in a video of 60000 ms it
    // becomes 60000.
    seekWithin(end > 0 ? std::clamp<qint64>(ms, 0, end) : std::max<qint64>(ms, 0));
}

std::unique_ptr<VideoPlayer> VideoPlayerFactory::create(const QUrl &source)
{
    const MediaModule *module = media_module::get();
    return module ? module->videoPlayer(source) : nullptr;
}

const ServiceProvider<VideoPlayerFactory> videoPlayerFactoryProvider(
    [](ProviderContainer &) { return std::make_unique<VideoPlayerFactory>(); });

std::unique_ptr<VideoPlayer> openWebVideo(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        return nullptr;
    }
    return providers().read(videoPlayerFactoryProvider).create(url);
}

QCoro::Task<bool> loadVideo(VideoPlayer *player)
{
    if (!player) {
        co_return false;
    }
    try {
        co_await player->initialize();
    } catch (const std::exception &error) {
        zLog() << "video not loaded: " << error.what();
        co_return false;
    }
    co_return true;
}
